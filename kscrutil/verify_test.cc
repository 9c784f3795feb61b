#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "kscrib/events/event_records.h"
#include "kscrib/events/event_store.h"
#include "kscrib/family/marriage_record.h"
#include "kscrib/family/parent_record.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/directory_lock.h"
#include "kscrib/storage/test_dir.h"
#include "kscrib/text/names.h"
#include "kscrib/textlines/text_line.h"
#include "kscrutil/kscrutil.h"
#include "platform/headless/headless.h"

namespace kscrutil {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class VerifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kscrib::Storage storage(files_);
    platform::headless::VirtualClock clock;
    kscrib::Catalogue catalogue(storage, clock);
    // A new database with one person, indexed by name.
    std::string dir = tmp_.dir();
    ASSERT_TRUE(std::filesystem::create_directory(tmp_ / "HISTORY"));
    kscrib::SilentDialogue dialogue;
    catalogue.OpenDatabase(dir, dialogue);
    kscrib::PersonRecord smith = kscrib::PersonRecord::NewPerson();
    smith.name = kscrib::ComposeName("Smith", "Ann");
    catalogue.data(kscrib::kPersons).Add(smith.Encode().data());
    catalogue.index(kscrib::kPersonIxn).AddKey(1, kscrib::NameKey(smith.name));
    catalogue.CloseAll();
    catalogue.EraseSearchFile();
  }

  int Run() {
    out_.str("");
    return Verify(tmp_.dir(), files_, out_, err_);
  }

  kscrib::testing::TempDir tmp_;
  platform::PosixFileSystem files_;
  std::ostringstream out_, err_;
};

TEST_F(VerifyTest, ASoundDatabaseHasNoFaults) {
  EXPECT_EQ(Run(), 0) << out_.str();
  EXPECT_NE(out_.str().find("No faults found."), std::string::npos);
}

