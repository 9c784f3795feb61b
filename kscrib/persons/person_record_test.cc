/*
 * Checks the stored form of a person byte by byte, then the keys and name parts built from it.
 * Records are encoded, compared at fixed offsets and decoded again, or are damaged on purpose
 * before decoding. The later tests compare keys with each other, since the indexes depend on their
 * order as well as on their content. NameKey comes from the text library and is tested here with
 * names as ComposeName joins them.
 */
#include "kscrib/persons/person_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kscrib/text/names.h"

namespace kscrib {
namespace {

std::string Name(std::string_view surname, std::string_view given) {
  return ComposeName(surname, given);
}

TEST(PersonRecordTest, EveryFieldLandsAtItsOffset) {
  PersonRecord r;
  r.status = 0;
  r.sex = kSexFemale;
  r.childNumber = 2;
  r.name = Name("Smith", "Ann");
  r.birthDate = StoredDate{{0x11, 0x22, 0x33}};
  r.birthState = "NY";
  // The two bytes differ, so a swapped byte order shows: 02 is expected at offset 70 and 01 at 71.
  r.birthCounty = 0x0102;
  r.birthPlace = 0x0304;
  r.christening = 5;
  r.deathDate = StoredDate{{0x44, 0x55, 0x80}};
  r.deathState = "X";
  r.deathCounty = 6;
  r.deathPlace = 7;
  r.will = 8;
  r.burial = 9;
  r.occupation = 10;
  r.father = 11;
  r.mother = 12;
  // 500 does not fit in one byte, so both bytes of the spouse field are tested.
  r.spouse = 500;
  r.note = 13;
  r.immigration = 14;
  r.flags = person_flag::kHistoryNote | person_flag::kFatherUncertain;
  r.ordinances = 15;
  r.sources = 16;

  const auto b = r.Encode();
  ASSERT_EQ(b.size(), 112u);
  EXPECT_EQ(b[2], 3 | (2 << 2));
  // The length counts the separator: 5 + 1 + 3.
  EXPECT_EQ(b[3], 9);  // "Smith" 0 "Ann"
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4]), 9), Name("Smith", "Ann"));
  // The text fills offsets 4 to 12, so 13 is the first unused byte.
  EXPECT_EQ(b[13], 0);  // unused name bytes are zeros
  EXPECT_EQ(b[64], 0x11);
  EXPECT_EQ(b[66], 0x33);
  EXPECT_EQ(b[67], 2);
  EXPECT_EQ(b[68], 'N');
  EXPECT_EQ(b[69], 'Y');
  EXPECT_EQ(b[70], 0x02);
  EXPECT_EQ(b[71], 0x01);
  EXPECT_EQ(b[72], 0x04);
  EXPECT_EQ(b[74], 5);
  EXPECT_EQ(b[78], 0x80);
  EXPECT_EQ(b[79], 1);
  EXPECT_EQ(b[80], 'X');
  EXPECT_EQ(b[82], 6);
  EXPECT_EQ(b[84], 7);
  EXPECT_EQ(b[86], 8);
  EXPECT_EQ(b[88], 9);
  EXPECT_EQ(b[90], 10);
  EXPECT_EQ(b[92], 11);
  EXPECT_EQ(b[94], 12);
  EXPECT_EQ(b[96], 500 & 0xFF);
  EXPECT_EQ(b[97], 500 >> 8);
  EXPECT_EQ(b[98], 13);
  EXPECT_EQ(b[100], 14);
  // History note (8) plus father uncertain (1).
  EXPECT_EQ(b[102], 9);
  EXPECT_EQ(b[104], 15);
  EXPECT_EQ(b[106], 16);
  // The round trip covers the fields not checked above, and fails if Decode leaves out one that
  // was set.
  EXPECT_EQ(PersonRecord::Decode(b.data()), r);
}

TEST(PersonRecordTest, NewPersonAndDeletedRecord) {
  const auto b = PersonRecord::NewPerson().Encode();
  EXPECT_EQ(b[2], 63 << 2);  // sex 0, child number not given
  EXPECT_EQ(b[3], 1);
  EXPECT_EQ(b[4], 0);
  // Bytes 2 to 4 were checked above and the status is not tested here; from offset 5 on a new
  // record is all zeros.
  EXPECT_TRUE(std::all_of(b.begin() + 5, b.end(), [](uint8_t c) { return c == 0; }));

  // A freed record: the status word is the free-list link (here -1).
  auto raw = b;
  raw[0] = raw[1] = 0xFF;
  EXPECT_EQ(PersonRecord::Decode(raw.data()).status, -1);
}

