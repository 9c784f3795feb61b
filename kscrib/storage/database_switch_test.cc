/*
 * Lays out by hand the files of a stopped switch and checks what FinishDatabaseSwitch makes of
 * them under the three access modes. The lambda stage rebuilds the directory, giving the database
 * files contents that say "old" or "new", so a comparison shows which database a file came from.
 * The order of the calls matters: a refused finish leaves the record and the files in place, and
 * the next call works on them.
 */
#include "kscrib/storage/database_switch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/test_dir.h"

namespace kscrib {
namespace {

using testing::ReadAll;
using testing::WriteAll;

// A switch of two files and a note, stopped after the first rename: every reader finishes
// it; with its source folder gone, or nothing to be changed, it is told, never guessed.
TEST(DatabaseSwitch, AStoppedSwitchIsFinishedOrToldNeverHalfTaken) {
  testing::TempDir tmp;
  testing::NoSyncFileSystem fs;
  const std::string dir = tmp.dir();
  DatabaseSwitch s;
  s.from = "NEW/";
  s.saved = "SAVED-1/";
  s.moves = {"PERSONS.DAT", "MARRY.DAT", "HISTORY/K2.KSN"};
  s.erasures = {"KSCRIB.JNL", "HISTORY/K1.KSN"};
  const auto stage = [&](bool firstRename) {
    std::filesystem::remove_all(tmp / "");
    std::filesystem::create_directories(tmp / "NEW/HISTORY");
    std::filesystem::create_directories(tmp / "HISTORY");
    for (const char* f : {"PERSONS.DAT", "MARRY.DAT", "KSCRIB.JNL", "HISTORY/K1.KSN"}) {
      WriteAll(tmp / f, std::string("old ") + f);
    }
    for (const char* f : {"PERSONS.DAT", "MARRY.DAT", "HISTORY/K2.KSN"}) {
      WriteAll(tmp / (std::string("NEW/") + f), std::string("new ") + f);
    }
    WriteAll(tmp / kSwitchFile, s.Encode());
    // PERSONS.DAT is now gone from NEW/, so a finish has to take the missing source as a move
    // already made.
    if (firstRename) std::filesystem::rename(tmp / "NEW/PERSONS.DAT", tmp / "PERSONS.DAT");
  };

  stage(true);
  SwitchOutcome told = FinishDatabaseSwitch(fs, dir, SwitchAccess::kReadOnly);
  EXPECT_EQ(told.kind, SwitchOutcome::kCannotFinish);
  EXPECT_NE(told.message.find(dir + "NEW/"), std::string::npos) << told.message;
  EXPECT_EQ(ReadAll(tmp / "MARRY.DAT"), "old MARRY.DAT");  // nothing changed

  const SwitchOutcome done = FinishDatabaseSwitch(fs, dir, SwitchAccess::kTakeLock);
  EXPECT_EQ(done.kind, SwitchOutcome::kFinished) << done.message;
  for (const char* f : {"PERSONS.DAT", "MARRY.DAT", "HISTORY/K2.KSN"}) {
    EXPECT_EQ(ReadAll(tmp / f), std::string("new ") + f);
  }
  // The record goes together with the erased files; the next call, finding no record, reports
  // kNone.
  for (const char* f : {"KSCRIB.JNL", "HISTORY/K1.KSN", kSwitchFile}) {
    EXPECT_FALSE(std::filesystem::exists(tmp / f)) << f;
  }
  EXPECT_EQ(FinishDatabaseSwitch(fs, dir, SwitchAccess::kLockHeld).kind, SwitchOutcome::kNone);

  stage(true);
  // PERSONS.DAT is new and MARRY.DAT old, with no source and no saved copy yet: the switch can go
  // neither forward nor back, and the record must stay.
  std::filesystem::remove_all(tmp / "NEW");
  told = FinishDatabaseSwitch(fs, dir, SwitchAccess::kLockHeld);
  EXPECT_EQ(told.kind, SwitchOutcome::kCannotFinish);
  EXPECT_NE(told.message.find(dir + "SAVED-1/"), std::string::npos) << told.message;
  EXPECT_TRUE(std::filesystem::exists(tmp / kSwitchFile));

  // With a whole saved copy the old database comes back from it.
  std::filesystem::create_directories(tmp / "SAVED-1/HISTORY");
  // The catalogue's files are all created, empty, so that the copy counts as whole; the next loop
  // gives contents to those compared below.
  for (const DataFileSpec& spec : kDataFiles) WriteAll(tmp / (std::string("SAVED-1/") + spec.name), "");
  for (const IndexFileSpec& spec : kIndexFiles) WriteAll(tmp / (std::string("SAVED-1/") + spec.name), "");
  for (const char* f : {"PERSONS.DAT", "MARRY.DAT", "HISTORY/K1.KSN"}) {
    WriteAll(tmp / (std::string("SAVED-1/") + f), std::string("old ") + f);
  }
  told = FinishDatabaseSwitch(fs, dir, SwitchAccess::kLockHeld);
  EXPECT_EQ(told.kind, SwitchOutcome::kUndone) << told.message;
  for (const char* f : {"PERSONS.DAT", "MARRY.DAT", "HISTORY/K1.KSN"}) {
    EXPECT_EQ(ReadAll(tmp / f), std::string("old ") + f);
  }
  // K2.KSN belongs to the new database alone, so the old one must come back without it.
  EXPECT_FALSE(std::filesystem::exists(tmp / "HISTORY/K2.KSN"));
  EXPECT_FALSE(std::filesystem::exists(tmp / kSwitchFile));

  // A record cut short: no file had moved yet.
  stage(false);
  // Thirty bytes end inside the third item, well before the END line.
  WriteAll(tmp / kSwitchFile, s.Encode().substr(0, 30));
  EXPECT_EQ(FinishDatabaseSwitch(fs, dir, SwitchAccess::kLockHeld).kind, SwitchOutcome::kDiscarded);
  EXPECT_EQ(ReadAll(tmp / "PERSONS.DAT"), "old PERSONS.DAT");
  EXPECT_FALSE(std::filesystem::exists(tmp / kSwitchFile));
}

}  // namespace
}  // namespace kscrib
