#include "kscrib/persons/person_screen.h"

#include <gtest/gtest.h>

#include <csignal>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "kscrib/dates/map_text_dates.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/persons/services_test_support.h"
#include "kscrib/screen/test_support.h"
#include "kscrib/storage/memory_files.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

using platform::scan::kDown;
using platform::scan::kPgDn;
using platform::scan::kPgUp;
using platform::scan::kUp;
using Items = std::set<std::pair<std::string, int>>;

struct PersonScreenFixture : ::testing::Test, kscrib::testing::ScreenFixture {
  MemoryRecordFile file{kPersonRecordSize};
  MemoryIndex names{15, true}, children{5, true}, spouses{2, true}, marriages{7, true},
      locations{6, false};
  int64_t freeBytes = 1'000'000;
  Persons persons{PersonFiles{file, names, children, spouses, marriages, locations},
                  [this] { return freeBytes; }};
  MapTextDates textDates;
  DateSettings dateSettings;
  Settings settings{hm.files, "/nonexistent/KSCRIB.BIN"};
  SettingsBlock& dittos = settings.block();
  std::map<uint16_t, std::string> lines;  // both pools, told apart by nothing in a test
  std::vector<std::pair<int, int>> fieldsVisited;  // (column, row) of every field edited
  std::vector<Key> dispatched;
  int childOrderOpened = 0;
  std::vector<size_t> commandEnds;  // the names indexed at each command's end

  // A plain line editor: printable keys, Backspace, the double quote for the ditto.
  void Edit(std::string& text, std::string& ditto, int max, int col, int row,
            const KeySet& exits, Key& key, bool) {
    fieldsVisited.push_back({col, row});
    while (true) {
      key = keys.ReadFieldKey();
      if (IsExtendedKey(key)) {
        keys.ReadExtendedCursor(key);
      } else if (key == code::kTab) {
        key = code::kDown;
      }
      if (exits[key]) break;
      if (key == code::kBackspace && !text.empty()) {
        text.pop_back();
      } else if (IsPrintableKey(key) && KeyCode(key) < 127 && static_cast<int>(text.size()) < max) {
        text += static_cast<char>(KeyCode(key));
      }
    }
    if (text == "\"") {
      text = ditto;
    } else if (!text.empty()) {
      ditto = text;
    }
    screen.WriteText(text + std::string(max - std::min<int>(max, text.size()), ' '), col, row, 7);
  }

  // The entry and text-line services over the plain editor above.
  struct Entry : PersonEntry, TextLines {
    explicit Entry(PersonScreenFixture& f) : f(f) {}
    void EditField(std::string& t, std::string& d, int m, int c, int r, const KeySet& e,
                   Key& k, bool n) override {
      f.Edit(t, d, m, c, r, e, k, n);
    }
    void DispatchHotKey(Key& c) override { f.dispatched.push_back(c); }
    void ShowInsertIndicator() override {}
    bool Locked() override { return false; }
    void StateChanged(int, bool) override {}
    void CommandEnded() override { f.commandEnds.push_back(f.names.items().size()); }
    std::string LineText(TextPool, uint16_t ref) override { return f.lines[ref]; }
    void EditTextLine(TextPool, uint16_t& ref, std::string& ditto, int col, int row,
                      const KeySet& exits, Key& key, EmptiedLine) override {
      std::string text = ref ? f.lines[ref] : std::string();
      f.Edit(text, ditto, 60, col, row, exits, key, false);
      if (text.empty()) {
        ref = 0;
      } else if (ref == 0 || f.lines[ref] != text) {
        ref = static_cast<uint16_t>(f.lines.size() + 1);
        f.lines[ref] = text;
      }
    }
    PersonScreenFixture& f;
  };
  // Of the forms only the child order form is built; it counts how often it opens.
  struct Family : testing::StandInServices {
    Family(KeyReader& keys, int& opened) : StandInServices(keys), opened(opened) {}
    bool Built(PersonForm form) override { return form == PersonForm::kChildOrder; }
    using StandInServices::Open;
    void Open(PersonForm, int, PersonRecord&, Key&) override { ++opened; }
    int& opened;
  };
  Entry entry{*this};
  testing::StandInServices notBuilt{keys};
  Family family{keys, childOrderOpened};

