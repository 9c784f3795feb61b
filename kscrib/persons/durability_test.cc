// A form as a unit of work on real files: the run is stopped at each write of a form and of
// its commit (every later write fails, as a kill leaves the files), the database is opened
// again, and the files verify with the form whole or absent.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <memory>

#include "kscrib/persons/persons.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/fatal.h"
#include "kscrib/storage/test_dialogue.h"
#include "kscrib/storage/test_dir.h"
#include "kscrib/text/names.h"
#include "platform/dos_error.h"
#include "platform/headless/headless.h"

namespace kscrib {
namespace {

using YesDialogue = ::kscrib::testing::YesDialogue;

// One open database with the person module over it.
struct Open {
  Open(platform::FileSystem& fs, platform::Clock& clock, const std::string& dir)
      : storage(fs), catalogue(storage, clock) {
    YesDialogue yes;
    catalogue.OpenDatabase(dir, yes);
    files = std::make_unique<StoragePersonFiles>(
        catalogue.data(kPersons), catalogue.index(kPersonIxn), catalogue.index(kPersonIxc),
        catalogue.index(kSpouseIx), catalogue.index(kMarryIxn), catalogue.index(kLocationIx));
    persons = std::make_unique<Persons>(files->files(), nullptr);
  }

  // What the person form does between A)dd and F10, then the commit at its end.
  void AddForm(const std::string& surname, const std::string& given, int father, int mother) {
    AddResult added = persons->Add();
    ASSERT_NE(added.number, 0);
    PersonRecord r;
    persons->Read(added.number, r);
    r.name = ComposeName(surname, given);
    r.father = static_cast<int16_t>(father);
    r.mother = static_cast<int16_t>(mother);
    persons->Write(added.number, r);
    persons->Reindex(added.number, IndexedFields{}, r);
    storage.Commit();
  }

  // Every file verifies, and Person.IXN holds exactly one key for each person in use.
  void ExpectSound() {
    for (int id = 0; id < kDataFileCount; ++id) {
      EXPECT_TRUE(catalogue.data(static_cast<DataFileId>(id)).Verify().empty())
          << kDataFiles[static_cast<size_t>(id)].name;
    }
    for (int id = 0; id < kIndexFileCount; ++id) {
      EXPECT_TRUE(catalogue.index(static_cast<IndexFileId>(id)).Verify().empty())
          << kIndexFiles[static_cast<size_t>(id)].name;
    }
    IndexFile& names = catalogue.index(kPersonIxn);
    names.ClearPosition();
    int data = 0, keys = 0;
    std::string key;
    while (names.Next(data, key)) {
      ++keys;
      EXPECT_TRUE(persons->IsPerson(data)) << data;
    }
    EXPECT_EQ(keys, persons->UsedPersons());
  }

  Storage storage;
  Catalogue catalogue;
  std::unique_ptr<StoragePersonFiles> files;
  std::unique_ptr<Persons> persons;
};

struct DurabilityTest : ::testing::Test {
  testing::TempDir tmp;
  testing::NoSyncFileSystem host;
  platform::headless::VirtualClock clock;
  DurabilityTest() { clock.Set(2026, 12, 23, 10, 0); }

