// kscrutil recover over a real database holding a family, events of every kind, lines,
// counties, text dates and two removed persons: each damage comes back, verifies, and keeps
// every record that was in use; the indexes come back with exactly the keys the program's
// own upkeep gave them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "kscrib/family/index_check.h"
#include "kscrib/storage/directory_lock.h"
#include "kscrutil/database_test_support.h"
#include "platform/dos_error.h"

namespace kscrutil {
namespace {

using namespace kscrib;
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
void PutWordAt(const std::string& path, size_t at, int value) {
  std::string bytes = ReadAll(path);
  ASSERT_GE(bytes.size(), at + 2);
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  WriteAll(path, bytes);
}
int WordAt(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                              (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

using Records = std::map<std::pair<std::string, int>, std::string>;
using IndexItems = std::map<std::string, std::multiset<std::pair<std::string, int>>>;

// The records in use, by the status word, and the LDS.DAT records a person in use names.
Records InUseRecords(const std::string& dir) {
  Records records;
  std::set<int> ordinances;
  const std::string persons = ReadAll(dir + "PERSONS.DAT");
  for (size_t at = kPersonRecordSize; at + kPersonRecordSize <= persons.size();
       at += kPersonRecordSize) {
    if (WordAt(persons, at) == 0) ordinances.insert(WordAt(persons, at + 104));
  }
  for (const DataFileSpec& spec : kDataFiles) {
    const std::string bytes = ReadAll(dir + spec.name);
    const size_t len = static_cast<size_t>(spec.recLen);
    for (size_t n = 1; (n + 1) * len <= bytes.size(); ++n) {
      const bool inUse = std::string(spec.name) == "LDS.DAT" ? ordinances.count(int(n)) > 0
                                                             : WordAt(bytes, n * len) == 0;
      if (inUse) records[{spec.name, int(n)}] = bytes.substr(n * len, len);
    }
  }
  return records;
}

IndexItems ItemsOfIndexes(platform::FileSystem& files, const std::string& dir) {
  IndexItems items;
  Storage storage(files);
  storage.SetReadOnly(true);
  for (const IndexFileSpec& spec : kIndexFiles) {
    IndexFile index(storage);
    index.Open(dir + spec.name, spec.keyLen, spec.duplicates, platform::Access::kRead);
    EXPECT_TRUE(storage.StorageOk()) << spec.name;
    std::string key;
    int data = 0;
    for (int i = 0; i < 10000 && index.Next(data, key); ++i) items[spec.name].insert({key, data});
  }
  return items;
}

class RecoverTest : public testing::DatabaseTest {
 protected:
  // The database of events_verify_test with a parent record, an occupation line, and two
  // persons added and removed, so that PERSONS.DAT has a free list of two.
  void SetUp() override {
    p_ = AddPerson("Doe", "John", kSexMale);
    s_ = AddPerson("Roe", "Mary", kSexFemale, 0, 0, p_);
    q_ = AddPerson("Fox", "Rick", kSexMale);
    Update(p_, [&](PersonRecord& r) {
      r.spouse = static_cast<int16_t>(s_);
      r.occupation = Line(kLinePool, "farmer");
      r.birthState = "PA";
      r.birthCounty = Line(kCountyPool, "Bucks");
      persons_.SetLocationBit(LocationKey(r.birthState, r.birthCounty), p_, location_bit::kBirth);
    });
    c1_ = AddPerson("Doe", "Carl", kSexMale, p_, s_);
    AddPerson("Doe", "Cora", kSexFemale, p_, s_);
    MarriageRecord m;
    m.husband = static_cast<int16_t>(p_);
    m.wife = static_cast<int16_t>(s_);
    m.date = EncodeDate(1820, 6, 1, DateQualifier::kExact);
    m.state = "PA";
    marriage_ = marriages_.AddMarriage(m);
    ASSERT_NE(marriage_, 0);
    ParentRecord foster;
    foster.father = static_cast<int16_t>(q_);
    ASSERT_NE(parents_.AddParentRecord(c1_, foster), 0);
    Update(c1_, [](PersonRecord& r) { r.flags |= person_flag::kParentRecords; });
    Update(p_, [&](PersonRecord& r) { StoreEvents(p_, Line(kCountyPool, "Kent"), r); });
    PersonRecord pr;
    persons_.Read(p_, pr);
    BurialRecord burial;
    ASSERT_TRUE(events_.ReadBurial(pr.burial, p_, burial));
    Update(q_, [&](PersonRecord& r) { r.burial = Bury(q_, burial.cemetery); });
    const int gone[] = {AddPerson("Gone", "One", kSexMale), AddPerson("Gone", "Two", kSexMale)};
    for (int n : gone) ASSERT_TRUE(removal_.RemovePerson(n));
    ExpectClean("the database made");
    catalogue_.CloseAll();
    catalogue_.EraseSearchFile();
    indexes_ = ItemsOfIndexes(files_, tmp_.dir());
  }

  int Recover() {
    out_.str("");
    err_.str("");
    return kscrutil::Recover(tmp_.dir(), files_, clock_, out_, err_);
  }
  std::string Path(const std::string& name) const { return tmp_ / name; }
  std::string SavedFolder() const {
    for (const auto& e : fs::directory_iterator(tmp_ / "")) {
      if (e.path().filename().string().rfind("SAVED-", 0) == 0) return e.path().string() + "/";
    }
    return {};
  }

  int p_ = 0, s_ = 0, q_ = 0, c1_ = 0, marriage_ = 0;
  IndexItems indexes_;
  std::ostringstream out_, err_;
};

TEST_F(RecoverTest, EachDamageComesBackWithEveryRecordKept) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* logged;                        // a line of the change list
    bool sameIndexes;                          // every index as the program's upkeep left it
    std::pair<std::string, int> changed = {};  // the one record whose reference is dropped
  };
  const std::string persons = Path("PERSONS.DAT");
  const auto birthDate = [&](const StoredDate& date) {
    std::string bytes = ReadAll(persons);
    date.Encode(reinterpret_cast<uint8_t*>(bytes.data() + size_t(s_) * kPersonRecordSize + 64));
    WriteAll(persons, bytes);
  };
  const Case cases[] = {
      {"an index file deleted", [&] { fs::remove(Path("Person.IXN")); },
       "Person.IXN: rebuilt with 6 key(s); it was missing", true},
      {"an index page zeroed",
       [&] {
         std::string bytes = ReadAll(Path("Location.IX#"));
         const size_t page = bytes.size() / 2;  // a page past the header
         std::fill(bytes.begin() + static_cast<long>(page), bytes.end(), '\0');
         WriteAll(Path("Location.IX#"), bytes);
       },
       "Location.IX#: rebuilt with", true},
      {"a free list that loops",
       [&] {
         const std::string bytes = ReadAll(persons);
         const int head = WordAt(bytes, 0);
         const int second = WordAt(bytes, static_cast<size_t>(head) * kPersonRecordSize);
         PutWordAt(persons, static_cast<size_t>(second) * kPersonRecordSize, head);
       },
       "PERSONS.DAT: header: free list loops", true},
      {"a data file cut inside its last record",
       [&] { fs::resize_file(persons, fs::file_size(persons) - kPersonRecordSize + 50); },
       "PERSONS.DAT: cut inside record 7; made whole with 62 zero byte(s)", true},
      {"a header count wrong", [&] { PutWordAt(persons, 2, 7); },
       "PERSONS.DAT: header: free list holds 2 records, header says 7", true},
      {"a person whose marriage record was deleted",
       [&] {
         Storage storage(files_);
         DataFile marry(storage);
         marry.Open(Path("MARRY.DAT"), kMarriageRecordSize);
         marry.Delete(marriage_);
         marry.Close();
       },
       "Marry.IXN: key", false},
      {"a marriage naming a person not in use",
       [&] { PutWordAt(Path("MARRY.DAT"), size_t(marriage_) * kMarriageRecordSize + 4, 99); },
       ": record 1: joins no two persons in use; kept without keys", false,
       {"MARRY.DAT", marriage_}},
      {"a line reference past the end of PNOTES.DAT",
       [&] { PutWordAt(persons, static_cast<size_t>(c1_) * kPersonRecordSize + 98, 999); },
       ": note line 999 names no record in use; the reference is dropped",
       true,
       {"PERSONS.DAT", c1_}},
      {"a text date past the end of COUNTY.DAT", [&] { birthDate(StoredDate::TextDate(900)); },
       ": birth date: text date 900 names no text date of COUNTY.DAT; the date is emptied", true,
       {"PERSONS.DAT", s_}},
      // Record 1 of COUNTY.DAT is the county line "Bucks": it keeps its key and its references.
      {"a text date naming a county line", [&] { birthDate(StoredDate::TextDate(1)); },
       ": birth date: text date 1 names no text date of COUNTY.DAT; the date is emptied", true,
       {"PERSONS.DAT", s_}},
  };
  std::map<std::string, std::string> intact;
  for (const DataFileSpec& s : kDataFiles) intact[s.name] = ReadAll(Path(s.name));
  for (const IndexFileSpec& s : kIndexFiles) intact[s.name] = ReadAll(Path(s.name));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, bytes] : intact) WriteAll(Path(name), bytes);
    fs::remove_all(SavedFolder());
    c.damage();
    const Records before = InUseRecords(tmp_.dir());
    const std::string damagedPersons = ReadAll(persons);

