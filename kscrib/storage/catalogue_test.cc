/*
 * Runs Catalogue against real files in a temporary directory, with a scripted dialogue and a fixed
 * clock. Most tests build a database with MakeDatabase, alter or remove files on disk, then open
 * it with a new Storage and Catalogue and compare the dialogue's record of calls with the files
 * left behind. The fixture's dialogue keeps its answers and messages between openings, so a test
 * that opens twice clears or replaces them.
 */
#include "kscrib/storage/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kscrib/storage/fatal.h"
#include "kscrib/storage/test_dir.h"
#include "platform/headless/headless.h"

namespace kscrib {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

// Records the calls in order, so a test can check both which messages came and their sequence.
struct FakeDialogue : CatalogueDialogue {
  std::vector<bool> answers;  // to the Y/N questions, in order
  std::vector<std::string> said;
  std::string savedIn;

  // When the answers run out the reply is No, so an unexpected question cannot lead to files being
  // overwritten.
  bool Answer(const char* q) {
    said.push_back(q);
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  void EarlierVersion(bool recoverable) override {
    said.push_back(recoverable ? "earlier, recoverable" : "earlier");
  }
  bool CreateNewFiles() override { return Answer("create?"); }
  bool ConfirmOverwrite() override { return Answer("overwrite?"); }
  void FilesSaved(const std::string& folder) override {
    said.push_back("saved");
    savedIn = folder;
  }
  void CannotSaveFiles(const std::string&) override { said.push_back("cannot save"); }
  void ForgetDataDirectory() override { said.push_back("forget"); }
  void CannotCreateHistory() override { said.push_back("no history"); }
  void CannotCreateFiles() override { said.push_back("cannot create"); }
};

struct CatalogueTest : ::testing::Test {
  TempDir tmp;
  testing::NoSyncFileSystem host;
  platform::headless::VirtualClock clock;
  FakeDialogue dialogue;

  // The fixed time makes the name of the save folder predictable: SAVED-20261222-1104.
  CatalogueTest() { clock.Set(2026, 12, 22, 11, 4); }

  // A database made through the dialogue, with one person added, then closed.
  void MakeDatabase() {
    // Storage and Catalogue are local, so the test that follows starts from what is on disk and
    // not from anything held in memory.
    Storage storage(host);
    Catalogue cat(storage, clock);
    FakeDialogue yes;
    yes.answers = {true, true};
    cat.OpenDatabase(tmp.dir(), yes);
    std::vector<uint8_t> person(112, 'P');
    cat.data(kPersons).Add(person.data());
    cat.index(kPersonIxn).AddKey(1, "SMITH");
    // Needed before the destructor runs, since destroying a record file closes its handle without
    // writing the changed header.
    cat.CloseAll();
  }
};

TEST_F(CatalogueTest, EmptyDirectoryCreatesTheWholeDatabase) {
  Storage storage(host);
  Catalogue cat(storage, clock);
  dialogue.answers = {true, true};
  cat.OpenDatabase(tmp.dir(), dialogue);
  EXPECT_EQ(dialogue.said, (std::vector<std::string>{"create?", "overwrite?"}));
  for (const DataFileSpec& s : kDataFiles) {
    // A new record file is its header record alone; MACROS.DAT has 48 macro records besides, 49 in
    // all, or 3969 bytes.
    size_t records = std::string(s.name) == "MACROS.DAT" ? 49 : 1;
    EXPECT_EQ(ReadAll(tmp / s.name).size(), records * static_cast<size_t>(s.recLen)) << s.name;
  }
  // In the order of kIndexFiles. The length depends on the key length alone, as 32 times the key
  // length plus 163: a key of 7 gives 387 and a key of 15 gives 643.
  const size_t pageLens[] = {387, 227, 227, 227, 643, 323, 355, 227};
  for (size_t i = 0; i < kIndexFiles.size(); ++i) {
    EXPECT_EQ(ReadAll(tmp / kIndexFiles[i].name).size(), pageLens[i]) << kIndexFiles[i].name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "HISTORY"));
  EXPECT_EQ(ReadAll(tmp / "SEARCH.DAT").size(), 4096u);
  EXPECT_EQ(cat.PersonNumberWidth(), 2);
  EXPECT_EQ(cat.MacroLetter(), 'A');
  EXPECT_EQ(dialogue.savedIn, "");  // nothing existed, nothing to keep