  PersonScreen ps{screen, keys, persons, dateSettings, textDates, settings,
                 PersonScreenParts{entry, entry, notBuilt, family, notBuilt, notBuilt}};

  PersonScreenFixture() {
    // Blank templates: the labels of the real ones come from the screens file.
    for (size_t i = 0; i < kScreenBytes; i += 2) {
      screen.Buf(Buffer::kPersonTemplate)[i] = ' ';
      screen.Buf(Buffer::kPersonTemplate)[i + 1] = 7;
    }
    for (size_t i = 0; i < screen.strips().rows11to15.size(); i += 2) {
      screen.strips().rows11to15[i] = ' ';
      screen.strips().rows11to15[i + 1] = 7;
    }
  }

  int AddDirect(const std::string& surname, const std::string& given, int father = 0,
                int mother = 0, int spouse = 0, int child = kChildNumberNotGiven) {
    int n = persons.Add().number;
    PersonRecord r;
    persons.Read(n, r);
    r.name = ComposeName(surname, given);
    r.father = static_cast<int16_t>(father);
    r.mother = static_cast<int16_t>(mother);
    r.spouse = static_cast<int16_t>(spouse);
    r.childNumber = static_cast<uint8_t>(child);
    persons.Write(n, r);
    persons.Reindex(n, IndexedFields{}, r);
    return n;
  }
  void Run() {
    Key code = code::kNoOp;
    RunToEnd([&] { ps.Run(code); });
  }
  int Tones(int hz) const {
    int n = 0;
    for (const auto& t : hm.speaker.tones) n += t.hz == hz;
    return n;
  }
  // The wrap signal is a single 896 Hz tone; an error beep is 896 then 768.
  int WrapSignals() const { return Tones(896) - Tones(768); }
  std::string Shown() const { return Trim(hm.Text(45, 5, 4)); }
};

TEST_F(PersonScreenFixture, AddThroughTheFormWritesAndIndexesThePerson) {
  const int dad = AddDirect("Berg", "Jan");
  hm.Type("A");
  hm.Type("Berg\r");        // 1 surname
  hm.Type("m\r");           // 2 sex
  hm.Type("Piet\r");        // 3 given names (4, the child order pop-up, is off)
  hm.Type("8 Jul 1946\r");  // 5 birth date
  hm.Type("ny\r");          // 6 birth state
  hm.Type("Greene\r");      // 7 birth county
  hm.Type("Oak Hill\r");    // 8 birth place
  hm.Ext(kPgDn);            // to the father field (no father yet)
  hm.Type(std::to_string(dad) + "\r");
  hm.Key(platform::Extended(platform::scan::kF10));
  Run();

  ASSERT_EQ(ps.Current(), 2);
  PersonRecord r;
  ASSERT_TRUE(persons.Read(2, r));
  EXPECT_EQ(r.name, ComposeName("Berg", "Piet"));
  EXPECT_EQ(r.sex, kSexMale);
  EXPECT_EQ(r.birthState, "NY");
  EXPECT_EQ(lines[r.birthCounty], "Greene");
  EXPECT_EQ(lines[r.birthPlace], "Oak Hill");
  EXPECT_FALSE(IsEmptyDate(r.birthDate));
  EXPECT_EQ(r.father, dad);
  EXPECT_EQ(r.childNumber, kChildNumberNotGiven);

  EXPECT_EQ(names.items(), (Items{{NameKey(ComposeName("Berg", "Jan")), dad},
                                  {NameKey(ComposeName("Berg", "Piet")), 2}}));
  EXPECT_EQ(children.items(), (Items{{ChildKey(dad, 0, kChildNumberNotGiven), 2}}));
  EXPECT_EQ(persons.LocationBits(LocationKey("NY", r.birthCounty), 2), location_bit::kBirth);

  // The screen shows the new person, back at the browse level.
  EXPECT_EQ(hm.Text(13, 6, 4), "BERG");
  EXPECT_EQ(hm.Text(79, 6, 1), "M");
  EXPECT_EQ(hm.Text(13, 7, 4), "Piet");
  EXPECT_EQ(hm.Text(39, 8, 7), "State :");
  EXPECT_EQ(hm.Text(49, 8, 8), "County :");
  EXPECT_EQ(hm.Text(46, 8, 2), "NY");
  EXPECT_EQ(hm.Text(13, 9, 8), "Oak Hill");
  EXPECT_EQ(hm.Text(31, 5, 5), " Find");
  EXPECT_EQ(Shown(), "2");
  EXPECT_EQ(hm.Text(1, 25, 17), "Select :   E)dit,");
  EXPECT_EQ(dittos.surnameDitto, "Berg");
  EXPECT_EQ(dittos.spouseDitto, 2);
}

