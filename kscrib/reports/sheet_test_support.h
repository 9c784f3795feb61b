// The sheets' test database: the charts' family with event records set by the test, and a
// family where every kind of record is recorded for Peter BAKER (#7):
//   christening with a note, a marriage with a note to Sarah EVANS and a divorce from Lucy
//   FOX with a second date, Ann DOYLE naming him as spouse, a burial in a cemetery with a
//   place and a note and a tombstone, a will with a probate date, an immigration, an
//   occupation and a note, a parent record, ordinances, history notes and two sources.
#pragma once

#include <map>

#include "kscrib/reports/report_test_support.h"
#include "kscrib/reports/sheet_records.h"

namespace kscrib::testing {

class TableSheetRecords : public SheetRecords {
 public:
  std::map<int, ChristeningRecord> christenings;
  std::map<int, ImmigrationRecord> immigrations;
  std::map<int, WillRecord> wills;
  std::map<int, SheetBurial> burials;
  std::map<int, OrdinanceRecord> ordinances;  // by the person record's reference
  std::map<int, std::vector<Citation>> sources;
  std::map<int, std::vector<ParentRecord>> parentRecords;
  std::map<int, std::vector<int>> namingAsSpouse;
  std::map<int, std::vector<std::string>>* history = nullptr;

  template <typename T>
  static std::optional<T> Find(const std::map<int, T>& m, int key) {
    auto it = m.find(key);
    if (it == m.end()) return {};
    return it->second;
  }
  std::optional<ChristeningRecord> ChristeningOf(int person, const PersonRecord&) override {
    return Find(christenings, person);
  }
  std::optional<ImmigrationRecord> ImmigrationOf(int person, const PersonRecord&) override {
    return Find(immigrations, person);
  }
  std::optional<WillRecord> WillOf(int person, const PersonRecord&) override {
    return Find(wills, person);
  }
  std::optional<SheetBurial> BurialOf(int person, const PersonRecord&) override {
    return Find(burials, person);
  }
  std::optional<OrdinanceRecord> OrdinancesOf(const PersonRecord& r) override {
    return Find(ordinances, r.ordinances);
  }
  std::vector<Citation> SourcesOf(const PersonRecord& r) override {
    return Find(sources, r.sources).value_or(std::vector<Citation>{});
  }
  std::vector<ParentRecord> ParentRecordsOf(int child) override {
    return Find(parentRecords, child).value_or(std::vector<ParentRecord>{});
  }
  std::vector<int> NamingAsSpouse(int person) override {
    return Find(namingAsSpouse, person).value_or(std::vector<int>{});
  }
  std::optional<std::vector<std::string>> HistoryNotes(int person) override {
    return history ? Find(*history, person) : std::nullopt;
  }
};

struct SheetFixture : ReportFixture {
  SheetFixture() {
    entry.personNumberWidth = 3;
    Researcher("Jane Roe", "1 Main St, Salem");
    records.history = &history;
  }
  StoredDate Year(int year, int month = 0, int day = 0) {
    return EncodeDate(year, month, day, DateQualifier::kExact);
  }
  // Rewrites the marriage of a and b.
  void ChangeMarriage(int a, int b, const std::function<void(MarriageRecord&)>& change) {
    for (const MarriageEntry& e : marriages.MarriagesOf(a)) {
      if (e.spouse != b) continue;
      MarriageRecord m = e.marriage;
      change(m);
      ASSERT_TRUE(marriages.RewriteMarriage(e.record, e.marriage, m));
    }
  }

  void BuildRecordedFamily() {
    BuildFamily();
    ChangeMarriage(peter, sarah, [&](MarriageRecord& m) { m.remark = Place("by the mayor"); });
    ChangeMarriage(peter, lucy, [&](MarriageRecord& m) {
      m.kind = kDivorceKind;
      m.secondDate = Year(1890);
    });
    records.namingAsSpouse[peter] = {sarah, ann};
    ChristeningRecord chr;
    chr.person = static_cast<int16_t>(peter);
    chr.date = Year(1846, 8, 1);
    chr.place = Place("Boston");
    chr.note = Place("at home");
    records.christenings[peter] = chr;
    SheetBurial burial;
    burial.cemetery.name = "Oak Hill";
    burial.cemetery.place = Place("Salem");
    burial.cemetery.note = Place("north gate");
    burial.burial.name = "BAKER" + std::string(1, '\0') + "Peter";
    burial.burial.person = static_cast<int16_t>(peter);
    burial.burial.birth = Year(1846);
    burial.burial.death = Year(1901);
    burial.burial.inscription = Place("At rest");
    records.burials[peter] = burial;
    records.burials[sarah] = burial;  // the shared cemetery
    records.burials[sarah].burial.name = "EVANS" + std::string(1, '\0') + "Sarah";
    records.burials[sarah].burial.inscription = 0;
    WillRecord will;
    will.person = static_cast<int16_t>(peter);
    will.kind = kWill;
    will.date = Year(1899);
    will.probate = Year(1902);
    will.place = Place("Salem");
    will.note = Place("to his sons");
    records.wills[peter] = will;
    ImmigrationRecord imm;
    imm.person = static_cast<int16_t>(peter);
    imm.date = Year(1850);
    imm.place = Place("Boston");
    imm.originCountry = County("England");
    imm.originPlace = Place("Leeds");
    records.immigrations[peter] = imm;
    OrdinanceRecord lds;
    lds.ordinances[0] = Ordinance{Year(1900, 2, 2), "SP"};
    lds.ordinances[1] = Ordinance{Year(1900, 3, 3), "B"};
    lds.ordinances[3] = Ordinance{Year(1900, 4, 4), "SS"};
    records.ordinances[1] = lds;
    records.sources[1] = {Citation{1, "Parish register"}, Citation{2, "Family bible"}};
    records.sources[2] = {Citation{4, "Town death book"}};
    ParentRecord other;
    other.father = static_cast<int16_t>(tom);
    other.mother = static_cast<int16_t>(mary);
    records.parentRecords[peter] = {other};
    history[peter] = {"He came from Boston.", "He made barrels."};
    history[sarah] = {"She kept the shop."};
    Update(peter, [&](PersonRecord& r) {
      r.occupation = Place("cooper");
      r.note = Place("a quiet man");
      r.ordinances = 1;
      r.sources = 1;
    });
    Update(sarah, [&](PersonRecord& r) {
      r.sources = 2;
      r.deathDate = Year(1910);
    });
  }

  TableSheetRecords records;
  std::map<int, std::vector<std::string>> history;
};

}  // namespace kscrib::testing