  // The search file's two kinds of records; entries lie beyond the first 2048 records.
  cat.WriteSearchRecord(5, 321);
  // The negative value checks that the two bytes are read back as a signed number.
  cat.WriteSearchEntry(1, 77, -2);
  EXPECT_EQ(cat.ReadSearchRecord(5), 321);
  int a = 0, b = 0;
  cat.ReadSearchEntry(1, &a, &b);
  EXPECT_EQ(a, 77);
  EXPECT_EQ(b, -2);
  // Entry 1 fills records 2048 and 2049, which adds 4 bytes to the 4096 made at opening.
  EXPECT_EQ(ReadAll(tmp / "SEARCH.DAT").size(), 4100u);
  // Entry 9 starts at record 2064, while the file ends after record 2049.
  EXPECT_THROW(cat.ReadSearchEntry(9, &a, &b), RunTimeError);
  cat.EraseSearchFile();
  EXPECT_FALSE(host.FileExists(tmp / "SEARCH.DAT"));
  cat.CloseAll();
}

TEST_F(CatalogueTest, ExistingDatabaseOpensWithoutQuestions) {
  MakeDatabase();
  Storage storage(host);
  Catalogue cat(storage, clock);
  cat.OpenDatabase(tmp.dir(), dialogue);
  EXPECT_TRUE(dialogue.said.empty());
  EXPECT_EQ(cat.data(kPersons).UsedRecords(), 1);
  int d = 0;
  EXPECT_TRUE(cat.index(kPersonIxn).FindExact(d, "SMITH"));
  // One person in use is one digit, plus one.
  EXPECT_EQ(cat.PersonNumberWidth(), 2);
  for (int i = 0; i < kIndexFileCount; ++i) {
    EXPECT_TRUE(cat.index(static_cast<IndexFileId>(i)).Verify().empty());
  }
}

// The storage's states through a unit of work: an index change waits in memory (writing),
// a record change reaches the file with its old bytes journaled (journaled), the commit
// ends both, and a commit with nothing pending writes nothing.
TEST_F(CatalogueTest, AUnitOfWorkGoesFromWritingToJournaledToCommitted) {
  using State = Storage::State;
  MakeDatabase();
  // Wrapped only after the database is made, so the write counter covers this opening and the unit
  // of work alone.
  platform::headless::FaultFileSystem fs(host);
  Storage storage(fs);
  EXPECT_EQ(storage.CurrentState(), State::kClosed);
  Catalogue cat(storage, clock);
  cat.OpenDatabase(tmp.dir(), dialogue);
  EXPECT_EQ(storage.CurrentState(), State::kCommitted);
  cat.index(kPersonIxn).AddKey(1, "SMYTHE");
  EXPECT_EQ(storage.CurrentState(), State::kWriting);
  std::vector<uint8_t> person(112, 'Q');
  // Overwriting a record that was there at the last commit is what makes BeforeWrite save the old
  // 112 bytes; a record added at the end would have only the file's length journaled.
  cat.data(kPersons).Put(1, person.data());
  EXPECT_EQ(storage.CurrentState(), State::kJournaled);
  EXPECT_TRUE(storage.UnitInProgress());
  storage.Commit();
  EXPECT_EQ(storage.CurrentState(), State::kCommitted);
  const int64_t commits = storage.Commits();
  // Both counters are compared, because an empty commit must neither count as one nor touch the
  // disk.
  const int writes = fs.writes;
  storage.Commit();
  EXPECT_EQ(storage.Commits(), commits);
  EXPECT_EQ(fs.writes, writes);
  storage.SetReadOnly(true);
  EXPECT_EQ(storage.CurrentState(), State::kReadOnly);
  // Turned off again before closing, since a read-only storage keeps the record files from writing
  // their headers.
  storage.SetReadOnly(false);
  cat.CloseAll();
  EXPECT_EQ(storage.CurrentState(), State::kClosed);
}

TEST_F(CatalogueTest, EarlierVersionForgetsTheDirectory) {
  MakeDatabase();
  // Index 5 is kMigrate, so the five files up to CHRISTEN.DAT stay and the opening stops at a
  // missing sixth: that sets both firstFive and stoppedAtMissing.
  for (int i = 5; i < kDataFileCount; ++i) std::filesystem::remove(tmp / kDataFiles[static_cast<size_t>(i)].name);
  Storage storage(host);
  Catalogue cat(storage, clock);
  EXPECT_THROW(cat.OpenDatabase(tmp.dir(), dialogue), OrderlyAbort);
  // Missing files are what kscrutil recover makes.
  EXPECT_EQ(dialogue.said, (std::vector<std::string>{"earlier, recoverable", "forget"}));

  // A macro file of 48 records or fewer is of an earlier version too.
  cat.CloseAll();
  // With PERSONS.DAT gone the next opening asks its questions instead of reporting an earlier
  // version, which lets MakeDatabase succeed in a directory where the indexes remain.
  for (const DataFileSpec& s : kDataFiles) std::filesystem::remove(tmp / s.name);
  MakeDatabase();
  std::string macros = ReadAll(tmp / "MACROS.DAT");
  // Keeps the header and 47 macros: 48 records, one fewer than an opening accepts.
  WriteAll(tmp / "MACROS.DAT", macros.substr(0, 48 * 81));
  dialogue.said.clear();
  EXPECT_THROW(cat.OpenDatabase(tmp.dir(), dialogue), OrderlyAbort);
  // The file exists and opened, so it is not reported as recoverable.
  EXPECT_EQ(dialogue.said, (std::vector<std::string>{"earlier", "forget"}));
}

TEST_F(CatalogueTest, DecliningToCreateLeavesTheFilesAlone) {
  MakeDatabase();
  std::filesystem::remove(tmp / "Parent.IX#");
  const std::string persons = ReadAll(tmp / "PERSONS.DAT");
  for (std::vector<bool> answers : {std::vector<bool>{false}, std::vector<bool>{true, false}}) {
    Storage storage(host);
    Catalogue cat(storage, clock);
    dialogue.answers = answers;
    dialogue.said.clear();
    EXPECT_THROW(cat.OpenDatabase(tmp.dir(), dialogue), OrderlyAbort);
    EXPECT_EQ(dialogue.said.back(), "forget");
    cat.CloseAll();
    // Compared after CloseAll, because closing writes a header when it differs from the one on
    // disk; here nothing has changed.
    EXPECT_EQ(ReadAll(tmp / "PERSONS.DAT"), persons);
  }
}

// One missing file empties the others; they are first copied into a dated folder.
TEST_F(CatalogueTest, CreatingOverOldFilesKeepsACopyFirst) {
  MakeDatabase();
  // The first file to be opened is the missing one, so firstFive is false and the path with the
  // two questions is taken.
  std::filesystem::remove(tmp / "PERSONS.DAT");
  // Read before the opening, which empties these files; the copies are compared with these bytes.
  const std::string index = ReadAll(tmp / "Person.IXN");
  const std::string marry = ReadAll(tmp / "MARRY.DAT");
  Storage storage(host);
  Catalogue cat(storage, clock);
  dialogue.answers = {true, true};
  cat.OpenDatabase(tmp.dir(), dialogue);
  EXPECT_EQ(dialogue.said, (std::vector<std::string>{"create?", "overwrite?", "saved"}));
  EXPECT_EQ(dialogue.savedIn, tmp / "SAVED-20261222-1104");
  EXPECT_EQ(ReadAll(dialogue.savedIn + "/Person.IXN"), index);
  EXPECT_EQ(ReadAll(dialogue.savedIn + "/MARRY.DAT"), marry);
  EXPECT_FALSE(host.FileExists(dialogue.savedIn + "/PERSONS.DAT"));
  // Only the header record is left, and the index has no root page.
  EXPECT_EQ(cat.data(kPersons).Length(), 1);
  EXPECT_EQ(cat.index(kPersonIxn).Root(), 0);
  cat.CloseAll();

  // The same minute again gets a folder of its own.
  std::filesystem::remove(tmp / "SOURCES.DAT");
  FakeDialogue again;
  again.answers = {true, true};
  // Turns either exception into a test failure that shows its message.
  try {
    cat.OpenDatabase(tmp.dir(), again);
  } catch (const RunTimeError& e) {
    FAIL() << e.what();
  } catch (const FatalIoError& e) {
    FAIL() << e.what();
  }
  // The clock has not moved, so the first folder's name is taken.
  EXPECT_EQ(again.savedIn, tmp / "SAVED-20261222-1104-2");
}

// Answering Yes twice does not help: in read-only mode creating a record file does nothing, and
// the opening reports that it cannot create.
TEST_F(CatalogueTest, LockedDatabaseCannotBeCreated) {
  Storage storage(host);
  storage.SetReadOnly(true);
  Catalogue cat(storage, clock);
  dialogue.answers = {true, true};
  EXPECT_THROW(cat.OpenDatabase(tmp.dir(), dialogue), OrderlyAbort);
  EXPECT_EQ(dialogue.said.back(), "cannot create");
  EXPECT_FALSE(host.FileExists(tmp / "PERSONS.DAT"));
}

}  // namespace
}  // namespace kscrib