// Each command ends at the commit point before the next prompt: the first form is
// committed before the second starts; a signal in the middle of a form ends it as F10 would,
// so that what was typed is written and indexed for the close, which commits it.
TEST_F(PersonScreenFixture, EveryCommandEndsAtTheCommitPointAndASignalEndsTheOpenForm) {
  hm.Type("A");
  hm.Type("Berg\r");
  hm.Key(platform::Extended(platform::scan::kF10));
  hm.Type("A");
  hm.Type("Olsen\rf\rAnn");  // the given names are being typed when the signal comes
  hm.backend.stopWhenScriptEnds = SIGTERM;
  Key code = code::kNoOp;
  EXPECT_THROW(ps.Run(code), platform::StopRequested);
  ASSERT_FALSE(commandEnds.empty());
  EXPECT_EQ(commandEnds.front(), 0u);
  EXPECT_EQ(commandEnds.back(), 1u);
  PersonRecord r;
  ASSERT_TRUE(persons.Read(2, r));
  EXPECT_EQ(r.name, ComposeName("Olsen", "Ann"));
  EXPECT_EQ(r.sex, kSexFemale);
  EXPECT_EQ(names.items(), (Items{{NameKey(ComposeName("Berg", "")), 1},
                                  {NameKey(ComposeName("Olsen", "Ann")), 2}}));
}

// A christening stored by its pop-up stands in row 8 for the empty birth date as soon as
// the form ends, as the browse shows it.
TEST_F(PersonScreenFixture, TheEndOfTheFormShowsTheChristeningOfAnEmptyBirthDate) {
  struct Events : testing::StandInServices {
    using StandInServices::StandInServices;
    bool Built(PersonForm form) override { return form == PersonForm::kChristening; }
    void Open(PersonForm, PersonRecord& person, Key&) override { person.christening = 1; }
    std::optional<StoredDate> ChristeningDate(int record) override {
      if (record != 1) return std::nullopt;
      return EncodeDate(1820, 6, 3, DateQualifier::kExact);
    }
  } events{keys};
  PersonScreen withEvents{screen, keys, persons, dateSettings, textDates, settings,
                          PersonScreenParts{entry, entry, events, family, notBuilt, notBuilt}};
  settings.SetAutoForm(AutoForm::kChristening, true);
  hm.Type("A");
  hm.Type("Berg\rm\rJan\r\r\r\r\r");  // through the birth fields to the christening pop-up
  hm.Key(platform::Extended(platform::scan::kF10));
  Key code = code::kNoOp;
  RunToEnd([&] { withEvents.Run(code); });
  EXPECT_EQ(hm.Text(1, 8, 24), "Christened  3 Jun 1820  ");
}

