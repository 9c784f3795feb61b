#include "kscrib/family/parent_records.h"

#include <gtest/gtest.h>

#include "kscrib/family/family_test_support.h"
#include "kscrib/persons/person_browse.h"

namespace kscrib {
namespace {

using testing::Items;

TEST(ParentRecord, FieldsLieAtTheirOffsets) {
  ParentRecord r;
  r.father = 7;
  r.mother = 0x0109;
  r.child = 3;
  r.childNumber = 2;
  r.note = 0x0A0B;
  const ParentRecord::Bytes b = r.Encode();
  const ParentRecord::Bytes want{0, 0, 0, 0, 7, 0, 9, 1, 3, 0, 2, 0x0B, 0x0A, 0, 0, 0};
  EXPECT_EQ(b, want);
  EXPECT_EQ(ParentRecord::Decode(b.data()), r);
  EXPECT_EQ(r.KeyChildNumber(), 2);
  r.childNumber = 0;
  EXPECT_EQ(r.KeyChildNumber(), kChildNumberNotGiven);
}

struct ParentRecordsTest : testing::FamilyFixture {
  int jan = AddPerson("Berg", "Jan", kSexMale);
  int ann = AddPerson("Smith", "Ann", kSexFemale);
  int otto = AddPerson("Vos", "Otto", kSexMale);
  // Piet: child 2 of Jan and Ann in his own record.
  int piet = AddPerson("Berg", "Piet", kSexMale, jan, ann, 2);

