// The person screen over real files: persons added through the form with the program's line
// editor and text-line pools, the files closed, and everything found again after reopening.
#include <gtest/gtest.h>

#include <memory>

#include "kscrib/dates/county_text_dates.h"
#include "kscrib/entry/entry_test_support.h"
#include "kscrib/frame/person_wiring.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/persons/person_screen.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/storage/test_dir.h"
#include "kscrib/text/names.h"

namespace kscrib {
namespace {

// The files of a database that the person screen uses, opened or created in one directory.
struct Database {
  // Creating and opening go through the same two lambdas, so the names, lengths and duplicate
  // rules of the second run match those the first run created the files with.
  Database(Storage& storage, const testing::TempDir& tmp, bool create) : storage_(storage) {
    const auto data = [&](DataFile& f, const char* name, int len) {
      create ? f.Create(tmp / name, len) : f.Open(tmp / name, len);
    };
    const auto index = [&](IndexFile& f, const char* name, int len, bool dup) {
      create ? f.Create(tmp / name, len, dup) : f.Open(tmp / name, len, dup);
    };
    data(persons, "PERSONS.DAT", kPersonRecordSize);
    data(lines, "PNOTES.DAT", kLinePoolRecordLength);
    data(counties, "COUNTY.DAT", kCountyPoolRecordLength);
    index(marriages, "Marry.IXN", 7, true);
    index(spouses, "Spouse.IX#", 2, true);
    index(pnotes, "PNotes.IXN", 2, true);
    index(names, "Person.IXN", 15, true);
    index(children, "Person.IXC", 5, true);
    // The one index here that takes no duplicate keys. Its keys end in the person's own key, so
    // two persons with the same state and county still get different keys.
    index(locations, "Location.IX#", 6, false);
  }
  void Close() {
    for (DataFile* f : {&persons, &lines, &counties}) f->Close();
    for (IndexFile* f : {&marriages, &spouses, &pnotes, &names, &children, &locations}) f->Close();
  }
  // Uses EXPECT and not ASSERT, so one call reports every unsound file among the three data files
  // and six indexes. An empty result of Verify means that nothing was found.
  void ExpectSound() {
    for (DataFile* f : {&persons, &lines, &counties}) EXPECT_TRUE(f->Verify().empty()) << f->Name();
    for (IndexFile* f : {&marriages, &spouses, &pnotes, &names, &children, &locations}) {
      EXPECT_TRUE(f->Verify().empty()) << f->file().Name();
    }
  }
  // Every item of an index, in order.
  static std::vector<std::pair<std::string, int>> Walk(IndexFile& index) {
    std::vector<std::pair<std::string, int>> items;
    std::string key;
    int data = 0;
    // Without this the walk would go on from wherever the last use of the index left it, and miss
    // the keys before that.
    index.ClearPosition();
    while (index.Next(data, key)) items.push_back({key, data});
    return items;
  }

  // Has to stay above the files: members are initialised in the order of their declaration, and
  // each file below is built from this reference.
  Storage& storage_;
  DataFile persons{storage_}, lines{storage_}, counties{storage_};
  IndexFile marriages{storage_}, spouses{storage_}, pnotes{storage_}, names{storage_},
      children{storage_}, locations{storage_};
};

struct PersonDatabaseTest : ::testing::Test, testing::EntryFixture {
  testing::TempDir tmp;
  Storage storage{hm.files};
  // Members are destroyed in reverse order, so the screen goes first, then the services it uses,
  // and the files of the database last.
  std::unique_ptr<Database> db;
  std::unique_ptr<StoragePersonFiles> files;
  std::unique_ptr<Persons> persons;
  std::unique_ptr<DataFileRecords> lineFile, countyFile;
  std::unique_ptr<IndexFileKeys> lineIndex;
  std::unique_ptr<TextLinePools> pools;
  std::unique_ptr<TextLineFields> fields;
  std::unique_ptr<CountyTextDates> textDates;
  DateSettings dateSettings;
  Settings settings{hm.files, "/nonexistent/KSCRIB.BIN"};
  FrameContext frameContext;
  std::unique_ptr<FramePersonEntry> entry;
  std::unique_ptr<PoolTextLines> lines;
  NotBuiltServices notBuilt{keys};
  std::unique_ptr<PersonScreen> ps;