    ASSERT_EQ(Recover(), 0) << out_.str() << err_.str();
    EXPECT_NE(out_.str().find(c.logged), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("No faults found."), std::string::npos);
    EXPECT_EQ(ReadAll(Path("RECOVER.LOG")), out_.str());
    // The files as they were, before any change.
    ASSERT_NE(SavedFolder(), "");
    EXPECT_EQ(ReadAll(SavedFolder() + "PERSONS.DAT"), damagedPersons);

    const Records after = InUseRecords(tmp_.dir());
    for (const auto& [at, bytes] : before) {
      SCOPED_TRACE(at.first + " record " + std::to_string(at.second));
      ASSERT_TRUE(after.count(at));
      if (at != c.changed) {
        EXPECT_EQ(after.at(at), bytes);
      }
    }
    EXPECT_EQ(after.size(), before.size());
    if (c.sameIndexes) {
      EXPECT_EQ(ItemsOfIndexes(files_, tmp_.dir()), indexes_);
    }
  }
  // The reference dropped is the note alone.
  PersonRecord::Bytes b{};
  std::ifstream in(persons, std::ios::binary);
  in.seekg(c1_ * kPersonRecordSize);
  in.read(reinterpret_cast<char*>(b.data()), kPersonRecordSize);
  EXPECT_EQ(PersonRecord::Decode(b.data()).note, 0);
}

