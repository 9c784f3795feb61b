// The family forms and Find on the headless screen, with the program's line editor and
// prompts over a small database in memory.
#include <gtest/gtest.h>

#include "kscrib/entry/entry_test_support.h"
#include "kscrib/family/family_services.h"
#include "kscrib/family/family_test_support.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

using platform::Extended;
namespace sc = platform::scan;

struct FamilyFormsTest : testing::FamilyFixture, kscrib::testing::EntryFixture {
  // The pool fields over the in-memory pools: a changed text is a new line, the old one
  // given up.
  struct Lines : TextLines {
    Lines(FamilyFormsTest& f) : f(f) {}
    static PoolKind Kind(TextPool pool) {
      return pool == TextPool::kCounties ? kCountyPool : kLinePool;
    }
    std::string LineText(TextPool pool, uint16_t ref) override {
      return f.lines.LineText(Kind(pool), ref);
    }
    void EditTextLine(TextPool pool, uint16_t& ref, std::string& ditto, int col, int row,
                      const KeySet& exits, uint8_t& key, EmptiedLine emptied) override {
      std::string text = LineText(pool, ref);
      const std::string before = text;
      f.editor.EditField(text, ditto, 60, col, row, exits, key);
      if (text == before) return;
      if (ref != 0 && !(text.empty() && emptied == EmptiedLine::kKeep)) {
        f.lines.ReleaseLine(Kind(pool), ref);
      }
      ref = text.empty() ? 0 : f.lines.Add(Kind(pool), text);
    }
    FamilyFormsTest& f;
  } textLines{*this};
  Settings settings{hm.files, "/nonexistent/KSCRIB.BIN"};
  DateSettings dateSettings;
  SearchLists lists{persons, lines, scratch, nullptr};
  NotBuiltServices notBuilt{keys};
  FamilyFormParts parts{screen,  keys,    editor,   prompts,  hotKeys,      textLines,   lines,
                        persons, marriages, parents, settings, dateSettings, textDates};
  FamilyServices services{parts, lists, notBuilt};

  // The screen as it stood at the last key wait (a form puts its rows back when the script
  // runs out).
  FamilyFormsTest() {
    keys.idle().screenBlanker = [this] {
      waiting = hm.Screen();
      return false;
    };
  }
  std::string Waiting(int col, int row, int len) const {
    return waiting.substr(static_cast<size_t>((row - 1) * 81 + col - 1), static_cast<size_t>(len));
  }
  std::string waiting;

  void Type(const std::string& s) { kscrib::testing::Script(hm, s); }
  void Key(uint8_t scan) { hm.Ext(scan); }
  // Runs a form until the script ends; the key it hands back, or -1 when it still waited.
  int Open(PersonForm form, int person, PersonRecord& record, uint8_t lead) {
    uint8_t key = lead;
    bool ended = false;
    RunToEnd([&] {
      services.Open(form, person, record, key);
      ended = true;
    });
    return ended ? key : -1;
  }
  int Open(PersonForm form, int person, uint8_t lead) {
    PersonRecord r;
    persons.Read(person, r);
    return Open(form, person, r, lead);
  }
  std::vector<int> SpousesOf(int person) {
    std::vector<int> spouses;
    for (const MarriageEntry& e : marriages.MarriagesOf(person)) spouses.push_back(e.spouse);
    return spouses;
  }
};