  ParentRecord Parents(int father, int mother, int number = 0, uint16_t note = 0) {
    ParentRecord r;
    r.father = static_cast<int16_t>(father);
    r.mother = static_cast<int16_t>(mother);
    r.childNumber = static_cast<uint8_t>(number);
    r.note = note;
    return r;
  }
  Items PersonRecordKeys() {
    return Items{{ChildKey(jan, ann, 2), piet}, {ChildKey(ann, jan, 2), piet}};
  }
};

TEST_F(ParentRecordsTest, AParentRecordAddsItsChildKeysWithByte63WhenNotNumbered) {
  const int adopted = parents.AddParentRecord(piet, Parents(otto, 0));
  ASSERT_NE(adopted, 0);
  Items want = PersonRecordKeys();
  want.insert({ChildKey(otto, 0, kChildNumberNotGiven), piet});
  EXPECT_EQ(children.items(), want);
  EXPECT_EQ(parentKeys.items(), (Items{{PersonKey(piet), adopted}}));
  EXPECT_TRUE(parents.HasParentRecords(piet));
  // A record with no parent is never stored.
  EXPECT_EQ(parents.AddParentRecord(piet, Parents(0, 0, 3)), 0);
  EXPECT_EQ(christenFile.RecordCount(), 2);

  // The children walk reaches Piet from Otto, whose family key it starts from.
  PersonBrowser browser(persons, nullptr);
  EXPECT_EQ(browser.FirstChild(otto, 0), piet);
  const int lone = AddPerson("Vos", "Lena");
  parents.AddParentRecord(lone, Parents(0, ann, 5));
  EXPECT_EQ(parents.FamilyKeyOf(lone), ChildKey(ann, 0, 5));
  EXPECT_EQ(parents.FamilyKeyOf(piet), ChildKey(jan, ann, 2));
}

TEST_F(ParentRecordsTest, AKeySharedWithAnotherSourceStaysUntilTheLastSourceGoes) {
  // The same parents and child number as the person record: no second item.
  const int same = parents.AddParentRecord(piet, Parents(jan, ann, 2));
  const int twice = parents.AddParentRecord(piet, Parents(jan, 0));
  EXPECT_EQ(children.items().size(), 3u);

  parents.DeleteParentRecord(same, piet);
  Items want = PersonRecordKeys();
  want.insert({ChildKey(jan, 0, kChildNumberNotGiven), piet});
  EXPECT_EQ(children.items(), want);

  // The person record's edit keeps a key a parent record still yields.
  parents.AddParentRecord(piet, Parents(jan, ann, 2));
  PersonRecord r;
  persons.Read(piet, r);
  const IndexedFields before = IndexedFields::Of(r);
  r.father = 0;
  r.mother = static_cast<int16_t>(otto);  // a wrong mother, say
  persons.Write(piet, r);
  parents.ReindexPerson(piet, before, r);
  want.insert({ChildKey(otto, 0, 2), piet});
  EXPECT_EQ(children.items(), want);

  // Editing the record moves its keys; clearing both parents deletes it.
  EXPECT_EQ(parents.RewriteParentRecord(twice, piet, Parents(otto, 0, 4)),
            ParentRecords::EditResult::kRewritten);
  want.erase({ChildKey(jan, 0, kChildNumberNotGiven), piet});
  want.insert({ChildKey(otto, 0, 4), piet});
  EXPECT_EQ(children.items(), want);
  EXPECT_EQ(parents.RewriteParentRecord(twice, piet, Parents(0, 0, 4)),
            ParentRecords::EditResult::kDeleted);
  want.erase({ChildKey(otto, 0, 4), piet});
  EXPECT_EQ(children.items(), want);
}

TEST_F(ParentRecordsTest, KeysOfOlderDatabasesWithByte0AreRemoved) {
  // A record without a child number whose keys were stored with byte 0.
  ParentRecord old = Parents(otto, ann);
  old.child = static_cast<int16_t>(piet);
  const int n = christenFile.Add(old.Encode().data());
  parentKeys.AddKey(n, PersonKey(piet));
  children.AddKey(piet, ChildKey(otto, ann, 0));
  children.AddKey(piet, ChildKey(ann, otto, 0));
  parents.DeleteParentRecord(n, piet);
  EXPECT_EQ(children.items(), PersonRecordKeys());
  EXPECT_TRUE(parentKeys.items().empty());
}

TEST_F(ParentRecordsTest, DeleteParentRecordsWalksEveryIndex) {
  const uint16_t note1 = lines.Add(kLinePool, "adopted 1850");
  const uint16_t note2 = lines.Add(kLinePool, "per the census");
  parents.AddParentRecord(piet, Parents(otto, 0, 0, note1));
  parents.AddParentRecord(piet, Parents(otto, ann, 3, note2));
  const int lena = AddPerson("Vos", "Lena");
  const int hers = parents.AddParentRecord(lena, Parents(otto, 0));
  parents.DeleteParentRecords(piet);
  Items want = PersonRecordKeys();
  want.insert({ChildKey(otto, 0, kChildNumberNotGiven), lena});
  EXPECT_EQ(children.items(), want);
  EXPECT_EQ(parentKeys.items(), (Items{{PersonKey(lena), hers}}));
  EXPECT_EQ(christenFile.FreeRecords(), 2);
  EXPECT_EQ(lines.released, (std::vector<std::pair<PoolKind, uint16_t>>{
                                {kLinePool, note1}, {kLinePool, note2}}));
  EXPECT_FALSE(parents.HasParentRecords(piet));
  // A second run finds nothing to delete.
  parents.DeleteParentRecords(piet);
  EXPECT_EQ(christenFile.FreeRecords(), 2);
}

TEST_F(ParentRecordsTest, OnlyCheckedRecordsAreFollowed) {
  const int good = parents.AddParentRecord(piet, Parents(otto, 0));
  // A christening record (person number in the reserved word), a record of another child,
  // a free record and one beyond the file, all under Piet's key.
  ParentRecord christening = Parents(0, 0);
  christening.reserved = static_cast<int16_t>(piet);
  const int chr = christenFile.Add(christening.Encode().data());
  const int lenas = parents.AddParentRecord(AddPerson("Vos", "Lena"), Parents(otto, 0));
  const int freed = parents.AddParentRecord(piet, Parents(jan, 0));
  christenFile.Delete(freed);
  for (int n : {chr, lenas, freed, 77}) parentKeys.AddKey(n, PersonKey(piet));
  ASSERT_EQ(parents.RecordsOf(piet).size(), 1u);
  EXPECT_EQ(parents.RecordsOf(piet).front().record, good);
  // Deleting them as Piet's records changes nothing.
  const int free = christenFile.FreeRecords();
  for (int n : {chr, lenas, freed, 77, 0}) parents.DeleteParentRecord(n, piet);
  EXPECT_EQ(christenFile.FreeRecords(), free);
  // A parent number beyond 500 counts as 0.
  ParentRecord wild = Parents(900, ann);
  wild.child = static_cast<int16_t>(piet);
  const int w = christenFile.Add(wild.Encode().data());
  ParentRecord read;
  ASSERT_TRUE(parents.Read(w, piet, read));
  EXPECT_EQ(read.father, 0);
}

TEST_F(ParentRecordsTest, TheFormsWalkWrapsToTheFirstRecord) {
  const int a = parents.AddParentRecord(piet, Parents(otto, 0));
  const int b = parents.AddParentRecord(piet, Parents(jan, 0));
  parents.AddParentRecord(AddPerson("Vos", "Lena"), Parents(otto, 0));
  EXPECT_EQ(parents.FirstParentRecord(piet), a);
  EXPECT_EQ(parents.StepParentRecord(piet, a, true), b);
  EXPECT_EQ(parents.StepParentRecord(piet, b, true), a);
  EXPECT_EQ(parents.StepParentRecord(piet, a, false), a);
  EXPECT_EQ(parents.FirstParentRecord(jan), 0);
}

}  // namespace
}  // namespace kscrib