// A sound database is left as it was: no data file changes and the rebuilt indexes hold the
// same keys.
TEST_F(RecoverTest, ASoundDatabaseIsLeftAsItWas) {
  std::map<std::string, std::string> data;
  for (const DataFileSpec& s : kDataFiles) data[s.name] = ReadAll(Path(s.name));
  ASSERT_EQ(Recover(), 0) << out_.str();
  for (const auto& [name, bytes] : data) EXPECT_EQ(ReadAll(Path(name)), bytes) << name;
  EXPECT_EQ(ItemsOfIndexes(files_, tmp_.dir()), indexes_);
  EXPECT_EQ(out_.str().find("dropped"), std::string::npos) << out_.str();
  EXPECT_EQ(out_.str().find("rebuilt"), std::string::npos) << out_.str();
}

// The database that gets the earlier-version screen for missing files: the first five data
// files alone. Recover makes the rest; what named records of the missing files is dropped,
// and KSCRIB's opening finds every file.
TEST_F(RecoverTest, MissingLaterFilesAndIndexesAreMade) {
  for (int i = kMigrate; i < kDataFileCount; ++i) fs::remove(Path(kDataFiles[i].name));
  for (const IndexFileSpec& s : kIndexFiles) fs::remove(Path(s.name));
  ASSERT_EQ(Recover(), 0) << out_.str();
  for (const char* line : {"MIGRATE.DAT: missing; made empty", "MACROS.DAT: missing; made empty",
                           "immigration 1 names no record in use", "burial"}) {
    EXPECT_NE(out_.str().find(line), std::string::npos) << line << "\n" << out_.str();
  }
  Storage storage(files_);
  Catalogue catalogue(storage, clock_);
  kscrib::SilentDialogue dialogue;  // a question asked would make new files
  ASSERT_NO_THROW(catalogue.OpenDatabase(tmp_.dir(), dialogue));
  EXPECT_EQ(catalogue.data(kPersons).UsedRecords(), 5);
  catalogue.CloseAll();
  catalogue.EraseSearchFile();
}