TEST_F(VerifyTest, DamagedAndMissingFilesAreReportedAndLeftAsTheyWere) {
  const std::string persons = tmp_ / "PERSONS.DAT";
  std::string bytes = ReadAll(persons);
  bytes[0] = 99;  // a free-list head beyond the file
  std::ofstream(persons, std::ios::binary) << bytes;
  std::filesystem::remove(tmp_ / "WILLS.DAT");
  EXPECT_EQ(Run(), 1);
  EXPECT_NE(out_.str().find("PERSONS.DAT: damaged"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("WILLS.DAT: missing"), std::string::npos);
  EXPECT_NE(out_.str().find("Person.IXN: ok"), std::string::npos);
  EXPECT_EQ(ReadAll(persons), bytes);
}

TEST_F(VerifyTest, ANameThatIsNoDirectoryIsRefused) {
  EXPECT_EQ(Verify(tmp_ / "nothing", files_, out_, err_), 1);
  EXPECT_NE(err_.str().find("is not a directory"), std::string::npos);
}

// The indexes against the records: a key missing, a key of a record not in use, and a key
// whose record gives another key are each named with the file, key and record.
TEST_F(VerifyTest, IndexesAreCrossCheckedAgainstTheRecords) {
  {
    kscrib::Storage storage(files_);
    kscrib::IndexFile names(storage), spouses(storage);
    names.Open(tmp_ / "Person.IXN", 15, true);
    spouses.Open(tmp_ / "Spouse.IX#", 2, true);
    int data = 1;
    ASSERT_TRUE(names.DeleteKey(data, kscrib::NameKey(kscrib::ComposeName("Smith", "Ann"))));
    names.AddKey(1, "WRONGKEY");        // person 1 does not give this key
    spouses.AddKey(7, kscrib::PersonKey(1));  // person 7 is not in use
    names.Close();
    spouses.Close();
  }
  EXPECT_EQ(Run(), 1);
  const std::string report = out_.str();
  EXPECT_NE(report.find("Person.IXN: key \""), std::string::npos) << report;
  EXPECT_NE(report.find("of person 1 is missing"), std::string::npos) << report;
  EXPECT_NE(report.find("Person.IXN: key \"WRONGKEY\" names person 1, whose record does not give "
                        "this key"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Spouse.IX#: key \"\\x00\\x01\" names person 7, which is not in use"),
            std::string::npos)
      << report;
}

// A parent record gives its child keys too (here with the byte 0 of an older database for
// a record without a child number) and its Parent.IX# key; a key of a record that is not a
// parent record is named.
TEST_F(VerifyTest, ParentRecordsGiveChildKeys) {
  {
    // Persons 2 to 5, the father among them.
    kscrib::Storage storage(files_);
    platform::headless::VirtualClock clock;
    kscrib::Catalogue catalogue(storage, clock);
    kscrib::SilentDialogue dialogue;
    catalogue.OpenDatabase(tmp_.dir(), dialogue);
    for (int i = 2; i <= 5; ++i) {
      kscrib::PersonRecord p = kscrib::PersonRecord::NewPerson();
      p.name = kscrib::ComposeName("Smith", "P" + std::to_string(i));
      const int n = catalogue.data(kscrib::kPersons).Add(p.Encode().data());
      catalogue.index(kscrib::kPersonIxn).AddKey(n, kscrib::NameKey(p.name));
    }
    // Person 1, the child of the parent record below, has the bit that tells of it.
    kscrib::PersonRecord::Bytes b{};
    catalogue.data(kscrib::kPersons).Get(1, b.data());
    kscrib::PersonRecord child = kscrib::PersonRecord::Decode(b.data());
    child.flags |= kscrib::person_flag::kParentRecords;
    catalogue.data(kscrib::kPersons).Put(1, child.Encode().data());
    catalogue.CloseAll();
    catalogue.EraseSearchFile();
  }
  const auto withFiles = [&](const std::function<void(kscrib::DataFile&, kscrib::IndexFile&,
                                                      kscrib::IndexFile&)>& change) {
    kscrib::Storage storage(files_);
    kscrib::DataFile christenings(storage);
    kscrib::IndexFile parents(storage), children(storage);
    christenings.Open(tmp_ / "CHRISTEN.DAT", kscrib::kParentRecordSize);
    parents.Open(tmp_ / "Parent.IX#", 2, true);
    children.Open(tmp_ / "Person.IXC", 5, true);
    change(christenings, parents, children);
    christenings.Close();
    parents.Close();
    children.Close();
  };
  withFiles([](kscrib::DataFile& christenings, kscrib::IndexFile& parents,
               kscrib::IndexFile& children) {
    kscrib::ParentRecord r;
    r.father = 5;
    r.child = 1;
    const int n = christenings.Add(r.Encode().data());
    parents.AddKey(n, kscrib::PersonKey(1));
    children.AddKey(1, kscrib::ChildKey(5, 0, 0));
  });
  EXPECT_EQ(Run(), 0) << out_.str();

  withFiles([](kscrib::DataFile&, kscrib::IndexFile& parents, kscrib::IndexFile&) {
    parents.AddKey(9, kscrib::PersonKey(1));
  });
  EXPECT_EQ(Run(), 1);
  EXPECT_NE(out_.str().find("Parent.IX#: key \"\\x00\\x01\" names record 9, which is not in use"),
            std::string::npos)
      << out_.str();
}

// The cemeteries, the burials' Death.IX# entries and the event text dates are the event
// records' own: a sound set passes, a missing entry is a fault.
TEST_F(VerifyTest, EventRecordsOwnTheirKeysAndTextDates) {
  const auto open = [&](auto body) {
    kscrib::Storage storage(files_);
    kscrib::DataFile deaths(storage), counties(storage), wills(storage);
    kscrib::IndexFile names(storage), burials(storage);
    deaths.Open(tmp_ / "DEATHS.DAT", kscrib::kDeathsRecordSize);
    counties.Open(tmp_ / "COUNTY.DAT", kscrib::kCountyPoolRecordLength);
    wills.Open(tmp_ / "WILLS.DAT", kscrib::kWillRecordSize);
    names.Open(tmp_ / "Person.IXN", 15, true);
    burials.Open(tmp_ / "Death.IX#", 2, true);
    body(deaths, counties, wills, names, burials);
    for (kscrib::DataFile* f : {&deaths, &counties, &wills}) f->Close();
    names.Close();
    burials.Close();
  };
  open([](kscrib::DataFile& deaths, kscrib::DataFile& counties, kscrib::DataFile& wills,
          kscrib::IndexFile& names, kscrib::IndexFile& burials) {
    std::array<uint8_t, kscrib::kDeathsRecordSize> b{};
    kscrib::CemeteryRecord cemetery;
    cemetery.name = "Oak Hill";
    cemetery.Encode(b.data());
    const int c = deaths.Add(b.data());
    names.AddKey(c, kscrib::CemeteryKey(cemetery.name));
    kscrib::BurialRecord burial;
    burial.cemetery = static_cast<int16_t>(c);
    burial.person = 1;
    burial.Encode(b.data());
    burials.AddKey(deaths.Add(b.data()), kscrib::CemeteryIndexKey(c));
    // A will whose date is a text date in COUNTY.DAT (never indexed).
    std::array<uint8_t, kscrib::kCountyPoolRecordLength> text{};
    text[2] = 11;
    const int t = counties.Add(text.data());
    kscrib::WillRecord will;
    will.person = 1;
    will.date = kscrib::StoredDate::TextDate(static_cast<uint16_t>(t));
    std::array<uint8_t, kscrib::kWillRecordSize> w{};
    will.Encode(w.data());
    wills.Add(w.data());
  });
  EXPECT_EQ(Run(), 0) << out_.str();
  open([](kscrib::DataFile&, kscrib::DataFile&, kscrib::DataFile&, kscrib::IndexFile&,
          kscrib::IndexFile& burials) {
    int burial = 2;
    burials.DeleteKey(burial, kscrib::CemeteryIndexKey(1));
  });
  EXPECT_EQ(Run(), 1);
  EXPECT_NE(out_.str().find("Death.IX#: key \"\\x00\\x01\" of burial 2 is missing"),
            std::string::npos)
      << out_.str();
}

// A copy on read-only media is checked without a write.
TEST_F(VerifyTest, ReadOnlyFilesAreChecked) {
  for (const auto& entry : std::filesystem::directory_iterator(tmp_.dir())) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  }
  platform::headless::FaultFileSystem noWrites(files_);
  noWrites.FailWrite(1, 150, /*sticky=*/true);
  EXPECT_EQ(Verify(tmp_.dir(), noWrites, out_, err_), 0) << out_.str();
  EXPECT_EQ(noWrites.writes, 0);
}

}  // namespace
}  // namespace kscrutil