// Find without a finder and Delete without a deletion leave the browse as it was: the keys
// after them count as usual.
TEST_F(PersonScreenFixture, CommandsWithoutTheirServicesLeaveTheBrowse) {
  AddDirect("Berg", "Jan");
  // The Qs after the command leave the browse level and the screen (a swallowed key would
  // run out of keys).
  for (const char* keys : {"FQQ", "DQQ"}) {
    settings.SetCurrentPerson(1);
    hm.Type(keys);
    Key code = code::kNoOp;
    EXPECT_NO_THROW(ps.Run(code)) << keys;
  }
}

TEST_F(PersonScreenFixture, FieldOrderPassesOverPopupsThatAreOff) {
  AddDirect("Berg", "Jan");
  settings.SetCurrentPerson(1);
  hm.Type("E");
  for (int i = 0; i < 20; ++i) hm.Key(platform::Ascii('\t'));  // Tab through every field
  Run();
  const std::vector<std::pair<int, int>> order = {
      {13, 6}, {79, 6}, {13, 7}, {13, 8}, {46, 8}, {57, 8}, {13, 9}, {13, 10}, {46, 10},
      {57, 10}, {13, 11}, {13, 13}, {13, 14}, {13, 15}, {13, 16}, {13, 17}, {13, 6}};
  ASSERT_GE(fieldsVisited.size(), order.size());
  fieldsVisited.resize(order.size());
  EXPECT_EQ(fieldsVisited, order);
  EXPECT_EQ(hm.Text(31, 5, 5), " Edit");

  // With its setting on, the child order pop-up opens between given names and birth date,
  // and travel goes on in the same direction; going back passes it the other way.
  fieldsVisited.clear();
  settings.SetAutoForm(AutoForm::kChildOrder, true);
  hm.Type("E\r\r\r");  // surname, sex, given names: then the pop-up, then the birth date
  hm.Ext(kUp);        // back from the birth date over the pop-up to the given names
  hm.Key(platform::Extended(platform::scan::kF10));
  hm.Type("Q");
  Run();
  ASSERT_GE(fieldsVisited.size(), 5u);
  EXPECT_EQ(fieldsVisited[3], std::make_pair(13, 8));
  EXPECT_EQ(fieldsVisited[4], std::make_pair(13, 7));
  EXPECT_EQ(childOrderOpened, 2);
}

TEST_F(PersonScreenFixture, PageKeysOfTheForm) {
  AddDirect("Berg", "Jan");
  AddDirect("Berg", "Piet", 1);
  settings.SetCurrentPerson(1);
  hm.Type("E");
  hm.Ext(kPgDn);  // no father: to the father field
  hm.Ext(kPgUp);  // back to the surname
  hm.Key(platform::Extended(platform::scan::kF10));
  hm.Type("N");   // to person 2, who has a father
  hm.Type("E");
  hm.Ext(kPgDn);  // to the spouse field
  Run();
  const std::vector<std::pair<int, int>> expected = {{13, 6}, {13, 14}, {13, 6}, {13, 6}, {13, 16}};
  EXPECT_EQ(fieldsVisited, expected);
}

TEST_F(PersonScreenFixture, EditReindexesWhatChanged) {
  const int a = AddDirect("Berg", "Jan");
  const int b = AddDirect("Smith", "Ann");
  const int kid = AddDirect("Berg", "Piet", a, b, 0, 2);
  settings.SetCurrentPerson(kid);
  hm.Type("E");
  for (int i = 0; i < 4; ++i) hm.Key(platform::Ascii(8));  // Backspace "Berg" away
  hm.Type("Cole\r");
  hm.Ext(kPgDn);          // to the spouse field (a father is set)
  hm.Type(std::to_string(a) + "\r");
  hm.Ext(kUp);            // back to the mother field
  hm.Ext(kUp);
  hm.Key(platform::Ascii(8));
  hm.Key(platform::Extended(platform::scan::kF10));
  Run();

  PersonRecord r;
  persons.Read(kid, r);
  EXPECT_EQ(r.name, ComposeName("Cole", "Piet"));
  EXPECT_EQ(r.mother, 0);
  EXPECT_EQ(r.spouse, a);
  EXPECT_EQ(names.items(), (Items{{NameKey(ComposeName("Berg", "Jan")), a},
                                  {NameKey(ComposeName("Smith", "Ann")), b},
                                  {NameKey(ComposeName("Cole", "Piet")), kid}}));
  EXPECT_EQ(children.items(), (Items{{ChildKey(a, 0, 2), kid}}));
  EXPECT_EQ(spouses.items(), (Items{{PersonKey(a), kid}}));
}

