// An import --replace stopped at each rename or erasure of its switch, then read by verify,
// recover or the next import: the directory holds the whole old or the whole new database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>

#include "kscrib/storage/database_switch.h"
#include "kscrib/storage/test_dir.h"
#include "kscrutil/kscrutil.h"

namespace kscrutil {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

struct Stopped {};

// The host's files; the process stops at the n-th rename or erasure (it is not made).
class StoppingFileSystem : public kscrib::testing::NoSyncFileSystem {
 public:
  int Replace(const std::string& from, const std::string& to) override {
    Step();
    return NoSyncFileSystem::Replace(from, to);
  }
  int ReplaceNew(const std::string& from, const std::string& to) override {
    Step();
    return NoSyncFileSystem::ReplaceNew(from, to);
  }
  int Rename(const std::string& from, const std::string& to) override {
    Step();
    return NoSyncFileSystem::Rename(from, to);
  }
  int Erase(const std::string& path) override {
    Step();
    return NoSyncFileSystem::Erase(path);
  }
  int steps = 0, stopAt = 0;

 private:
  void Step() {
    if (++steps == stopAt) throw Stopped{};
  }
};

std::string Sample(const char* name) { return std::string(KS_GEDCOM_TESTDATA) + "/" + name; }

// The database in dir: its files and notes (the saved copies, logs, lock and building folder
// are not the database).
Files DatabaseIn(const std::string& dir) {
  Files files;
  for (const auto& f : fs::recursive_directory_iterator(dir)) {
    if (!f.is_regular_file()) continue;
    const std::string name = fs::relative(f.path(), dir).string();
    if (name.rfind("SAVED-", 0) == 0 || name.rfind("GEDCOM-IMPORT.TMP", 0) == 0 ||
        name.find(".LOG") != std::string::npos || name == "KSCRIB.LCK") {
      continue;
    }
    files[name] = kscrib::testing::ReadAll(f.path().string());
  }
  return files;
}

// The data files and notes of a database (an empty journal is nothing).
Files Records(const Files& files) {
  Files records;
  for (const auto& [name, bytes] : files) {
    if (name.find(".DAT") != std::string::npos || name.find(".KSN") != std::string::npos) {
      records[name] = bytes;
    }
  }
  return records;
}

int Kscrutil(std::vector<std::string> args, platform::FileSystem& fs, std::string* report = nullptr) {
  std::ostringstream out, err;
  const int rc = kscrutil::Run(args, fs, out, err);
  if (report != nullptr) *report = out.str() + err.str();
  return rc;
}

TEST(ImportSwitch, AStopAtAnyRenameLeavesTheWholeOldOrTheWholeNewDatabase) {
  kscrib::testing::TempDir tmp;
  kscrib::testing::NoSyncFileSystem host;
  const std::string db = tmp / "db", pristine = tmp / "pristine";
  // The old database has notes the new one lacks; the new one has more persons.
  ASSERT_EQ(Kscrutil({"import", Sample("kennedy.ged"), pristine}, host), 0);
  const Files old = DatabaseIn(pristine);
  fs::copy(pristine, db, fs::copy_options::recursive);
  ASSERT_EQ(Kscrutil({"import", Sample("bronte.ged"), db, "--replace"}, host), 0);
  const Files replaced = DatabaseIn(db);
  ASSERT_NE(old, replaced);

  int stops = 0, finished = 0;
  const char* const readers[] = {"verify", "recover", "import", "check", "export"};
  for (int stopAt = 1;; ++stopAt) {
    SCOPED_TRACE("stopped at step " + std::to_string(stopAt));
    fs::remove_all(db);
    fs::copy(pristine, db, fs::copy_options::recursive);
    StoppingFileSystem stopping;
    stopping.stopAt = stopAt;
    try {
      Kscrutil({"import", Sample("bronte.ged"), db, "--replace"}, stopping);
      break;  // no step left to stop at
    } catch (const Stopped&) {
      ++stops;
    }
    const bool switching = fs::exists(db + "/" + kscrib::kSwitchFile);
    const std::string reader = readers[stopAt % 5];
    std::string report;
    const int rc =
        reader == "import"   ? Kscrutil({"import", Sample("bronte.ged"), db, "--replace"}, host, &report)
        : reader == "export" ? Kscrutil({"export", db, tmp / "out.ged"}, host, &report)
                             : Kscrutil({reader, db}, host, &report);
    EXPECT_EQ(rc, 0) << reader << ": " << report;
    EXPECT_FALSE(fs::exists(db + "/" + kscrib::kSwitchFile));
    Files now = DatabaseIn(db);
    // Recover builds the indexes anew: its records and notes are compared.
    const auto same = [&](const Files& expected) {
      if (reader != "recover") return now == expected;
      return Records(now) == Records(expected);
    };
    if (reader == "import" || switching) {
      // A switch under way is finished; another import ends with its own.
      EXPECT_TRUE(same(replaced)) << reader;
      finished += switching;
    } else {
      EXPECT_TRUE(same(old) || same(replaced)) << reader;
    }
    if (reader == "verify") {
      EXPECT_EQ(Kscrutil({"verify", db}, host, &report), 0) << report;
    }
  }
  EXPECT_GT(stops, 20);
  EXPECT_GT(finished, 10);
}

// The database's files by their names in upper case; a name there twice in two spellings
// fails the test.
Files ByUpperName(const Files& files) {
  Files upper;
  for (const auto& [name, bytes] : files) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(upper.emplace(key, bytes).second) << "twin of " << name;
  }
  return upper;
}

