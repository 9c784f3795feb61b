/*
 * Checks the parts of a walk separately: 24-bit number arithmetic, the decision to append a
 * parent, and the reading of links from stored records. The parent tests take their pedigree from
 * a table in memory, while the last test encodes records into a memory file and reads them back
 * through PersonFilePedigree. Within a parent test the order of calls matters, since they all work
 * on the same list.
 */
#include "kscrib/persons/ancestry.h"

#include <gtest/gtest.h>

#include "kscrib/storage/memory_files.h"
#include "kscrib/persons/pedigree_table.h"

namespace kscrib {
namespace {

TEST(AhnentafelNumberTest, DoubleIncrementAndBytes) {
  struct Case {
    uint32_t value, doubled, incremented;
  };
  const Case cases[] = {
      {1, 2, 2},
      {0x8000, 0x10000, 0x8001},        // the bit out of the low word carries into byte 2
      {0xFFFF, 0x1FFFE, 0x10000},       // the low word wraps into byte 2
      {0x7FFFFF, 0xFFFFFE, 0x800000},   // 2^23 - 1, the largest number of 23 generations
      {0xFFFFFF, 0xFFFFFE, 0},          // bits beyond 24 are lost
  };
  for (const Case& c : cases) {
    const AhnentafelNumber n(c.value);
    EXPECT_EQ(n.Doubled().Widened(), static_cast<int32_t>(c.doubled)) << c.value;
    EXPECT_EQ(n.Incremented().Widened(), static_cast<int32_t>(c.incremented)) << c.value;
    uint8_t bytes[3];
    n.Encode(bytes);
    // The bytes are put together by hand first, so an error made alike in Encode and Decode would
    // still show.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16), static_cast<int>(c.value));
    EXPECT_EQ(AhnentafelNumber::Decode(bytes), n);
  }
  EXPECT_TRUE(AhnentafelNumber().IsZero());
  EXPECT_FALSE(AhnentafelNumber(0x10000).IsZero());
}

TEST(FollowParentTest, FatherDoublesMotherAddsOneAndBadNumbersAreNotFollowed) {
  PedigreeTable t;
  for (int i = 0; i < 10; ++i) t.Add();
  GenerationList next;
  const AncestorEntry child{3, AhnentafelNumber(5)};
  EXPECT_EQ(FollowParent(t, child, 4, ParentRole::kFather, next), Followed::kAppended);
  EXPECT_EQ(FollowParent(t, child, 7, ParentRole::kMother, next), Followed::kAppended);
  ASSERT_EQ(next.Count(), 2);
  EXPECT_EQ(next[0], (AncestorEntry{4, AhnentafelNumber(10)}));
  EXPECT_EQ(next[1], (AncestorEntry{7, AhnentafelNumber(11)}));
  // With ten persons, 11 is the first number past the table; 600 is also above the 503 limit, yet
  // the missing record decides the result.
  for (int bad : {0, -3, 11, 600}) {
    EXPECT_EQ(FollowParent(t, child, bad, ParentRole::kFather, next), Followed::kNoParent) << bad;
  }
  // A deleted parent is still a record: followed, its own parents are the walk's concern.
  t[4].deleted = true;
  // Person 4 is already in the list; the count of 3 shows that duplicates are kept, as a pedigree
  // where lines meet needs.
  EXPECT_EQ(FollowParent(t, child, 4, ParentRole::kFather, next), Followed::kAppended);
  EXPECT_EQ(next.Count(), 3);
}

TEST(FollowParentTest, AFullListAndNumbersFrom503AreRecordsButNotAppended) {
  PedigreeTable t;
  // Makes 503 an existing record, so the refusal below comes from the number limit and not from a
  // missing person.
  for (int i = 0; i < 503; ++i) t.Add();
  GenerationList next;
  const AncestorEntry child{1, AhnentafelNumber(1)};
  EXPECT_EQ(FollowParent(t, child, 503, ParentRole::kFather, next), Followed::kDropped);
  EXPECT_EQ(FollowParent(t, child, 502, ParentRole::kFather, next), Followed::kAppended);
  while (!next.Full()) next.Append(child);
  EXPECT_EQ(next.Count(), kMaxGenerationEntries);
  // Person 2 is a record below 503, which leaves the full list as the only ground for kDropped.
  EXPECT_EQ(FollowParent(t, child, 2, ParentRole::kMother, next), Followed::kDropped);
  EXPECT_FALSE(next.Append(child));
  EXPECT_EQ(next.Count(), kMaxGenerationEntries);
  next.EndAt(5);
  EXPECT_EQ(next.Count(), 5);
}

TEST(PersonFilePedigreeTest, ReadsParentsSexAndStateFromThePersonRecords) {
  MemoryRecordFile file(kPersonRecordSize);
  PersonRecord r = PersonRecord::NewPerson();
  r.father = 7;
  r.mother = 9;
  r.sex = kSexFemale;
  const int one = file.Add(r.Encode().data());
  const int two = file.Add(PersonRecord::NewPerson().Encode().data());
  file.Delete(two);
  PersonFilePedigree pedigree(file);

  const PersonLinks a = pedigree.Links(one);
  EXPECT_TRUE(a.InUse());
  EXPECT_EQ(a.father, 7);
  EXPECT_EQ(a.mother, 9);
  EXPECT_EQ(a.sex, kSexFemale);
  const PersonLinks b = pedigree.Links(two);
  EXPECT_TRUE(b.record);
  EXPECT_TRUE(b.deleted);
  EXPECT_FALSE(b.InUse());
  // Records 1 and 2 exist, so 3 equals the record count and is the first number refused at the
  // upper end.
  for (int bad : {0, -1, 3, 32767}) EXPECT_FALSE(pedigree.Links(bad).record) << bad;
}

}  // namespace
}  // namespace kscrib
