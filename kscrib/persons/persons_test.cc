/*
 * Checks how persons are numbered, stored and indexed, using a record file and indexes held in
 * memory. Adding a person takes three steps that the fixture bundles: Add hands out a number,
 * Write stores the record, and Reindex brings the indexes in line with it. The tests then compare
 * whole index contents with the expected key and number pairs, so a stray entry fails as surely as
 * a missing one. Deletions go straight to the record file and leave index entries behind, which
 * the tests of reused numbers depend on.
 */
#include "kscrib/persons/persons.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "kscrib/persons/location_key.h"
#include "kscrib/storage/memory_files.h"
#include "kscrib/text/names.h"

namespace kscrib {
namespace {

using Items = std::set<std::pair<std::string, int>>;

struct PersonsFixture : ::testing::Test {
  // The file and the indexes must be declared before persons, because members are built in
  // declaration order and persons is constructed from them.
  MemoryRecordFile file{kPersonRecordSize};
  MemoryIndex names{15, true}, children{5, true}, spouses{2, true}, marriages{7, true},
      locations{6, false};
  // The lambda given to persons reads this through the fixture, so a test that changes it affects
  // the next Add.
  int64_t freeBytes = 1'000'000;
  Persons persons{PersonFiles{file, names, children, spouses, marriages, locations},
                  [this] { return freeBytes; }};