TEST_F(PersonScreenFixture, BrowsingWrapsWithOneToneInBothOrders) {
  AddDirect("Zorn", "Al");    // 1
  AddDirect("Adams", "Bo");   // 2
  AddDirect("Moss", "Cy");    // 3
  AddDirect("Gone", "Di");    // 4, deleted below
  file.Delete(4);
  settings.SetCurrentPerson(2);
  hm.Type("NN");  // 3, then past the last record to 1
  Run();
  EXPECT_EQ(Shown(), "1");
  EXPECT_EQ(WrapSignals(), 1);
  hm.Type("P");   // from 1 back to the last person in use
  Run();
  EXPECT_EQ(Shown(), "3");
  EXPECT_EQ(WrapSignals(), 2);

  settings.run().browseOrder = 1;
  settings.SetCurrentPerson(3);  // Moss
  hm.Type("N");             // Zorn
  hm.Type("N");             // wraps to Adams
  Run();
  EXPECT_EQ(Shown(), "2");
  EXPECT_EQ(WrapSignals(), 3);
  hm.Type("P");             // back across the start to Zorn
  Run();
  EXPECT_EQ(Shown(), "1");
  EXPECT_EQ(WrapSignals(), 4);
}

TEST_F(PersonScreenFixture, FamilyKeysAndPanels) {
  const int dad = AddDirect("Berg", "Jan", 0, 0, 2);
  const int mum = AddDirect("Smith", "Ann", 0, 0, 1);
  const int first = AddDirect("Berg", "Piet", dad, mum, 0, 1);
  const int second = AddDirect("Berg", "Kees", dad, mum, 0, 2);
  settings.SetCurrentPerson(first);
  settings.SetPersonPanel(static_cast<int>(Panel::kSiblings));
  Run();
  EXPECT_EQ(hm.Text(1, 18, 17), std::string("\xCD\xCD FULL SIBLINGS "));
  EXPECT_EQ(hm.Text(1, 19, 6), std::string("  #4\xB3") + "K");
  EXPECT_EQ(Trim(hm.Text(1, 20, 10)), "");  // the current person is left out
  EXPECT_EQ(hm.Text(69, 5, 12), std::string(" Child #1 \xCD\xCD"));

  hm.Key(platform::Ascii(3));  // next sibling
  Run();
  EXPECT_EQ(Shown(), std::to_string(second));
  hm.Key(platform::Ascii(4));  // father
  Run();
  EXPECT_EQ(Shown(), std::to_string(dad));

  settings.SetPersonPanel(static_cast<int>(Panel::kChildren));
  hm.Key(platform::Ascii(8));  // spouse
  Run();
  EXPECT_EQ(Shown(), std::to_string(mum));
  EXPECT_EQ(hm.Text(1, 18, 12), std::string("\xCD\xCD CHILDREN "));
  EXPECT_EQ(hm.Text(1, 19, 5), std::string("  #3\xB3"));
  EXPECT_EQ(hm.Text(1, 20, 5), std::string("  #4\xB3"));
  hm.Key(platform::Ascii(2));  // first child
  Run();
  EXPECT_EQ(Shown(), std::to_string(first));
  hm.Key(platform::Ascii(6));  // mother
  Run();
  EXPECT_EQ(Shown(), std::to_string(mum));
}