  // A database with a family of three, committed.
  void MakeFamily() {
    Open db(host, clock, tmp.dir());
    db.AddForm("Berg", "Jan", 0, 0);
    db.AddForm("Smith", "Ann", 0, 0);
    db.AddForm("Berg", "Piet", 1, 2);
    db.catalogue.CloseAll();
  }
};

TEST_F(DurabilityTest, AFormStoppedAtAnyWriteIsWholeOrAbsentAfterReopening) {
  bool completed = false;
  int stops = 0;
  // Enough persons for page splits in the name index, so the form rewrites several pages.
  for (int n = 1; !completed && n < 400; ++n) {
    testing::TempDir dir;
    {
      Open db(host, clock, dir.dir());
      for (int i = 0; i < 40; ++i) db.AddForm("Person" + std::to_string(i), "Given", 0, 0);
      db.catalogue.CloseAll();
    }
    platform::headless::FaultFileSystem faults(host);
    {
      Open db(faults, clock, dir.dir());
      faults.FailWrite(n, platform::dos::kDiskWriteError, /*sticky=*/true);
      try {
        db.AddForm("Added", "Last", 3, 4);
        completed = true;
      } catch (const FatalIoError&) {
        ++stops;
      }
      // The process ends here without closing anything, as a kill would end it.
    }
    Open again(host, clock, dir.dir());
    again.ExpectSound();
    const int used = again.persons->UsedPersons();
    ASSERT_TRUE(used == 40 || used == 41) << "stopped at write " << n;
    if (completed) {
      ASSERT_EQ(used, 41);
    }
    again.catalogue.CloseAll();
  }
  EXPECT_TRUE(completed);
  EXPECT_GT(stops, 5);  // the form and its commit write several times
}

TEST_F(DurabilityTest, AfterACommitTheFilesAreCompleteWithoutAClose) {
  MakeFamily();
  {
    Open db(host, clock, tmp.dir());
    db.AddForm("Berg", "Kees", 1, 2);
    // No close: a SIGKILL right after the form.
  }
  Open again(host, clock, tmp.dir());
  EXPECT_EQ(again.catalogue.RolledBack(), 0);
  again.ExpectSound();
  EXPECT_EQ(again.persons->UsedPersons(), 4);
  int data = 0;
  EXPECT_TRUE(again.catalogue.index(kPersonIxn).FindExact(data, NameKey(ComposeName("Berg", "Kees"))));
  EXPECT_EQ(data, 4);
}

TEST_F(DurabilityTest, ChangesSinceTheLastCommitAreRolledBackAndSaidSo) {
  MakeFamily();
  {
    Open db(host, clock, tmp.dir());
    AddResult added = db.persons->Add();
    PersonRecord r = PersonRecord::NewPerson();
    r.name = ComposeName("Half", "Typed");
    db.persons->Write(added.number, r);
    db.persons->Reindex(added.number, IndexedFields{}, r);
    db.storage.WriteBackPool();  // pages reach the file, the commit never comes
  }
  Open again(host, clock, tmp.dir());
  EXPECT_GT(again.catalogue.RolledBack(), 0);
  again.ExpectSound();
  EXPECT_EQ(again.persons->UsedPersons(), 3);
  again.catalogue.CloseAll();
  EXPECT_FALSE(host.FileExists(tmp / kJournalFile));  // an orderly close leaves no journal
}

TEST_F(DurabilityTest, AFailedWriteLeavesNoPartialRecord) {
  MakeFamily();
  // The file-size limit of the process stops the write of the fourth person part way.
  const auto before = testing::ReadAll(tmp / "PERSONS.DAT").size();
  platform::FileHandle h = platform::kNoHandle;
  ASSERT_EQ(host.Open(tmp / "PERSONS.DAT", platform::Access::kReadWrite, &h), 0);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = before + 50;
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  std::vector<uint8_t> record(112, 'X');
  host.Seek(h, static_cast<int64_t>(before), platform::SeekFrom::kStart, nullptr);
  const int rc = host.Write(h, record.data(), record.size());
  setrlimit(RLIMIT_FSIZE, &old);
  host.Close(h);
  EXPECT_EQ(rc, platform::dos::kDiskWriteError);
  EXPECT_EQ(testing::ReadAll(tmp / "PERSONS.DAT").size(), before);
}

TEST(JournalParse, ATornOrForeignEntryEndsTheJournal) {
  testing::TempDir tmp;
  testing::NoSyncFileSystem host;
  Journal j(host);
  j.OpenAndRecover(tmp.dir());
  const uint8_t bytes[3] = {1, 2, 3};
  ASSERT_EQ(j.SaveLength("PERSONS.DAT", 336), 0);
  ASSERT_EQ(j.SaveRecord("PERSONS.DAT", 112, bytes, 3), 0);
  j.Close();
  std::vector<uint8_t> image;
  for (char c : testing::ReadAll(tmp / kJournalFile)) image.push_back(static_cast<uint8_t>(c));
  ASSERT_EQ(Journal::Parse(image).size(), 2u);
  std::vector<uint8_t> torn(image.begin(), image.end() - 2);
  EXPECT_EQ(Journal::Parse(torn).size(), 1u);
  std::vector<uint8_t> flipped = image;
  flipped[flipped.size() - 6] ^= 0xFF;  // a changed byte of the second entry
  EXPECT_EQ(Journal::Parse(flipped).size(), 1u);
}

}  // namespace
}  // namespace kscrib