  void Open(bool create) {
    // Each step dereferences pointers set by the steps before it, so the order matters: the files
    // first, then the persons and pools over them, then the services, and the screen last. A
    // second call replaces the whole chain, so nothing cached in these objects survives a
    // reopening.
    db = std::make_unique<Database>(storage, tmp, create);
    ASSERT_TRUE(storage.StorageOk());
    files = std::make_unique<StoragePersonFiles>(db->persons, db->names, db->children,
                                                 db->spouses, db->marriages, db->locations);
    persons = std::make_unique<Persons>(files->files(), nullptr);
    lineFile = std::make_unique<DataFileRecords>(db->lines);
    countyFile = std::make_unique<DataFileRecords>(db->counties);
    lineIndex = std::make_unique<IndexFileKeys>(db->pnotes);
    pools = std::make_unique<TextLinePools>(*lineIndex);
    fields = std::make_unique<TextLineFields>(*pools, screen, editor);
    textDates = std::make_unique<CountyTextDates>(db->counties);
    entry = std::make_unique<FramePersonEntry>(editor, context, frameContext, hotKeys, *persons,
                                               storage);
    lines = std::make_unique<PoolTextLines>(*pools, *fields, *lineFile, *countyFile);
    ps = std::make_unique<PersonScreen>(
        screen, keys, *persons, dateSettings, *textDates, settings,
        PersonScreenServices{*entry, *lines, notBuilt, notBuilt, notBuilt, notBuilt});
  }
  void Close() {
    // The screen goes before its files are closed. The other objects stay until the next Open
    // replaces them and must not be used in between.
    ps.reset();
    db->Close();
  }
  void Run(const std::string& script) {
    testing::Script(hm, script);
    uint8_t code = 0;
    RunToEnd([&] { ps->Run(code); });
  }
};

TEST_F(PersonDatabaseTest, PersonsAddedThroughTheFormAreThereAfterReopening) {
  Open(true);
  // The settings object is not rebuilt by Open, so the second screen gets the same one; the check
  // of the children at the end needs this panel.
  settings.SetPersonPanel(static_cast<int>(Panel::kChildren));
  // Two parents, then their child with a place; the child's spouse field names the father
  // just to have a Spouse.IX# entry.
  Run("A" "Berg{Enter}M{Enter}Jan{Enter}{F10}"
      "{Esc}A" "Smith{Enter}F{Enter}Ann{Enter}{F10}"
      "{Esc}A" "Berg{Enter}{Enter}Piet{Enter}8 Jul 1946{Enter}ny{Enter}Greene{Enter}"
      "Oak Hill{Enter}{PgDn}1{Enter}2{Enter}1{Enter}{F10}Q");
  // Numbers follow the order of adding: Jan is 1, Ann is 2 and Piet is 3. All the checks below
  // rest on this.
  ASSERT_EQ(persons->UsedPersons(), 3);
  db->ExpectSound();
  Close();

  // From here on everything is read back from the files through new objects.
  Open(false);
  PersonRecord piet;
  ASSERT_TRUE(persons->Read(3, piet));
  EXPECT_EQ(piet.name, ComposeName("Berg", "Piet"));
  EXPECT_EQ(piet.father, 1);
  EXPECT_EQ(piet.mother, 2);
  EXPECT_EQ(piet.spouse, 1);
  // Typed as "ny"; the form stores it in capitals.
  EXPECT_EQ(piet.birthState, "NY");
  // The record holds only a reference to the text. That the new pools resolve it shows that both
  // the reference and the pool record reached the files.
  EXPECT_EQ(pools->LineText(*countyFile, piet.birthCounty), "Greene");
  EXPECT_EQ(pools->LineText(*lineFile, piet.birthPlace), "Oak Hill");

  using Items = std::vector<std::pair<std::string, int>>;
  // The order is that of the keys, not of the numbers: both Bergs come before Smith, so 1, 3, 2.
  EXPECT_EQ(Database::Walk(db->names), (Items{{NameKey(ComposeName("Berg", "Jan")), 1},
                                              {NameKey(ComposeName("Berg", "Piet")), 3},
                                              {NameKey(ComposeName("Smith", "Ann")), 2}}));
  // One child gives two entries, with father and mother in either order, so that it can be found
  // from each parent. The script types no child number, hence the constant in both keys.
  EXPECT_EQ(Database::Walk(db->children),
            (Items{{ChildKey(1, 2, kChildNumberNotGiven), 3},
                   {ChildKey(2, 1, kChildNumberNotGiven), 3}}));
  // Filed under the spouse who is named, with the person naming him as the data. Jan names no
  // spouse himself, so there is no entry under 3.
  EXPECT_EQ(Database::Walk(db->spouses), (Items{{PersonKey(1), 3}}));
  // Only Piet was given a place, so there is a single entry; its data says which event the place
  // belongs to.
  EXPECT_EQ(Database::Walk(db->locations),
            (Items{{LocationKey("NY", piet.birthCounty) + PersonKey(3), location_bit::kBirth}}));

  // The screen comes back on the person shown last, with the child in the father's panel.
  Run("{g<}");  // code 4, as Alt with keypad 4 gives it: the father
  // Piet is shown first and has father 1, so the step leads to person 1.
  EXPECT_EQ(hm.Text(45, 5, 1), "1");
  EXPECT_EQ(hm.Text(1, 19, 5), std::string("  #3\xB3"));
  db->ExpectSound();
  Close();
}

}  // namespace
}  // namespace kscrib