  // Adds a person with these fields the way the form does: Add, then write and index.
  int AddPerson(const std::string& surname, const std::string& given, int father = 0,
                int mother = 0, int spouse = 0, int child = kChildNumberNotGiven) {
    AddResult added = persons.Add();
    EXPECT_NE(added.number, 0);
    PersonRecord r;
    persons.Read(added.number, r);
    r.name = ComposeName(surname, given);
    r.father = static_cast<int16_t>(father);
    r.mother = static_cast<int16_t>(mother);
    r.spouse = static_cast<int16_t>(spouse);
    r.childNumber = static_cast<uint8_t>(child);
    persons.Write(added.number, r);
    // Blank old fields stand for a person who was not indexed yet, so the keys of r are entered
    // and none has to be removed.
    persons.Reindex(added.number, IndexedFields{}, r);
    return added.number;
  }
};

TEST_F(PersonsFixture, AddIndexesNameChildrenAndSpouse) {
  const int father = AddPerson("Berg", "Jan");
  const int mother = AddPerson("Smith", "Ann", 0, 0, father);
  const int child = AddPerson("Berg", "Piet", father, mother, 0, 2);
  EXPECT_EQ(persons.UsedPersons(), 3);

  EXPECT_EQ(names.items(), (Items{{NameKey(ComposeName("Berg", "Jan")), father},
                                  {NameKey(ComposeName("Smith", "Ann")), mother},
                                  {NameKey(ComposeName("Berg", "Piet")), child}}));
  // A child with two parents has two entries, one led by each parent, so it can be found from
  // either of them.
  EXPECT_EQ(children.items(), (Items{{ChildKey(father, mother, 2), child},
                                     {ChildKey(mother, father, 2), child}}));
  // The key is the spouse named in the record and the value is the person naming it. The father's
  // own record names no spouse, so there is one entry and not two.
  EXPECT_EQ(spouses.items(), (Items{{PersonKey(father), mother}}));
}

TEST_F(PersonsFixture, ReindexTouchesOnlyWhatChanged) {
  const int a = AddPerson("Berg", "Jan");
  const int b = AddPerson("Smith", "Ann");
  const int c = AddPerson("Cole", "Al");
  const int kid = AddPerson("Berg", "Piet", a, b, c, kChildNumberNotGiven);

  PersonRecord r;
  persons.Read(kid, r);
  // The old fields must be taken before the edit, since Reindex finds the outdated keys by
  // comparing them with the new record.
  const IndexedFields before = IndexedFields::Of(r);
  r.name = ComposeName("Bergen", "Piet");
  r.mother = 0;            // the mother link removed
  r.childNumber = 3;       // and a child number given
  r.spouse = static_cast<int16_t>(b);
  persons.Write(kid, r);
  names.steps = 0;
  persons.Reindex(kid, before, r);

  EXPECT_EQ(names.items(), (Items{{NameKey(ComposeName("Berg", "Jan")), a},
                                  {NameKey(ComposeName("Smith", "Ann")), b},
                                  {NameKey(ComposeName("Cole", "Al")), c},
                                  {NameKey(ComposeName("Bergen", "Piet")), kid}}));
  // Two entries shrink to one: with the mother at 0 there is no entry led by her, and the father's
  // entry is rewritten with 0 as the other parent and 3 as the child number.
  EXPECT_EQ(children.items(), (Items{{ChildKey(a, 0, 3), kid}}));
  EXPECT_EQ(spouses.items(), (Items{{PersonKey(b), kid}}));

  // An edit that changes nothing indexed leaves every index alone.
  const Items namesBefore = names.items(), childrenBefore = children.items();
  const IndexedFields same = IndexedFields::Of(r);
  r.occupation = 4;
  persons.Reindex(kid, same, r);
  EXPECT_EQ(names.items(), namesBefore);
  EXPECT_EQ(children.items(), childrenBefore);
}

TEST_F(PersonsFixture, CapacityAndDiskGuard) {
  for (int i = 1; i <= kMaxPersons; ++i) ASSERT_EQ(persons.Add().number, i);
  EXPECT_EQ(persons.NumberWidth(), 4);
  const AddResult full = persons.Add();
  EXPECT_EQ(full.number, 0);
  EXPECT_EQ(full.refusal, AddRefusal::kFull);
  // The header record counts too, so 500 persons make 501 records.
  EXPECT_EQ(persons.RecordCount(), 501);

  // A deleted person's number is reused by the next Add.
  file.Delete(123);
  EXPECT_EQ(persons.StateOf(123), PersonState::kDeleted);
  EXPECT_EQ(persons.NameOf(123), DeletedPersonName());
  EXPECT_EQ(persons.Add().number, 123);

  // Number 7 is freed first so that the coming refusal is due to the disk and not to a full file.
  // The limit is inclusive: 1999 bytes are refused and 2000 accepted, and the refused call leaves
  // number 7 free.
  file.Delete(7);
  freeBytes = 1999;
  EXPECT_EQ(persons.Add().refusal, AddRefusal::kLowDisk);
  freeBytes = 2000;
  EXPECT_EQ(persons.Add().number, 7);
}

TEST_F(PersonsFixture, NumberStatesAndWidth) {
  EXPECT_EQ(persons.NumberWidth(), 2);  // only the header record
  AddPerson("Berg", "Jan");
  EXPECT_EQ(persons.NameOf(1), ComposeName("Berg", "Jan"));
  // Two records exist, 0 and 1, so these are the header, a negative number, the first number past
  // the end and one far beyond it.
  for (int n : {0, -1, 2, 501}) {
    EXPECT_EQ(persons.StateOf(n), PersonState::kNotRecord) << n;
    EXPECT_EQ(persons.NameOf(n), NotYetEnteredName());
  }
  // One header, one named person and nine more make the 11 records.
  for (int i = 0; i < 9; ++i) persons.Add();
  EXPECT_EQ(persons.NumberWidth(), 3);  // 11 records
}

TEST_F(PersonsFixture, LinkedRecordCheckOnAReusedNumber) {
  const int a = AddPerson("Berg", "Jan");
  const int b = AddPerson("Smith", "Ann");
  file.Delete(b);  // b's leftover keys stay behind
  // The explicit length is needed: built from the literal alone, the string would end at its first
  // zero byte and the key would lose its middle.
  marriages.AddKey(1, PersonKey(b) + std::string("\0\0\0", 3) + PersonKey(a));
  AddResult again = persons.Add();
  EXPECT_EQ(again.number, b);
  EXPECT_TRUE(again.linkedRecord);
  EXPECT_TRUE(again.linkedMarriage);

  const int c = AddPerson("Cole", "Al", b);  // c is listed as b's child
  (void)c;
  marriages.DeleteKey(1, PersonKey(b) + std::string("\0\0\0", 3) + PersonKey(a));
  file.Delete(b);
  again = persons.Add();
  // Without the marriage key the two flags part, which shows that linkedRecord does not depend on
  // a marriage.
  EXPECT_TRUE(again.linkedRecord);
  EXPECT_FALSE(again.linkedMarriage);

  EXPECT_FALSE(persons.Add().linkedRecord);
}

TEST_F(PersonsFixture, LocationBits) {
  const std::string ny = LocationKey("NY", 5), la = LocationKey("LA", 2);
  persons.SetLocationBit(ny, 4, location_bit::kBirth);
  persons.SetLocationBit(ny, 4, location_bit::kMarriage);
  // Both bits share one entry for this location and person: 1 for birth plus 128 for marriage.
  EXPECT_EQ(persons.LocationBits(ny, 4), 129);
  EXPECT_EQ(locations.items().size(), 1u);

  persons.MoveLocationBit(ny, la, 4, location_bit::kBirth);
  EXPECT_EQ(persons.LocationBits(ny, 4), 128);
  EXPECT_EQ(persons.LocationBits(la, 4), 1);
  // This was the last bit left at ny, and an entry whose bits are all cleared is removed rather
  // than kept with 0.
  persons.ClearLocationBit(ny, 4, location_bit::kMarriage);
  EXPECT_EQ(locations.items(), (Items{{la + PersonKey(4), 1}}));

  // Empty locations make no entries.
  persons.SetLocationBit("", 4, location_bit::kDeath);
  persons.MoveLocationBit(la, "", 4, location_bit::kBirth);
  EXPECT_TRUE(locations.items().empty());
}

}  // namespace
}  // namespace kscrib