namespace kscrutil {
namespace {

// While KSCRIB has the database open in the middle of a form, verify names the process from
// the lock and checks the files as the last commit left them: the half-written person is
// not a fault.
TEST_F(VerifyTest, AnOpenDatabaseIsCheckedAsItsLastCommitLeftIt) {
  kscrib::DirectoryLock lock(files_);
  ASSERT_EQ(lock.Take(tmp_.dir()), kscrib::DirectoryLock::Outcome::kTaken);
  kscrib::Storage storage(files_);
  platform::headless::VirtualClock clock;
  kscrib::Catalogue catalogue(storage, clock);
  kscrib::SilentDialogue dialogue;
  catalogue.OpenDatabase(tmp_.dir(), dialogue);
  kscrib::PersonRecord jones = kscrib::PersonRecord::NewPerson();
  jones.name = kscrib::ComposeName("Jones", "Bo");
  catalogue.data(kscrib::kPersons).Add(jones.Encode().data());  // not indexed yet
  storage.WriteBackPool();
  catalogue.data(kscrib::kPersons).CommitHeader(false);
  EXPECT_EQ(Run(), 0) << out_.str();
  EXPECT_NE(out_.str().find("open in KSCRIB or a kscrutil command (process " +
                            std::to_string(::getpid()) + ")"),
            std::string::npos)
      << out_.str();
  EXPECT_EQ(out_.str().find("a run that was stopped"), std::string::npos) << out_.str();
  catalogue.CloseAll(false);
  lock.Release();
  // Once the run is gone, the journal is a stopped run's, and the files are still checked as
  // the commit left them.
  EXPECT_EQ(Run(), 0) << out_.str();
  EXPECT_NE(out_.str().find("a run that was stopped"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace kscrutil

namespace kscrutil {
namespace {

// Each damage recover mends is named by verify; after recover, verify finds nothing.
TEST_F(VerifyTest, WhateverRecoverMendsVerifyNames) {
  const std::string dir = tmp_.dir();
  const auto withCatalogue = [&](const std::function<void(kscrib::Catalogue&)>& damage) {
    kscrib::Storage storage(files_);
    platform::headless::VirtualClock clock;
    kscrib::Catalogue catalogue(storage, clock);
    kscrib::SilentDialogue dialogue;
    catalogue.OpenDatabase(dir, dialogue);
    damage(catalogue);
    catalogue.CloseAll();
    catalogue.EraseSearchFile();
  };
  const auto person = [](kscrib::Catalogue& c, const std::function<void(kscrib::PersonRecord&)>& f) {
    kscrib::PersonRecord::Bytes b{};
    c.data(kscrib::kPersons).Get(1, b.data());
    kscrib::PersonRecord r = kscrib::PersonRecord::Decode(b.data());
    f(r);
    c.data(kscrib::kPersons).Put(1, r.Encode().data());
  };
  struct Case {
    const char* what;
    std::function<void(kscrib::Catalogue&)> damage;
    const char* named;
  };
  const Case cases[] = {
      {"a marriage freed while Marry.IXN still names it",
       [](kscrib::Catalogue& c) {
         kscrib::MarriageRecord m;
         m.husband = 1;
         m.wife = 1;
         std::array<uint8_t, kscrib::kMarriageRecordSize> b{};
         m.Encode(b.data());
         const int n = c.data(kscrib::kMarry).Add(b.data());
         c.index(kscrib::kMarryIxn).AddKey(n, kscrib::MarriageKey(1, 1, m.date));
         c.data(kscrib::kMarry).Delete(n);
       },
       "Marry.IXN: key"},
      {"a text-line reference past the end of its pool",
       [&](kscrib::Catalogue& c) { person(c, [](kscrib::PersonRecord& r) { r.note = 900; }); },
       "note line 900 names no record in use"},
      {"an event record that names no person back",
       [&](kscrib::Catalogue& c) {
         kscrib::ChristeningRecord x;
         x.person = 77;
         std::array<uint8_t, kscrib::kChristeningRecordSize> b{};
         x.Encode(b.data());
         const int n = c.data(kscrib::kChristen).Add(b.data());
         person(c, [&](kscrib::PersonRecord& r) { r.christening = static_cast<int16_t>(n); });
       },
       "person 77 is no person in use"},
      {"the has-parent-records bit without a parent record",
       [&](kscrib::Catalogue& c) {
         person(c, [](kscrib::PersonRecord& r) { r.flags |= kscrib::person_flag::kParentRecords; });
       },
       "has-parent-records bit cleared"},
      {"the has-notes bit without a note file",
       [&](kscrib::Catalogue& c) {
         person(c, [](kscrib::PersonRecord& r) { r.flags |= kscrib::person_flag::kHistoryNote; });
       },
       "has-notes bit cleared"},
  };
  const std::string sound = ReadAll(tmp_ / "PERSONS.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    withCatalogue(c.damage);
    EXPECT_EQ(Run(), 1) << out_.str();
    EXPECT_NE(out_.str().find(c.named), std::string::npos) << out_.str();
    std::ostringstream out, err;
    platform::headless::VirtualClock clock;
    EXPECT_EQ(Recover(dir, files_, clock, out, err), 0) << out.str() << err.str();
    EXPECT_EQ(Run(), 0) << out_.str();
  }
}

}  // namespace
}  // namespace kscrutil
