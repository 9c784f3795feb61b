// The charts' test database: four generations with a cousin marriage, a man with two
// marriages and persons without parents, in memory, with the output channel writing the
// day's document file of a temporary data directory.
//
//   1 ADAM BAKER  x  2 EVE CLARK (1820)
//   ├ 3 JOHN BAKER (child 1)  x  5 ANN DOYLE (no parents)
//   │   └ 7 PETER BAKER  x  8 SARAH EVANS (1870, his cousin)  -> 10 WILLIAM BAKER
//   │                    x  9 LUCY FOX (1880, no parents)     -> 11 GEORGE BAKER
//   └ 4 MARY BAKER (child 2)  x  6 TOM EVANS (no parents)
//       └ 8 SARAH EVANS
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kscrib/family/family_test_support.h"
#include "kscrib/output/output_test_support.h"
#include "kscrib/reports/family_report_source.h"
#include "kscrib/reports/report_parts.h"

namespace kscrib::testing {

// Christening and burial lines set by the test.
class TableEventLines : public EventLines {
 public:
  std::map<int, ChristeningLine> christenings;
  std::map<int, std::string> cemeteries;
  std::optional<ChristeningLine> Christening(int person, const PersonRecord&) override {
    auto it = christenings.find(person);
    if (it == christenings.end()) return {};
    return it->second;
  }
  std::optional<std::string> BurialCemetery(int person, const PersonRecord&) override {
    auto it = cemeteries.find(person);
    if (it == cemeteries.end()) return {};
    return it->second;
  }
};

struct ReportFixture : FamilyFixture, OutputFixture {
  ReportFixture() {
    dates.today = CalendarDay{1990, 3, 4};
    screen.names().capitalsOnPrinter = true;
    screen.names().capitalsOnScreen = true;
  }

  // Sets the researcher record: name, separator, additional text.
  void Researcher(const std::string& name, const std::string& additional) {
    researcher = ResearcherLine::FromRecord(name + std::string(1, '\0') + additional);
  }
  uint16_t Place(const std::string& text) { return lines.Add(kLinePool, text); }
  uint16_t County(const std::string& text) { return lines.Add(kCountyPool, text); }
  PersonRecord Person(int n) {
    PersonRecord r;
    persons.Read(n, r);
    return r;
  }
  void Update(int n, const std::function<void(PersonRecord&)>& change) {
    PersonRecord r = Person(n);
    const IndexedFields before = IndexedFields::Of(r);
    change(r);
    persons.Write(n, r);
    persons.Reindex(n, before, r);
  }
  void Born(int n, int year, int month = 0, int day = 0, const std::string& place = "") {
    const uint16_t ref = place.empty() ? 0 : Place(place);
    Update(n, [&](PersonRecord& r) {
      r.birthDate = EncodeDate(year, month, day, DateQualifier::kExact);
      r.birthPlace = ref;
    });
  }
  void Died(int n, int year, const std::string& place = "") {
    const uint16_t ref = place.empty() ? 0 : Place(place);
    Update(n, [&](PersonRecord& r) {
      if (year != 0) r.deathDate = EncodeDate(year, 0, 0, DateQualifier::kExact);
      r.deathPlace = ref;
    });
  }
  int Marry(int husband, int wife, int year, const std::string& place = "") {
    MarriageRecord m = Marriage(husband, wife, year);
    if (!place.empty()) m.place = Place(place);
    return marriages.AddMarriage(m);
  }

  // The family of the header comment.
  void BuildFamily() {
    adam = AddPerson("BAKER", "Adam", kSexMale);
    eve = AddPerson("CLARK", "Eve", kSexFemale);
    john = AddPerson("BAKER", "John", kSexMale, adam, eve, 1);
    mary = AddPerson("BAKER", "Mary", kSexFemale, adam, eve, 2);
    ann = AddPerson("DOYLE", "Ann", kSexFemale);
    tom = AddPerson("EVANS", "Tom", kSexMale);
    peter = AddPerson("BAKER", "Peter", kSexMale, john, ann, 1);
    sarah = AddPerson("EVANS", "Sarah", kSexFemale, tom, mary, 1);
    lucy = AddPerson("FOX", "Lucy", kSexFemale);
    william = AddPerson("BAKER", "William", kSexMale, peter, sarah, 1);
    george = AddPerson("BAKER", "George", kSexMale, peter, lucy, 1);
    Update(adam, [&](PersonRecord& r) { r.spouse = static_cast<int16_t>(eve); });
    Update(peter, [&](PersonRecord& r) { r.spouse = static_cast<int16_t>(sarah); });
    Update(william, [&](PersonRecord& r) { r.spouse = 0; });
    Born(adam, 1795, 5, 1, "Salem");
    Died(adam, 1860, "Salem");
    Born(eve, 1798);
    Born(john, 1822, 3, 4, "Boston");
    Born(mary, 1825);
    Died(mary, 0, "Lowell");
    Born(peter, 1846, 7, 8, "Boston");
    Died(peter, 1901, "Salem");
    Born(sarah, 1848);
    Born(william, 1872, 1, 2, "Salem");
    Marry(adam, eve, 1820, "Salem");
    Marry(john, ann, 1845);
    Marry(tom, mary, 1846, "Lowell");
    Marry(peter, sarah, 1870, "Salem");
    Marry(peter, lucy, 1880);
  }

  // A person with every ancestor known for generations - 1 generations above; persons are
  // added root first, then the father's line, then the mother's.
  int FullPedigree(int generations, const std::string& surname = "ROOT") {
    const int n = AddPerson(surname, "P" + std::to_string(persons.RecordCount()),
                            generations % 2 ? kSexMale : kSexFemale);
    if (generations > 1) {
      const int father = FullPedigree(generations - 1, surname + "F");
      const int mother = FullPedigree(generations - 1, surname + "M");
      Update(n, [&](PersonRecord& r) {
        r.father = static_cast<int16_t>(father);
        r.mother = static_cast<int16_t>(mother);
      });
    }
    return n;
  }

  // Runs f with the output to the document file and returns the file's bytes.
  template <typename F>
  std::string DocumentOf(F f) {
    EXPECT_TRUE(channel.OpenFor(destination::kDocumentFile));
    f();
    channel.Close();
    std::string text = Slurp("8JUL46.DOC");
    std::filesystem::remove(temp / "8JUL46.DOC");
    return text;
  }

  // The screen row as text.
  std::string Row(int row) {
    std::string s;
    for (int c = 1; c <= 80; ++c) s += static_cast<char>(hm.machine().video.Char(c, row));
    return s;
  }

  TableEventLines events;
  DateSettings dates;
  ResearcherLine researcher;
  FamilyReportSource source{persons, marriages, lines, textDates, events};
  ReportParts parts{screen, keys, editor, prompts, channel, researcher, settings, dates, source};
  int adam = 0, eve = 0, john = 0, mary = 0, ann = 0, tom = 0, peter = 0, sarah = 0, lucy = 0,
      william = 0, george = 0;
};

}  // namespace kscrib::testing