// A female current person with a spouse named: Add fills in husband and wife; once she has
// a marriage the next Add leaves the husband to be typed. After each Add the form's cursor
// is on the new record, so N goes on from it in date order.
TEST_F(FamilyFormsTest, MarriageAddsPrefillBySexAndKeepTheCursorOnTheShownRecord) {
  const int tom = AddPerson("Ross", "Tom", kSexMale);
  const int ann = AddPerson("Smith", "Ann", kSexFemale, 0, 0, kChildNumberNotGiven, tom);
  const int jan = AddPerson("Berg", "Jan", kSexMale);
  Type("A{Enter}{Enter}1850{Enter}{Enter}{Enter}ny{Enter}Greene{Enter}{Enter}{Enter}");
  Type("A" + std::to_string(jan) +
       "{Enter}{Enter}1842{Enter}{Enter}d{Enter}{Enter}{Enter}{Enter}{Enter}");
  Type("N");
  EXPECT_EQ(Open(PersonForm::kMarriage, ann, code::kAltM), -1);

  EXPECT_EQ(SpousesOf(ann), (std::vector<int>{jan, tom}));
  const std::vector<MarriageEntry> all = marriages.MarriagesOf(ann);
  EXPECT_EQ(all[1].marriage.husband, tom);
  EXPECT_EQ(all[1].marriage.wife, ann);
  EXPECT_EQ(all[1].marriage.state, "NY");
  EXPECT_TRUE(all[0].marriage.Divorce());
  EXPECT_EQ(SpousesOf(tom), (std::vector<int>{ann}));
  EXPECT_EQ(persons.LocationBits(LocationKey("NY", all[1].marriage.county), tom),
            location_bit::kMarriage);
  // N after the second Add (the 1842 divorce) went on to the 1850 marriage.
  EXPECT_EQ(Waiting(14, 9, 1), std::to_string(tom));
  EXPECT_NE(Waiting(14, 9, 30).find("Tom ROSS"), std::string::npos);
  EXPECT_EQ(Waiting(14, 12, 8), "Marriage");
  EXPECT_EQ(hm.Text(8, 5, 1), "M");
}

// An edit that leaves one spouse out is discarded: the record stays as it was with the
// lines it refers to (even one the edit emptied), what the edit typed is given up, and the
// delete question follows at once. A stored edit releases the line it emptied; a date edit
// re-keys the record.
TEST_F(FamilyFormsTest, MarriageEditsRekeyOrAreDiscardedWithWhatTheyMade) {
  const int tom = AddPerson("Ross", "Tom", kSexMale);
  const int ann = AddPerson("Smith", "Ann", kSexFemale);
  const int eva = AddPerson("Ross", "Eva", kSexFemale);
  MarriageRecord m = Marriage(tom, ann, 1850);
  m.place = lines.Add(kLinePool, "Oak Hill");
  const int early = marriages.AddMarriage(m);
  marriages.AddMarriage(Marriage(tom, eva, 1860));

  // The wife and the place cleared with Esc, a remark typed; then N: not deleted.
  Type("E{Enter}{Esc}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Esc}{Enter}Gone{Enter}NQ");
  EXPECT_EQ(Open(PersonForm::kMarriage, tom, code::kAltM), code::kNoOp);
  MarriageRecord now;
  ASSERT_TRUE(marriages.Read(early, now));
  EXPECT_EQ(now, m);
  EXPECT_EQ(lines.LineText(kLinePool, m.place), "Oak Hill");
  ASSERT_EQ(lines.released.size(), 1u);
  EXPECT_EQ(lines.LineText(kLinePool, lines.released.front().second), "");  // "Gone"

  // Stored this time: the date moves to 1870 and the place is emptied.
  Type("E{Enter}{Enter}{Esc}1870{Enter}{Enter}{Enter}{Enter}{Enter}{Esc}{Enter}{Enter}Q");
  EXPECT_EQ(Open(PersonForm::kMarriage, tom, code::kAltM), code::kNoOp);
  ASSERT_TRUE(marriages.Read(early, now));
  EXPECT_EQ(now.place, 0);
  EXPECT_EQ(lines.LineText(kLinePool, m.place), "");
  EXPECT_EQ(SpousesOf(tom), (std::vector<int>{eva, ann}));
  EXPECT_EQ(SpousesOf(ann), (std::vector<int>{tom}));
}

