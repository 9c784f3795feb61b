// Marriages, parent records and the place search over real files: stored, found again after
// reopening, and deleted with every index walked and every file verified.
#include <gtest/gtest.h>

#include <memory>

#include "kscrib/dates/county_text_dates.h"
#include "kscrib/entry/entry_test_support.h"
#include "kscrib/family/family_memory.h"
#include "kscrib/family/family_storage.h"
#include "kscrib/family/location_search.h"
#include "kscrib/family/parent_records.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/storage/test_dir.h"

namespace kscrib {
namespace {

using Items = std::vector<std::pair<std::string, int>>;

// Real files with every layer of the family code built on them. The members are declared from the
// bottom up: files on storage, then records and keys on the files, then pools and persons, and
// last the marriages and parent records under test. Moving one above something it refers to would
// hand it an object not yet built.
struct FamilyDatabase {
  FamilyDatabase(Storage& storage, const testing::TempDir& tmp, bool create)
      : storage_(storage) {
    // Creating and reopening share these two helpers, so both use the same names, lengths and
    // duplicate settings.
    const auto data = [&](DataFile& f, const char* name, int len) {
      create ? f.Create(tmp / name, len) : f.Open(tmp / name, len);
    };
    const auto index = [&](IndexFile& f, const char* name, int len, bool dup) {
      create ? f.Create(tmp / name, len, dup) : f.Open(tmp / name, len, dup);
    };
    data(persons, "PERSONS.DAT", kPersonRecordSize);
    data(lines, "PNOTES.DAT", kLinePoolRecordLength);
    data(marry, "MARRY.DAT", kMarriageRecordSize);
    data(christen, "CHRISTEN.DAT", kParentRecordSize);
    data(counties, "COUNTY.DAT", kCountyPoolRecordLength);
    index(marriages, "Marry.IXN", 7, true);
    index(spouses, "Spouse.IX#", 2, true);
    index(pnotes, "PNotes.IXN", 2, true);
    index(names, "Person.IXN", 15, true);
    index(children, "Person.IXC", 5, true);
    index(locations, "Location.IX#", 6, false);
    index(parents, "Parent.IX#", 2, true);
  }
  // Closing and verifying go through these two lists, so a file added to the constructor must be
  // added here as well.
  std::vector<DataFile*> DataFiles() { return {&persons, &lines, &marry, &christen, &counties}; }
  std::vector<IndexFile*> Indexes() {
    return {&marriages, &spouses, &pnotes, &names, &children, &locations, &parents};
  }
  void Close() {
    for (DataFile* f : DataFiles()) f->Close();
    for (IndexFile* f : Indexes()) f->Close();
  }
  void ExpectSound() {
    for (DataFile* f : DataFiles()) EXPECT_TRUE(f->Verify().empty()) << f->Name();
    for (IndexFile* f : Indexes()) EXPECT_TRUE(f->Verify().empty()) << f->file().Name();
  }
  // Collects every key with its data in index order. Clearing the position first makes Next start
  // at the first key, wherever an earlier search had stopped.
  static Items Walk(IndexFile& index) {
    Items items;
    std::string key;
    int data = 0;
    index.ClearPosition();
    while (index.Next(data, key)) items.push_back({key, data});
    return items;
  }

  Storage& storage_;
  DataFile persons{storage_}, lines{storage_}, marry{storage_}, christen{storage_},
      counties{storage_};
  IndexFile marriages{storage_}, spouses{storage_}, pnotes{storage_}, names{storage_},
      children{storage_}, locations{storage_}, parents{storage_};
  IndexFileKeys pnotesKeys{pnotes};
  DataFileRecords lineRecords{lines}, countyRecords{counties};
  TextLinePools pools{pnotesKeys};
  StoragePersonFiles personFiles{persons, names, children, spouses, marriages, locations};
  DataFileRecords marryRecords{marry}, christenRecords{christen};
  IndexFileKeys parentKeys{parents};
  PoolFamilyLines textLines{pools, pnotesKeys, lineRecords, countyRecords};
  CountyTextDates textDates{counties};
  Persons people{personFiles.files(), nullptr};
  FamilyFiles files{marryRecords, christenRecords, parentKeys, textLines, textDates};
  Marriages marriageRecords{people, files};
  ParentRecords parentRecords{people, files};
};

// db is declared last and is therefore destroyed first, while storage and the temporary directory
// still exist.
struct FamilyDatabaseTest : ::testing::Test, testing::EntryFixture {
  testing::TempDir tmp;
  Storage storage{hm.files};
  std::unique_ptr<FamilyDatabase> db;

