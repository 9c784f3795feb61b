// A run that adds, edits, tags and deletes, killed at each of its writes in turn: the next
// opening finds exactly the database the last finished command left, and it checks clean.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "kscrib/frame/frame.h"
#include "kscrib/frame/frame_test_support.h"
#include "kscrib/storage/journal.h"

namespace kscrib::frame_testing {
namespace {

constexpr uint8_t kF10Scan = 68, kPgDnScan = 81;

// The database files of dir by name (the journal, the search file, the lock and the day's
// text are the run's own, not the database).
using Files = std::map<std::string, std::string>;

class KillLoopTest : public FrameTest {
 protected:
  Files DatabaseFiles() const {
    Files files;
    for (const auto& entry : fs::directory_iterator(data_)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      if (name == kJournalFile || name == "SEARCH.DAT" || name == "KSCRIB.LCK" ||
          name == std::string(kToday) + ".TXT") {
        continue;
      }
      files[name] = ReadFile(entry.path().string());
    }
    return files;
  }

  // The keys of the run: two persons added (the second linked to the first as its father),
  // the second edited with a tag, the first deleted, then the end of the program.
  void TypeTheRun() {
    TitleKeys();
    hm().Type("UADad");
    hm().Ext(kF10Scan);
    hm().Type("AKid");
    hm().Ext(kPgDnScan);  // the father field
    hm().Type("1");
    hm().Ext(kF10Scan);
    hm().Type("E");
    hm().Key(platform::AltLetter('T'));
    hm().Type("?\r\r\r");
    hm().Ext(kF10Scan);
    hm().Type("PDY");  // the father: delete, yes
    hm().Type("QQQN");
  }

  // What the next opening makes of the files: the catalogue rolls back what the journal
  // holds, then the files are read and checked.
  Files Reopened(std::string& verifyReport) {
    {
      Storage storage(host_);
      platform::headless::VirtualClock clock;
      Catalogue catalogue(storage, clock);
      YesDialogue yes;
      catalogue.OpenDatabase(data_, yes);
      catalogue.EraseSearchFile();
      catalogue.CloseAll();
    }
    std::ostringstream out, err;
    const int status = kscrutil::Verify(data_, host_, out, err);
    verifyReport = status == 0 ? std::string() : out.str() + err.str();
    return DatabaseFiles();
  }
};

TEST_F(KillLoopTest, EveryFinishedCommandSurvivesAKillAtAnyWrite) {
  ReadyDatabase();
  const Files empty = DatabaseFiles();
  const std::string pristine = root_ + "/pristine";
  fs::copy(data_, pristine, fs::copy_options::recursive);
  // The reference run: the database as each commit left it, by the first write after it.
  std::vector<std::pair<int, Files>> committed{{0, empty}};
  int64_t commits = 0;
  hm().files.beforeWrite = [&] {
    const int64_t now = frame().storage().Commits();
    if (now != commits) committed.emplace_back(hm().files.writes + 1, DatabaseFiles());
    commits = now;
  };
  TypeTheRun();
  ASSERT_TRUE(RunToEnd()) << hm().Screen();
  ASSERT_EQ(exitCode_, kExitNormal);
  hm().files.beforeWrite = nullptr;
  const int totalWrites = hm().files.writes;
  const Files finished = DatabaseFiles();
  // A commit after each of the four commands that wrote (the close commits nothing more).
  ASSERT_GE(committed.size(), 5u);
  ASSERT_EQ(committed.back().second, finished);

  for (int kill = 1; kill <= totalWrites; ++kill) {
    SCOPED_TRACE("killed at write " + std::to_string(kill) + " of " + std::to_string(totalWrites));
    fs::remove_all(data_);
    fs::copy(pristine, data_, fs::copy_options::recursive);
    NewMachine();
    hm().files.KillAtWrite(kill);
    TypeTheRun();
    bool killed = false;
    try {
      RunToEnd();
    } catch (const platform::headless::SimulatedKill&) {
      killed = true;
    }
    ASSERT_TRUE(killed);
    frame_.reset();
    std::string report;
    const Files after = Reopened(report);
    EXPECT_EQ(report, "");
    // The files of the last commit made before the kill.
    const Files* expected = &empty;
    for (const auto& [firstWrite, files] : committed) {
      if (firstWrite <= kill) expected = &files;
    }
    EXPECT_TRUE(after == *expected);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace kscrib::frame_testing