// During an Add the person's sex and spouse are only in the record being edited.
TEST_F(FamilyFormsTest, MarriagePrefillComesFromTheRecordBeingEdited) {
  const int tom = AddPerson("Ross", "Tom", kSexMale);
  const int ann = AddPerson("", "");
  PersonRecord edited;
  persons.Read(ann, edited);
  edited.sex = kSexFemale;
  edited.spouse = static_cast<int16_t>(tom);
  Type("A{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(Open(PersonForm::kMarriage, ann, edited, code::kAltM), -1);
  ASSERT_EQ(SpousesOf(ann), (std::vector<int>{tom}));
  EXPECT_EQ(marriages.MarriagesOf(ann).front().marriage.husband, tom);
}

TEST_F(FamilyFormsTest, MarriageDeleteShowsTheFirstLeftAndClearsTheMarkWithTheLast) {
  const int tom = AddPerson("Ross", "Tom", kSexMale);
  const int ann = AddPerson("Smith", "Ann", kSexFemale);
  marriages.AddMarriage(Marriage(tom, ann, 1850));
  Type("DNDY");
  EXPECT_EQ(Open(PersonForm::kMarriage, tom, code::kAltM), -1);
  EXPECT_TRUE(marriages.MarriagesOf(tom).empty());
  EXPECT_TRUE(marriageKeys.items().empty());
  EXPECT_EQ(hm.Text(8, 5, 1), "\xCD");
  EXPECT_EQ(Waiting(4, 16, 25), "Select :   A)dd,    Q)uit");
}

// The parent records of a child: an Add with a father stores the record with its keys and
// the "P" mark; PgDn steps without leaving; an Add without parents stores nothing and gives
// up its note; deleting the last record clears the mark and the flag.
TEST_F(FamilyFormsTest, ParentRecordsAddStepAndDelete) {
  const int dad = AddPerson("Berg", "Jan", kSexMale);
  const int other = AddPerson("Vos", "Piet", kSexMale);
  const int kid = AddPerson("Berg", "Kees", kSexMale, dad);
  PersonRecord r;
  persons.Read(kid, r);

  Type("A" + std::to_string(other) + "{Enter}{Enter}4{Enter}Adopted{Enter}");
  EXPECT_EQ(Open(PersonForm::kParentRecords, kid, r, code::kAltP), -1);
  ASSERT_EQ(parents.RecordsOf(kid).size(), 1u);
  EXPECT_EQ(parents.RecordsOf(kid).front().parents.father, other);
  EXPECT_EQ(parentKeys.items().size(), 1u);
  EXPECT_TRUE(children.items().count({ChildKey(other, 0, 4), kid}));
  EXPECT_EQ(hm.Text(10, 5, 1), "P");
  EXPECT_EQ(Trim(Waiting(17, 22, 20)), "Adopted");

  Type("{PgDn}A{Enter}{Enter}{Enter}Nobody{Enter}");
  Type("DYQ");
  EXPECT_EQ(Open(PersonForm::kParentRecords, kid, r, code::kAltP), code::kNoOp);
  EXPECT_TRUE(parents.RecordsOf(kid).empty());
  EXPECT_TRUE(parentKeys.items().empty());
  EXPECT_EQ(children.items(), (testing::Items{{ChildKey(dad, 0, kChildNumberNotGiven), kid}}));
  EXPECT_EQ(lines.released.size(), 2u);  // the dropped Add's note, the deleted record's
  EXPECT_EQ(r.flags & person_flag::kParentRecords, 0);
  EXPECT_EQ(hm.Text(10, 5, 1), "\xCD");
}

TEST_F(FamilyFormsTest, ChildOrderOffersTheNextNumberAndRefusesNumbersAbove62) {
  PersonRecord first = PersonRecord::NewPerson(), second = PersonRecord::NewPerson();
  Type("70{Enter}3{Enter}");
  EXPECT_EQ(Open(PersonForm::kChildOrder, 1, first, code::kAltO), code::kNoOp);
  EXPECT_EQ(first.childNumber, 3);
  EXPECT_EQ(ErrorBeeps(), 1);
  // Opened by the pop-up field: the key that led in comes back.
  hm.Key(platform::Ascii('"'));
  Type("{Enter}");
  EXPECT_EQ(Open(PersonForm::kChildOrder, 2, second, code::kUp), code::kDown);
  EXPECT_EQ(second.childNumber, 4);
}

TEST_F(FamilyFormsTest, TagsSetAndClearTheUncertainFlags) {
  PersonRecord r = PersonRecord::NewPerson();
  r.flags = person_flag::kMotherUncertain;
  Type("x{Enter}{Esc}{Enter}?{Enter}");
  EXPECT_EQ(Open(PersonForm::kTags, 1, r, code::kAltT), code::kNoOp);
  EXPECT_EQ(r.flags & 7, person_flag::kFatherUncertain | person_flag::kSpouseUncertain);
}

// Find by number, with the message for a deleted person; by a name prefix; by "?" and a
// piece of the given names, the list growing in the idle work; by place. Each sets its
// browse order.
TEST_F(FamilyFormsTest, FindByNumberNamePieceOfGivenNamesAndPlace) {
  const int ann = AddPerson("Smith", "Ann");
  const int gone = AddPerson("Smith", "Bob");
  const int joanne = AddPerson("Berg", "Joanne");
  const int mary = AddPerson("Vos", "Mary Ann");
  DeletePersonRecord(gone);
  const uint16_t greene = lines.Add(kCountyPool, "Greene");
  persons.SetLocationBit(LocationKey("NY", greene), mary, location_bit::kBirth);
  persons.SetLocationBit(LocationKey("NY", greene), mary, location_bit::kMarriage);
  persons.SetLocationBit(LocationKey("NY", greene), ann, location_bit::kDeath);

  const auto find = [&](const std::string& script) {
    Type(script);
    uint8_t key = 0;
    int found = -1;
    RunToEnd([&] { found = services.Find(key); });
    return found;
  };
  EXPECT_EQ(find(std::to_string(gone) + "{Enter}x"), 0);  // the message waits for a key
  EXPECT_EQ(hm.Text(13, 6, 21), "Person #2 is DELETED.");
  EXPECT_EQ(settings.run().browseOrder, 0);
  EXPECT_EQ(ErrorBeeps(), 1);
  hm.machine().keyboard.Flush();

  EXPECT_EQ(find("{Enter}SMI{F10}"), ann);
  EXPECT_EQ(settings.run().browseOrder, 1);

  EXPECT_EQ(find("{Enter}?{Enter}ann{Enter}"), ann);
  EXPECT_EQ(settings.run().browseOrder, 2);
  while (services.IdleStep()) {
  }
  SearchList& given = lists.givenNames.list();
  ASSERT_EQ(given.Count(), 3);
  EXPECT_EQ(given.PersonAt(2), joanne);
  EXPECT_EQ(given.PersonAt(3), mary);
  bool empty = true;
  EXPECT_EQ(services.StepList(BrowseOrder::kByGivenName, true, empty), joanne);

  EXPECT_EQ(find("{Enter}{F10}ny{Enter}greene{Enter}"), ann);
  EXPECT_EQ(settings.run().browseOrder, 3);
  while (services.IdleStep()) {
  }
  EXPECT_EQ(lists.locations.list().Count(), 2);
  EXPECT_EQ(services.StepList(BrowseOrder::kByLocation, true, empty), mary);
  services.DrawLocationMarks(mary);
  EXPECT_EQ(hm.Text(8, 5, 1), "M");
}

TEST_F(FamilyFormsTest, BrowsingAnEmptyListIsRefused) {
  bool empty = false;
  EXPECT_EQ(services.StepList(BrowseOrder::kByLocation, true, empty), 0);
  EXPECT_TRUE(empty);
}

}  // namespace
}  // namespace kscrib
