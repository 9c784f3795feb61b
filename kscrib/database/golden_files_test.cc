// Database files as old files hold them: images built by hand from the layout tables of
// PERSONS.DAT, Person.IXN and MARRY.DAT (record and header offsets, little-endian words,
// length-prefixed strings, the three-byte dates, the packed name keys), not from the code's
// own encoders. The record libraries must write exactly these bytes and read them back.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "kscrib/database/database.h"
#include "kscrib/storage/test_dir.h"
#include "kscrib/text/names.h"
#include "platform/headless/headless.h"

namespace kscrib {
namespace {

// Bytes of an image at one offset.
struct At {
  size_t offset;
  std::vector<uint8_t> bytes;
};

// A file of size bytes: zeros, with the given bytes at their offsets.
std::string Image(size_t size, std::initializer_list<At> parts) {
  std::string image(size, '\0');
  for (const At& part : parts) {
    for (size_t i = 0; i < part.bytes.size(); ++i) {
      image.at(part.offset + i) = static_cast<char>(part.bytes[i]);
    }
  }
  return image;
}

// The two persons and their marriage.
//   Adam BAKER, male (sex 1), child number 2: byte 2 = 1 | 2 << 2 = 0x09; born exactly
//     8 Jul 1946 in NY: 3 + (7 * 33 + 8) * 8 + 1946 * 4096 = 0x79A77B; died in 2001, the
//     year only: 3 + 32 * 8 + 2001 * 4096 = 0x7D1103; spouse 2.
//   Mary BAKER, female (sex 3), no child number (63): byte 2 = 3 | 63 << 2 = 0xFF; spouse 1.
//   Their marriage, exactly 12 Jun 1970 in NY: 3 + (6 * 33 + 12) * 8 + 1970 * 4096 = 0x7B2693.
const std::string kPersonsImage = Image(3 * 112, {
    // Record 0: no free record (-1), none free, Int1 0, three records.
    {0, {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00}},
    // Record 1 at 112.
    {112 + 2, {0x09}},
    {112 + 3, {10, 'B', 'A', 'K', 'E', 'R', 0, 'A', 'd', 'a', 'm'}},
    {112 + 64, {0x7B, 0xA7, 0x79}},
    {112 + 67, {2, 'N', 'Y'}},
    {112 + 76, {0x03, 0x11, 0x7D}},
    {112 + 96, {0x02, 0x00}},
    // Record 2 at 224.
    {224 + 2, {0xFF}},
    {224 + 3, {10, 'B', 'A', 'K', 'E', 'R', 0, 'M', 'a', 'r', 'y'}},
    {224 + 96, {0x01, 0x00}},
});

// Person.IXN: pages of 163 + 32 * 15 = 643 bytes. The name keys pack the 5-bit codes of the
// characters (letters A..Z 3..28, the separator 0), first bit highest:
//   B A K E R 0 A d a m = 00100 00011 01101 00111 10100 00000 00011 00110 00011 01111
//                       = 20 DA 7A 00 66 1B C0
//   B A K E R 0 M a r y = 00100 00011 01101 00111 10100 00000 01111 00011 10100 11011
//                       = 20 DA 7A 01 E3 A6 C0
const std::string kNamesImage = Image(2 * 643, {
    // Header: no free page, root page 1, two records.
    {0, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00}},
    // Page 1, a leaf of two items of 20 bytes: data reference, page reference, key length, key.
    {643, {2, 0x00, 0x00}},
    {643 + 3, {0x01, 0x00, 0x00, 0x00, 7, 0x20, 0xDA, 0x7A, 0x00, 0x66, 0x1B, 0xC0}},
    {643 + 23, {0x02, 0x00, 0x00, 0x00, 7, 0x20, 0xDA, 0x7A, 0x01, 0xE3, 0xA6, 0xC0}},
});

const std::string kMarriagesImage = Image(2 * 22, {
    {0, {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00}},
    // Record 1: husband 1, wife 2, the date, no second date, a marriage, NY.
    {22 + 2, {0x01, 0x00, 0x02, 0x00, 0x93, 0x26, 0x7B}},
    {22 + 13, {2, 'N', 'Y'}},
});

PersonRecord Adam() {
  PersonRecord r = PersonRecord::NewPerson();
  r.sex = kSexMale;
  r.childNumber = 2;
  r.name = ComposeName("BAKER", "Adam");
  r.birthDate = EncodeDate(1946, 7, 8, DateQualifier::kExact);
  r.birthState = "NY";
  r.deathDate = EncodeDate(2001, 0, 0, DateQualifier::kExact);
  r.spouse = 2;
  return r;
}

PersonRecord Mary() {
  PersonRecord r = PersonRecord::NewPerson();
  r.sex = kSexFemale;
  r.name = ComposeName("BAKER", "Mary");
  r.spouse = 1;
  return r;
}

MarriageRecord Wedding() {
  MarriageRecord m;
  m.husband = 1;
  m.wife = 2;
  m.date = EncodeDate(1970, 6, 12, DateQualifier::kExact);
  m.state = "NY";
  return m;
}

struct GoldenFilesTest : ::testing::Test {
  // Opens the database of the directory (a new one is made), with the database object.
  void Open() {
    SilentDialogue silent;
    catalogue.OpenDatabase(tmp.dir(), silent);
    db = std::make_unique<Database>(DatabaseFiles::Of(catalogue), tmp.dir(), &fs);
  }
  void Close() {
    db.reset();
    catalogue.CloseAll(true);
  }

  testing::TempDir tmp;
  testing::NoSyncFileSystem fs;
  platform::headless::VirtualClock clock;
  Storage storage{fs};
  Catalogue catalogue{storage, clock};
  std::unique_ptr<Database> db;
};

TEST_F(GoldenFilesTest, ThePersonsAndTheirMarriageAreWrittenAsTheLayoutSays) {
  Open();
  for (const PersonRecord& r : {Adam(), Mary()}) {
    const int n = db->persons().Add().number;
    db->persons().Write(n, r);
    db->persons().Reindex(n, IndexedFields{}, r);
  }
  EXPECT_EQ(db->marriages().AddMarriage(Wedding()), 1);
  Close();
  EXPECT_EQ(testing::ReadAll(tmp / "PERSONS.DAT"), kPersonsImage);
  EXPECT_EQ(testing::ReadAll(tmp / "Person.IXN"), kNamesImage);
  EXPECT_EQ(testing::ReadAll(tmp / "MARRY.DAT"), kMarriagesImage);
}

TEST_F(GoldenFilesTest, FilesWrittenByHandAreReadAsTheLayoutSays) {
  Open();
  Close();
  testing::WriteAll(tmp / "PERSONS.DAT", kPersonsImage);
  testing::WriteAll(tmp / "Person.IXN", kNamesImage);
  testing::WriteAll(tmp / "MARRY.DAT", kMarriagesImage);
  Open();
  PersonRecord r;
  ASSERT_TRUE(db->persons().Read(1, r));
  EXPECT_EQ(r, Adam());
  ASSERT_TRUE(db->persons().Read(2, r));
  EXPECT_EQ(r, Mary());
  MarriageRecord m;
  ASSERT_TRUE(db->marriages().Read(1, m));
  EXPECT_EQ(m, Wedding());
  int person = 0;
  EXPECT_TRUE(db->persons().files().names.FindExact(person, NameKey(ComposeName("BAKER", "Mary"))));
  EXPECT_EQ(person, 2);
  EXPECT_TRUE(db->data(kPersons).Verify().empty());
  EXPECT_TRUE(db->index(kPersonIxn).Verify().empty());
  Close();
}

}  // namespace
}  // namespace kscrib
