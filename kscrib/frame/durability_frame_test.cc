// The run's end by a signal, the data directory's lock and the undone form, through the frame.
#include <gtest/gtest.h>

#include <csignal>

#include "kscrib/frame/frame.h"
#include "kscrib/frame/frame_test_support.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/storage/database_switch.h"
#include "kscrib/storage/directory_lock.h"
#include "kscrib/storage/journal.h"
#include "kscrib/text/names.h"

namespace kscrib::frame_testing {
namespace {

// The persons of the database in dir, by their name keys.
std::vector<std::string> StoredNames(platform::FileSystem& files, const std::string& dir) {
  Storage storage(files);
  platform::headless::VirtualClock clock;
  Catalogue catalogue(storage, clock);
  YesDialogue yes;
  catalogue.OpenDatabase(dir, yes);
  std::vector<std::string> names;
  IndexFile& ixn = catalogue.index(kPersonIxn);
  ixn.ClearPosition();
  std::string key;
  int data = 0;
  while (ixn.Next(data, key)) names.push_back(key);
  catalogue.EraseSearchFile();
  catalogue.CloseAll();
  return names;
}

// A signal in the middle of a form ends the run at once, without a question or a key: the
// form is kept as F10 would keep it, the settings block is written, every file is closed with
// nothing left to undo, and the status is 128 + the signal.
TEST_F(FrameTest, AnEndSignalClosesEverythingAndKeepsTheOpenForm) {
  ReadyDatabase();
  TitleKeys();
  Keys({Ctrl('C'), Ctrl('C'), Esc()});  // a kept toggle changed
  hm().Type("UA");
  hm().Type("Berg\r\rPiet");  // the given names are being typed when the terminal hangs up
  hm().backend.stopWhenScriptEnds = SIGHUP;
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, 128 + SIGHUP);
  EXPECT_EQ(hm().backend.closings, 1);
  EXPECT_FALSE(ScreenHas("DO YOU WISH TO SAVE THE SCRATCHPAD"));
  EXPECT_TRUE(Stored().options().idNumbersSuppressed);
  EXPECT_FALSE(frame().database().IsOpen());
  EXPECT_FALSE(fs::exists(data_ + kJournalFile));
  EXPECT_FALSE(fs::exists(data_ + "SEARCH.DAT"));
  EXPECT_EQ(StoredNames(host_, data_), std::vector<std::string>{NameKey(ComposeName("Berg", "Piet"))});
}

// While another run holds the data directory, a second one is refused before it opens any of
// its files, with the directory named; once the first has ended, the directory opens.
TEST_F(FrameTest, ASecondRunOnTheSameDataDirectoryIsRefused) {
  ReadyDatabase();
  {
    DirectoryLock first(host_);
    ASSERT_EQ(first.Take(data_), DirectoryLock::Outcome::kTaken);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(exitCode_, kExitOrderlyAbort);
    EXPECT_TRUE(ScreenHas("IS IN USE BY ANOTHER KINSCRIBE")) << hm().Screen();
    EXPECT_TRUE(ScreenHas(data_.substr(0, data_.size() - 1))) << hm().Screen();
    EXPECT_FALSE(fs::exists(data_ + kJournalFile));
    EXPECT_FALSE(fs::exists(data_ + "SEARCH.DAT"));
  }
  NewMachine();
  TitleKeys();
  hm().Type("QN");
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, kExitNormal);
}

// A directory too long for one row with the message gets a row of its own.
TEST_F(FrameTest, TheRefusalOfASecondRunNamesALongDirectory) {
  const std::string dir = root_ + "/the-family-database-of-the-bergs/";
  ASSERT_GT(dir.size(), 48u);
  ASSERT_LE(dir.size(), 60u);
  fs::create_directories(dir);
  MakeDatabase(dir);
  SaveDataDirectory(dir);
  DirectoryLock first(host_);
  ASSERT_EQ(first.Take(dir), DirectoryLock::Outcome::kTaken);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, kExitOrderlyAbort);
  EXPECT_TRUE(ScreenHas(dir.substr(0, dir.size() - 1))) << hm().Screen();
  EXPECT_TRUE(ScreenHas("IS IN USE BY ANOTHER KINSCRIBE")) << hm().Screen();
  EXPECT_TRUE(ScreenHas("END THE OTHER ONE")) << hm().Screen();
}