// An old database whose files, notes and notes folder are spelled in lower case (as copied
// from a DOS disk): the switch replaces and erases them under their own spelling, no twin.
TEST(ImportSwitch, OldFilesInAnotherCaseAreReplacedAndErasedNotDoubled) {
  kscrib::testing::TempDir tmp;
  kscrib::testing::NoSyncFileSystem host;
  const std::string db = tmp / "db", fresh = tmp / "fresh";
  ASSERT_EQ(Kscrutil({"import", Sample("kennedy.ged"), db}, host), 0);
  std::vector<fs::path> names;
  for (const auto& f : fs::recursive_directory_iterator(db)) names.push_back(f.path());
  std::sort(names.rbegin(), names.rend());  // a folder's files before the folder
  for (const fs::path& p : names) {
    std::string leaf = p.filename().string();
    for (char& c : leaf) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    fs::rename(p, p.parent_path() / leaf);
  }
  ASSERT_TRUE(fs::exists(db + "/history"));
  ASSERT_EQ(Kscrutil({"import", Sample("bronte.ged"), db, "--replace"}, host), 0);
  ASSERT_EQ(Kscrutil({"import", Sample("bronte.ged"), fresh}, host), 0);
  EXPECT_EQ(Records(ByUpperName(DatabaseIn(db))), Records(ByUpperName(DatabaseIn(fresh))));
  EXPECT_FALSE(fs::exists(db + "/HISTORY"));  // the old folder kept its spelling
}

// A record cut short or damaged is no switch: the old files stay.
TEST(ImportSwitch, ARecordCutShortIsNoSwitch) {
  kscrib::DatabaseSwitch s;
  s.from = "GEDCOM-IMPORT.TMP/";
  s.saved = "SAVED-20261222-1000/";
  s.moves = {"PERSONS.DAT", "HISTORY/K3.KSN"};
  s.erasures = {"KSCRIB.JNL"};
  const std::string bytes = s.Encode();
  kscrib::DatabaseSwitch back;
  ASSERT_TRUE(kscrib::DatabaseSwitch::Decode(bytes, &back));
  EXPECT_EQ(back.moves, s.moves);
  EXPECT_EQ(back.erasures, s.erasures);
  EXPECT_EQ(back.saved, s.saved);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_FALSE(kscrib::DatabaseSwitch::Decode(bytes.substr(0, cut), &back)) << cut;
  }
  std::string bad = bytes;
  bad[bytes.find("PERSONS")] = 'Q';
  EXPECT_FALSE(kscrib::DatabaseSwitch::Decode(bad, &back));
  kscrib::DatabaseSwitch escaping = s;
  escaping.moves = {"../../etc/passwd"};
  EXPECT_FALSE(kscrib::DatabaseSwitch::Decode(escaping.Encode(), &back));
}

}  // namespace
}  // namespace kscrutil
