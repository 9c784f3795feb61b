/*
 * Exercises the Database object over a new on-disk database in a temporary directory, with and
 * without a file system. Each test builds its Database as a local over the fixture's catalogue, so
 * it is gone before the fixture's destructor closes the files.
 */
#include "kscrib/database/database.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kscrib/notes/history_file.h"
#include "kscrib/storage/test_dir.h"
#include "kscrib/text/names.h"
#include "platform/headless/headless.h"

namespace kscrib {
namespace {

// A new database on disk with the database object over it.
struct DatabaseTest : ::testing::Test {
  DatabaseTest() {
    SilentDialogue silent;
    catalogue.OpenDatabase(tmp.dir(), silent);
  }
  ~DatabaseTest() override { catalogue.CloseAll(true); }

  // A person with a history note file, and a child of that person.
  int AddWithNotes(Database& db, const std::string& name, int father = 0) {
    // The new record is read back before it is changed, so fields not set here keep what Add gave
    // them.
    const int n = db.persons().Add().number;
    PersonRecord r;
    db.persons().Read(n, r);
    r.name = ComposeName(name, "Ann");
    r.father = static_cast<int16_t>(father);
    r.flags |= person_flag::kHistoryNote;
    db.persons().Write(n, r);
    // The empty IndexedFields stand for the state before: this person has no earlier name or
    // father to take out of the indexes.
    db.persons().Reindex(n, IndexedFields{}, r);
    testing::WriteAll(HistoryFileName(tmp.dir(), n), "A line\r\n");
    return n;
  }

  // The order matters: storage refers to fs, and catalogue to storage and clock. Destruction runs
  // in reverse, so the directory goes last.
  testing::TempDir tmp;
  testing::NoSyncFileSystem fs;
  platform::headless::VirtualClock clock;
  Storage storage{fs};
  Catalogue catalogue{storage, clock};
};

TEST_F(DatabaseTest, TheReportViewReadsThePersonsOfTheRecordLibraries) {
  Database db(DatabaseFiles::Of(catalogue), tmp.dir(), &fs);
  const int father = AddWithNotes(db, "BAKER");
  const int child = AddWithNotes(db, "BAKER", father);
  PersonRecord r;
  ASSERT_TRUE(db.source().Read(child, r));
  EXPECT_EQ(r.father, father);
  ChildItem item;
  ASSERT_TRUE(db.source().FirstChild(father, item));
  EXPECT_EQ(item.child, child);
  EXPECT_FALSE(db.source().IsRecord(child + 1));
  EXPECT_EQ(&db.data(kPersons), &catalogue.data(kPersons));
  EXPECT_EQ(db.dataDirectory(), tmp.dir());
}

TEST_F(DatabaseTest, RemovingAPersonTakesItsLinksAndItsNoteFile) {
  Database db(DatabaseFiles::Of(catalogue), tmp.dir(), &fs);
  const int father = AddWithNotes(db, "BAKER");
  const int child = AddWithNotes(db, "BAKER", father);
  EXPECT_TRUE(db.RemovePerson(father));
  EXPECT_FALSE(std::filesystem::exists(HistoryFileName(tmp.dir(), father)));
  EXPECT_TRUE(std::filesystem::exists(HistoryFileName(tmp.dir(), child)));
  // The number is still within the file, but a second removal must change nothing and say so.
  EXPECT_FALSE(db.RemovePerson(father));  // no longer a person in use
  EXPECT_FALSE(db.source().InUse(father));
  PersonRecord r;
  ASSERT_TRUE(db.source().Read(child, r));
  // The child's own record must lose the link, not just the father's list of children.
  EXPECT_EQ(r.father, 0);
  ChildItem item;
  EXPECT_FALSE(db.source().FirstChild(father, item));
}

TEST_F(DatabaseTest, WithoutAFileSystemNoNoteFileIsTouched) {
  Database db(DatabaseFiles::Of(catalogue), tmp.dir());
  const int n = AddWithNotes(db, "CLARK");
  EXPECT_TRUE(db.RemovePerson(n));
  // The record carries the history note flag and the file exists, so only the absent file system
  // keeps it from being deleted.
  EXPECT_TRUE(std::filesystem::exists(HistoryFileName(tmp.dir(), n)));
}

}  // namespace
}  // namespace kscrib