TEST_F(PersonScreenFixture, ChildrenPanelShowsMoreWhenFull) {
  const int dad = AddDirect("Berg", "Jan");
  for (int i = 1; i <= 6; ++i) AddDirect("Berg", "Kid" + std::to_string(i), dad, 0, 0, i);
  settings.SetCurrentPerson(dad);
  settings.SetPersonPanel(static_cast<int>(Panel::kChildren));
  Run();
  EXPECT_EQ(hm.Text(1, 23, 4), "  #6");
  EXPECT_EQ(hm.Text(3, 24, 8), " + more ");
}

TEST_F(PersonScreenFixture, FullDatabaseAndLowDisk) {
  for (int i = 0; i < kMaxPersons; ++i) persons.Add();
  Key code = code::kNoOp;
  hm.Type("A");  // at the outer level: refused, said so, and the screen is left after a key
  hm.Type(" ");
  ps.Run(code);
  EXPECT_EQ(code, code::kNoOp);
  EXPECT_EQ(hm.Text(1, 25, 50), " THE DATABASE HOLDS 500 PERSONS, AS MANY AS IT CAN");
  EXPECT_EQ(persons.UsedPersons(), kMaxPersons);

  file.Delete(500);
  freeBytes = 5000;
  settings.SetCurrentPerson(1);
  hm.Type("Q");
  hm.Type("A");   // the reused number 500 is added (the guard is 2000 bytes)
  hm.Key(platform::Extended(platform::scan::kF10));
  Run();
  EXPECT_EQ(ps.Current(), 500);
  EXPECT_EQ(Shown(), "500");
  EXPECT_EQ(hm.Text(33, 1, 16), " LOW DISK SPACE ");
}

TEST_F(PersonScreenFixture, LinkedRecordNoticeOnAReusedNumber) {
  const int a = AddDirect("Berg", "Jan");
  const int b = AddDirect("Smith", "Ann", 0, 0, a);
  file.Delete(b);  // b's spouse entry stays behind... in Spouse.IX# under a's key
  AddDirect("Cole", "Al", b);  // takes number 2 again; now someone names 2 as father
  file.Delete(2);
  settings.SetCurrentPerson(a);
  hm.Type("QA");
  Run();  // the script ends in the surname field of the new person
  EXPECT_EQ(ps.Current(), 2);
  EXPECT_EQ(hm.Text(3, 5, 15), " LINKED RECORD ");
  EXPECT_EQ(hm.Text(31, 5, 5), std::string("\xCD Add"));

  // Once the surname has been edited the notice gives way to the frame.
  file.Delete(2);
  hm.Type("A");  // the shown person is gone: the outer level, where A adds
  hm.Type("Moss\r");
  Run();
  EXPECT_EQ(ps.Current(), 2);
  EXPECT_EQ(hm.Text(3, 5, 15), DoubleRules(15));
}

}  // namespace
}  // namespace kscrib

namespace kscrib {
namespace {

TEST_F(PersonScreenFixture, NewSurnameIsHighlightedAndAStartsTheNextAdd) {
  AddDirect("Berg", "Jan");
  hm.Type("A");
  hm.Type("Zed\r");  // a surname nobody has: highlighted
  hm.Key(platform::Extended(platform::scan::kF10));
  hm.Type("A");      // the first key after an Add: the next Add at once
  hm.Type("Berg\r");  // a known surname: not highlighted
  Run();
  EXPECT_EQ(ps.Current(), 3);
  EXPECT_EQ(hm.Attr(13, 6), screen.Colour(colour::kField));
  PersonRecord r;
  persons.Read(2, r);
  EXPECT_EQ(r.name, ComposeName("Zed", ""));
  EXPECT_EQ(names.items().count({NameKey(ComposeName("Zed", "")), 2}), 1u);

  hm.Type("Q");
  hm.Type("A");
  hm.Type("Quill\r");
  Run();
  EXPECT_EQ(hm.Attr(13, 6), screen.Colour(colour::kHighlight));
}

}  // namespace
}  // namespace kscrib