  // The new database is built before the assignment drops the old one, so the old one must have
  // been closed by then. The function returns void because ASSERT_TRUE requires it.
  void Open(bool create) {
    db = std::make_unique<FamilyDatabase>(storage, tmp, create);
    ASSERT_TRUE(storage.StorageOk());
  }
  int AddPerson(const std::string& given, uint8_t sex, int father = 0, int mother = 0) {
    const int n = db->people.Add().number;
    PersonRecord r;
    db->people.Read(n, r);
    r.name = ComposeName("Berg", given);
    r.sex = sex;
    r.father = static_cast<int16_t>(father);
    r.mother = static_cast<int16_t>(mother);
    db->people.Write(n, r);
    // Write stores only the record; the index keys for name and parents come from this call, with
    // empty old fields because the person is new.
    db->people.Reindex(n, IndexedFields{}, r);
    return n;
  }
  // The kind picks the file as well as the pool: county lines go to COUNTY.DAT, others to
  // PNOTES.DAT. The number returned is a record in that file and means nothing in the other.
  uint16_t Line(PoolKind kind, const std::string& text) {
    bool added = false;
    return db->pools.FindOrAddLine(kind == kCountyPool ? db->countyRecords : db->lineRecords, kind, text,
                                   &added);
  }
};

// Files two marriages and two parent records for one small family, closes and reopens the files,
// checks every index against expected keys, then deletes the records and checks that only the
// persons' own keys are left.
TEST_F(FamilyDatabaseTest, MarriagesAndParentRecordsAreKeptAndDeletedThroughEveryIndex) {
  Open(true);
  const int jan = AddPerson("Jan", kSexMale), ann = AddPerson("Ann", kSexFemale);
  // Piet already has Jan and Ann as parents in his person record, which gives him child keys
  // before any parent record exists.
  const int eva = AddPerson("Eva", kSexFemale), piet = AddPerson("Piet", kSexMale, jan, ann);
  const uint16_t greene = Line(kCountyPool, "Greene");
  MarriageRecord first;
  first.husband = static_cast<int16_t>(jan);
  first.wife = static_cast<int16_t>(ann);
  first.date = EncodeDate(1842, 5, 1, DateQualifier::kExact);
  first.state = "NY";
  first.county = greene;
  first.place = Line(kLinePool, "Oak Hill");
  first.remark = Line(kLinePool, "in the church");
  // The copy keeps Jan, the state and the county, so both marriages share the Greene line. Place
  // and remark are replaced below, so those lines belong to one marriage each.
  MarriageRecord second = first;
  second.wife = static_cast<int16_t>(eva);
  second.date = StoredDate::TextDate(db->textDates.AddText("after the war"));
  second.kind = kDivorceKind;
  second.place = Line(kLinePool, "Troy");
  second.remark = 0;
  const int m1 = db->marriageRecords.AddMarriage(first);
  const int m2 = db->marriageRecords.AddMarriage(second);
  ParentRecord adoptive;
  adoptive.father = static_cast<int16_t>(jan);
  adoptive.mother = static_cast<int16_t>(eva);
  adoptive.note = Line(kLinePool, "taken in 1850");
  ASSERT_NE(db->parentRecords.AddParentRecord(piet, adoptive), 0);
  adoptive.mother = static_cast<int16_t>(ann);  // as his own record: a shared key
  adoptive.note = 0;
  ASSERT_NE(db->parentRecords.AddParentRecord(piet, adoptive), 0);
  db->ExpectSound();
  // Everything checked from here on has to come from the files, not from objects still in memory.
  db->Close();

  Open(false);
  const auto records = [&](int person) {
    std::vector<int> out;
    for (const MarriageEntry& e : db->marriageRecords.MarriagesOf(person)) {
      out.push_back(e.record);
    }
    return out;
  };
  EXPECT_EQ(records(jan), (std::vector<int>{m1, m2}));  // a text date sorts last
  EXPECT_EQ(db->parentRecords.RecordsOf(piet).size(), 2u);
  const std::string location = LocationKey("NY", greene);
  // Jan married twice in Greene but has one entry, since place and person together make the key.
  // The persons were given no places of their own, so these entries come from the marriages alone.
  EXPECT_EQ(FamilyDatabase::Walk(db->locations),
            (Items{{location + PersonKey(jan), 128},
                   {location + PersonKey(ann), 128},
                   {location + PersonKey(eva), 128}}));
  // Nobody here is given a child number, so every child key ends with the not-given value.
  const int none = kChildNumberNotGiven;
  const Items ownKeys{{ChildKey(jan, ann, none), piet}, {ChildKey(ann, jan, none), piet}};
  // The record with Eva adds two keys, one from each parent's side. The record with Ann adds none,
  // because its keys equal Piet's own: 2 + 2 = 4 keys, not 6.
  const Items withAdoptive{{ChildKey(jan, ann, none), piet},
                           {ChildKey(jan, eva, none), piet},
                           {ChildKey(ann, jan, none), piet},
                           {ChildKey(eva, jan, none), piet}};
  EXPECT_EQ(FamilyDatabase::Walk(db->children), withAdoptive);

  // The place search finds the county by its letters through the pool index.
  MemorySearchScratch scratch;
  LocationSearch search(db->people, db->textLines, scratch, nullptr);
  // The first person found is Jan, whose key comes first in the county.
  EXPECT_EQ(search.PlaceSearch("NY", "gree-ne"), jan);
  while (search.Active()) search.LocationSearchStep(nullptr);
  // Jan, Ann and Eva, with Jan counted once despite his two marriages.
  EXPECT_EQ(search.list().Count(), 3);

  // Counted before the deletions, so that the difference shows exactly which lines went.
  const size_t poolEntries = FamilyDatabase::Walk(db->pnotes).size();
  // The location and county checks wait until both marriages are gone, because the two share Jan's
  // entry and the Greene line.
  db->marriageRecords.DeleteMarriage(m2);
  db->marriageRecords.DeleteMarriage(m1);
  db->marriageRecords.DeleteMarriage(m1);  // already free: nothing
  db->parentRecords.DeleteParentRecords(piet);
  EXPECT_TRUE(FamilyDatabase::Walk(db->marriages).empty());
  EXPECT_TRUE(FamilyDatabase::Walk(db->locations).empty());
  EXPECT_TRUE(FamilyDatabase::Walk(db->parents).empty());
  // The keys Piet shared with the deleted record must survive, because his person record still
  // names Jan and Ann.
  EXPECT_EQ(FamilyDatabase::Walk(db->children), ownKeys);
  // Owned lines went with their records (Greene, the three places and remarks, the note).
  EXPECT_EQ(FamilyDatabase::Walk(db->pnotes).size(), poolEntries - 5);
  // The text date was in this file too, but it is not one of the five pool entries counted above.
  EXPECT_EQ(db->counties.UsedRecords(), 0);  // the county and the text date
  EXPECT_EQ(db->marry.UsedRecords(), 0);
  EXPECT_EQ(db->christen.UsedRecords(), 0);
  // Deleted records stay in the file as free ones, so both parent records are counted here.
  EXPECT_EQ(db->christen.NumberFree(), 2);
  db->ExpectSound();
  db->Close();
}

}  // namespace
}  // namespace kscrib