// A run stopped between two commits: its journal is kept with the saved files and undone
// before the repair, as KSCRIB's next opening would.
TEST_F(RecoverTest, TheJournalOfAStoppedRunIsSavedAndUndone) {
  const Records intact = InUseRecords(tmp_.dir());
  {
    Storage storage(files_);
    Catalogue catalogue(storage, clock_);
    kscrib::SilentDialogue dialogue;
    catalogue.OpenDatabase(tmp_.dir(), dialogue);
    PersonRecord r = PersonRecord::NewPerson();
    r.name = ComposeName("Half", "Typed");
    catalogue.data(kPersons).Put(p_, r.Encode().data());  // the commit never comes
  }
  ASSERT_GT(fs::file_size(Path(kJournalFile)), 0u);
  ASSERT_EQ(Recover(), 0) << out_.str();
  EXPECT_NE(out_.str().find("KSCRIB.JNL: 1 record(s) of a stopped run put back"),
            std::string::npos)
      << out_.str();
  EXPECT_GT(fs::file_size(SavedFolder() + kJournalFile), 0u);
  EXPECT_EQ(InUseRecords(tmp_.dir()), intact);
  EXPECT_EQ(ItemsOfIndexes(files_, tmp_.dir()), indexes_);
}

// Bytes changed at random over every file: each run ends with a database that verifies, and
// every record in use after the damage is still in use, changed only where a reference was
// dropped (a line of the list names it).
TEST_F(RecoverTest, RandomDamageComesBackSound) {
  std::map<std::string, std::string> intact;
  for (const DataFileSpec& s : kDataFiles) intact[s.name] = ReadAll(Path(s.name));
  for (const IndexFileSpec& s : kIndexFiles) intact[s.name] = ReadAll(Path(s.name));
  std::vector<std::string> names;
  for (const auto& [name, bytes] : intact) names.push_back(name);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (const auto& [name, bytes] : intact) WriteAll(Path(name), bytes);
    while (!SavedFolder().empty()) fs::remove_all(SavedFolder());
    for (int i = 0; i < 30; ++i) {
      const std::string path = Path(names[random() % names.size()]);
      std::string bytes = ReadAll(path);
      if (bytes.empty()) continue;
      bytes[random() % bytes.size()] = static_cast<char>(random());
      WriteAll(path, bytes);
    }
    const Records before = InUseRecords(tmp_.dir());
    ASSERT_EQ(Recover(), 0) << out_.str();
    const Records after = InUseRecords(tmp_.dir());
    for (const auto& [at, bytes] : before) {
      SCOPED_TRACE(at.first + " record " + std::to_string(at.second));
      ASSERT_TRUE(after.count(at));
      const std::string named = at.first + ": record " + std::to_string(at.second) + ": ";
      if (after.at(at) != bytes) {
        EXPECT_NE(out_.str().find(named), std::string::npos) << out_.str();
      }
    }
  }
}