// A link where the program writes a file of its own is refused before anything is written,
// with the file named; its target stays as it was.
TEST_F(FrameTest, ALinkInTheDataDirectoryIsRefused) {
  ReadyDatabase();
  const std::string target = root_ + "/precious";
  WriteFile(target, "not a search file");
  for (const char* name : {"SEARCH.DAT", "KSCRIB.JNL", "22DEC26.TXT"}) {
    SCOPED_TRACE(name);
    fs::create_symlink(target, data_ + name);
    NewMachine();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(exitCode_, kExitOrderlyAbort);
    EXPECT_TRUE(ScreenHas(std::string("THE FILE \"") + name + "\" IS A LINK")) << hm().Screen();
    EXPECT_EQ(ReadFile(target), "not a search file");
    fs::remove(data_ + name);
  }
}

// An import stopped halfway whose new files are gone is not opened as a database: the run
// ends with a message, and the files stay for the check tool.
TEST_F(FrameTest, AnImportStoppedHalfwayThatCannotBeFinishedIsNotOpened) {
  ReadyDatabase();
  DatabaseSwitch s;
  s.from = "GONE/";
  s.moves = {"PERSONS.DAT"};
  WriteFile(data_ + kSwitchFile, s.Encode());
  const std::string persons = ReadFile(data_ + "PERSONS.DAT");
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, kExitOrderlyAbort);
  EXPECT_TRUE(ScreenHas("AN IMPORT INTO THIS DIRECTORY STOPPED HALFWAY")) << hm().Screen();
  EXPECT_EQ(ReadFile(data_ + "PERSONS.DAT"), persons);
  EXPECT_TRUE(fs::exists(data_ + kSwitchFile));
  EXPECT_FALSE(fs::exists(data_ + kJournalFile));
}

// A run that died in the middle of a form leaves a journal: the next run undoes that form and
// says so before the title.
TEST_F(FrameTest, TheUndoneFormOfARunThatDiedIsTold) {
  ReadyDatabase();
  {
    Storage storage(host_);
    platform::headless::VirtualClock clock;
    Catalogue catalogue(storage, clock);
    YesDialogue yes;
    catalogue.OpenDatabase(data_, yes);
    PersonRecord r = PersonRecord::NewPerson();
    r.name = ComposeName("Half", "Typed");
    const int n = catalogue.data(kPersons).Add(r.Encode().data());
    catalogue.index(kPersonIxn).AddKey(n, NameKey(r.name));
    storage.WriteBackPool();  // the pages reach the file, the commit never comes
  }
  ASSERT_GT(FileSize(data_ + kJournalFile), 0);
  ASSERT_FALSE(RunToEnd());  // waits at the message
  EXPECT_TRUE(ScreenHas("THE LAST RUN ENDED IN THE MIDDLE OF A FORM")) << hm().Screen();
  NewMachine();
  TitleKeys();
  hm().Type("QN");
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(StoredNames(host_, data_), std::vector<std::string>{});
}

// The notes written for a person whose Add the next run undoes go with the Add: no later
// person of that number finds them; the notes of a person in use stay.
TEST_F(FrameTest, TheNotesOfAnUndoneAddAreErased) {
  ReadyDatabase();
  int kept = 0, undone = 0;
  {
    Storage storage(host_);
    platform::headless::VirtualClock clock;
    Catalogue catalogue(storage, clock);
    YesDialogue yes;
    catalogue.OpenDatabase(data_, yes);
    PersonRecord r = PersonRecord::NewPerson();
    r.name = ComposeName("Kept", "One");
    kept = catalogue.data(kPersons).Add(r.Encode().data());
    catalogue.index(kPersonIxn).AddKey(kept, NameKey(r.name));
    catalogue.CloseAll();
    catalogue.OpenDatabase(data_, yes);
    r.name = ComposeName("Half", "Typed");
    undone = catalogue.data(kPersons).Add(r.Encode().data());
    catalogue.index(kPersonIxn).AddKey(undone, NameKey(r.name));
    storage.WriteBackPool();  // the pages reach the file, the commit never comes
  }
  fs::create_directories(data_ + "HISTORY");
  const std::string keptNotes = data_ + "HISTORY/K" + std::to_string(kept) + ".KSN";
  const std::string undoneNotes = data_ + "HISTORY/K" + std::to_string(undone) + ".KSN";
  WriteFile(keptNotes, "Kept.\r\n");
  WriteFile(undoneNotes, "Typed during the Add.\r\n");
  hm().Type(" ");  // the message of the undone form
  TitleKeys();
  hm().Type("QN");
  ASSERT_TRUE(RunToEnd()) << hm().Screen();
  EXPECT_TRUE(fs::exists(keptNotes));
  EXPECT_FALSE(fs::exists(undoneNotes));
}

}  // namespace
}  // namespace kscrib::frame_testing