TEST(PersonRecordTest, DamagedStringLengthsAreCutToTheirFields) {
  PersonRecord::Bytes b{};
  b[3] = 200;   // name length beyond 60
  b[67] = 9;    // state length beyond 2
  // Fills exactly the 60 name characters. The state bytes stay zero, yet they count as characters,
  // because the length byte alone decides the size.
  std::fill(b.begin() + 4, b.begin() + 64, 'A');
  const PersonRecord r = PersonRecord::Decode(b.data());
  EXPECT_EQ(r.name.size(), 60u);
  EXPECT_EQ(r.birthState.size(), 2u);
}

TEST(PersonRecordTest, PersonKeyIsHighByteFirstAndInvertible) {
  // The length is given because a key may hold zero bytes, at which a plain literal would end.
  EXPECT_EQ(PersonKey(0x0102), std::string("\x01\x02", 2));
  EXPECT_EQ(PersonKey(7), std::string("\0\x07", 2));
  // 255 and 256 lie on either side of the carry into the high byte.
  for (int n : {0, 1, 255, 256, 499, 500}) EXPECT_EQ(PersonFromKey(PersonKey(n)), n);
  // Reads the second number of a longer key, as in the key of a couple.
  EXPECT_EQ(PersonFromKey(std::string("\0\x07\x01\x09", 4), 2), 0x0109);
  // Keys sort like the numbers they hold.
  EXPECT_LT(PersonKey(255), PersonKey(256));
}

TEST(PersonRecordTest, NameParts) {
  struct Case {
    std::string name, surname, given, editSurname, editGiven;
  } cases[] = {
      {Name("Smith", "John"), "Smith", "John", "Smith", "John"},
      {Name("", "John"), "???", "John", "", "John"},
      {Name("Smith", ""), "Smith", "???", "Smith", ""},
      {std::string(1, '\0'), "???", "???", "", ""},
      {"NoSeparator", "", "", "NoSeparator", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Surname(c.name), c.surname);
    EXPECT_EQ(GivenNames(c.name), c.given);
    EXPECT_EQ(SurnameForEdit(c.name), c.editSurname);
    EXPECT_EQ(GivenNamesForEdit(c.name), c.editGiven);
  }
  // 40 + 1 + 40 makes 81 characters, cut to 60.
  EXPECT_EQ(ComposeName(std::string(40, 'S'), std::string(40, 'G')).size(), 60u);
}

TEST(PersonRecordTest, ChildKeysOfBothParents) {
  // Father 7, mother 9, child number 2: found under each parent.
  EXPECT_EQ(ChildKey(7, 9, 2), std::string("\0\x07\0\x09\x02", 5));
  EXPECT_EQ(ChildKey(9, 7, 2), std::string("\0\x09\0\x07\x02", 5));
  EXPECT_EQ(ChildKey(7, 9, kChildNumberNotGiven).back(), '\x3F');
  // Children of a couple in child-number order, 63 (not given) last.
  EXPECT_LT(ChildKey(7, 9, 2), ChildKey(7, 9, 3));
  EXPECT_LT(ChildKey(7, 9, 62), ChildKey(7, 9, 63));
}

// The order Person.IXN gives: the name keys of the person index.
TEST(PersonRecordTest, NameKeysSortAsTheIndexNeeds) {
  EXPECT_EQ(NameKey(Name("smith", "John")), NameKey(Name("SMITH", "John")));
  EXPECT_EQ(NameKey(Name("Smith", "John")), NameKey(Name("SMITH", "John")));
  EXPECT_EQ(NameKey(Name("O'Brien", "Pat")), NameKey(Name("O-Brien", "Pat")));
  // A shorter surname sorts before a longer one that begins with it, whatever the given names are.
  EXPECT_LT(NameKey(Name("Smith", "Zachary")), NameKey(Name("Smithe", "Adam")));
  EXPECT_LT(NameKey(Name("Smith", "John")), NameKey(Name("Smith", "Zachary")));
  // The space after \xAF also ends the hex escape; a B directly behind it would be read as a
  // further digit.
  const std::string van = Name("\xAEvan\xAF Berg", "Hendrik");
  // The marked "van" is left out of the surname for sorting, so the name belongs among the Bergs,
  // between Adams and Cole.
  EXPECT_EQ(NameKey(van), NameKey(Name("Berg", "Hendrik  van")));
  EXPECT_GT(NameKey(van), NameKey(Name("Adams", "Zoe")));
  EXPECT_LT(NameKey(van), NameKey(Name("Cole", "Al")));
  // Only the first 24 characters count.
  EXPECT_EQ(NameKey(Name("Abcdefghijklmnopqrst", "Johnny")),
            NameKey(Name("Abcdefghijklmnopqrst", "Johnsmith")));
  EXPECT_EQ(NameKey(Name(std::string(30, 'A'), "B")).size(), 15u);
}

}  // namespace
}  // namespace kscrib