// A write that fails anywhere in the run stops it with the reason and a status of 1; a
// second run, on whatever the first left, still brings back every record.
TEST_F(RecoverTest, AFailedWriteAnywhereStopsTheRunAndARerunRecovers) {
  PutWordAt(Path("PERSONS.DAT"), 2, 7);
  const Records before = InUseRecords(tmp_.dir());
  std::map<std::string, std::string> damaged;
  for (const DataFileSpec& s : kDataFiles) damaged[s.name] = ReadAll(Path(s.name));
  for (const IndexFileSpec& s : kIndexFiles) damaged[s.name] = ReadAll(Path(s.name));
  int failed = 0;
  for (int n = 1; n < 1000; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    for (const auto& [name, bytes] : damaged) WriteAll(Path(name), bytes);
    while (!SavedFolder().empty()) fs::remove_all(SavedFolder());
    platform::headless::FaultFileSystem failing(files_);
    failing.FailWrite(n, platform::dos::kDeviceWriteFault, true);
    std::ostringstream out, err;
    const int status = kscrutil::Recover(tmp_.dir(), failing, clock_, out, err);
    if (status == 0) break;  // the run had fewer writes than n
    ++failed;
    ASSERT_EQ(status, 1);
    EXPECT_TRUE(err.str().find("could not be copied") != std::string::npos ||
                out.str().find("Recover stopped by ") != std::string::npos)
        << out.str() << err.str();
    ASSERT_EQ(Recover(), 0) << out_.str();
    EXPECT_EQ(InUseRecords(tmp_.dir()), before);
    EXPECT_EQ(ItemsOfIndexes(files_, tmp_.dir()), indexes_);
  }
  EXPECT_GT(failed, 20);
}

// Nothing is changed when the database is open elsewhere or the copy cannot be made.
TEST_F(RecoverTest, RefusesWithoutTheLockOrTheCopy) {
  std::map<std::string, std::string> data;
  PutWordAt(Path("PERSONS.DAT"), 2, 7);
  for (const DataFileSpec& s : kDataFiles) data[s.name] = ReadAll(Path(s.name));
  {
    DirectoryLock held(files_);
    ASSERT_EQ(held.Take(tmp_.dir()), DirectoryLock::Outcome::kTaken);
    EXPECT_EQ(Recover(), 1);
    EXPECT_NE(err_.str().find("is open in KSCRIB or another kscrutil command"), std::string::npos)
        << err_.str();
  }
  platform::headless::FaultFileSystem failing(files_);
  failing.FailOpen("WILLS.DAT", 5);
  std::ostringstream out, err;
  EXPECT_EQ(kscrutil::Recover(tmp_.dir(), failing, clock_, out, err), 1);
  EXPECT_NE(err.str().find("could not be copied"), std::string::npos) << err.str();
  for (const auto& [name, bytes] : data) EXPECT_EQ(ReadAll(Path(name)), bytes) << name;
  EXPECT_FALSE(fs::exists(Path("RECOVER.LOG")));

  EXPECT_EQ(kscrutil::Run({"recover"}, files_, out, err), 2);
  EXPECT_EQ(kscrutil::Run({"recover", tmp_ / "nothing"}, files_, out, err), 1);
}

// A link at a database file is not written through: recover stops naming the file as a link,
// and the file the link points at keeps its bytes.
TEST_F(RecoverTest, StopsAtALinkNamingItAndLeavesItsTarget) {
  const std::string target = tmp_ / "elsewhere.DAT";
  fs::rename(Path("PERSONS.DAT"), target);
  PutWordAt(target, 2, 7);
  const std::string bytes = ReadAll(target);
  fs::create_symlink(target, Path("PERSONS.DAT"));
  EXPECT_EQ(Recover(), 1);
  EXPECT_NE(out_.str().find("PERSONS.DAT at record 0 (it is a link; kscrutil writes no file "
                            "through a link)"),
            std::string::npos)
      << out_.str();
  EXPECT_EQ(ReadAll(target), bytes);
  EXPECT_TRUE(fs::is_symlink(Path("PERSONS.DAT")));
}

}  // namespace
}  // namespace kscrutil
