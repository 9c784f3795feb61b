#include "kscrib/textlines/text_line.h"
#include "kscrib/textlines/text_line_field.h"

#include <gtest/gtest.h>

#include "kscrib/entry/entry_test_support.h"
#include "kscrib/storage/data_file.h"
#include "kscrib/storage/index_file.h"
#include "kscrib/storage/storage_adapters.h"
#include "kscrib/storage/test_dir.h"

namespace kscrib {
namespace {

TEST(LineKey, WeightsLettersByPlaceAndMarksTheLinePool) {
  // B=2, o=15, s=19, t=20, o=15, n=14: 2*1 + 15*2 + 19*3 + 20*4 + 15*5 + 14*6 = 328.
  EXPECT_EQ(LineHash("Boston", kCountyPool), 328);
  EXPECT_EQ(LineHash("Boston", kLinePool), 0x8000 | 328);
  EXPECT_EQ(LineKey("Boston", kLinePool), std::string("\x81\x48", 2));
  EXPECT_EQ(LineKey("Boston", kCountyPool), std::string("\x01\x48", 2));
  // Case, spaces, digits and punctuation do not change the key.
  EXPECT_EQ(LineKey("boston", kLinePool), LineKey("B.O.S.T.O.N. 1846", kLinePool));
  EXPECT_EQ(LineKey("", kCountyPool), std::string("\0\0", 2));
  // Accented letters are not among A-Z.
  EXPECT_EQ(LineKey("M\x81nchen", kLinePool), LineKey("Mnchen", kLinePool));
  // 16-bit arithmetic: 60 Z's weigh 26 * 1830 = 47580, which still fits.
  EXPECT_EQ(LineHash(std::string(60, 'Z'), kLinePool), 0x8000 | 47580);
  // The longest county name stays below the top bit.
  EXPECT_LT(LineHash(std::string(20, 'Z'), kCountyPool), 0x8000);
}

TEST(TextLineRecord, LayoutOfBothPools) {
  uint8_t line[kLinePoolRecordLength];
  EncodeTextLine({0, 1, "Boston, Suffolk, Massachusetts"}, kLinePool, line);
  EXPECT_EQ(line[0], 0);
  EXPECT_EQ(line[1], 0);
  EXPECT_EQ(line[2], 1);
  EXPECT_EQ(line[3], 30);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(line + 4), 6), "Boston");
  EXPECT_EQ(line[63], 0);
  TextLineRecord back = DecodeTextLine(line, kLinePool);
  EXPECT_EQ(back.text, "Boston, Suffolk, Massachusetts");
  EXPECT_TRUE(back.InUse());
  EXPECT_FALSE(back.Shared());

  uint8_t county[kCountyPoolRecordLength];
  EncodeTextLine({0, 0, std::string(25, 'x')}, kCountyPool, county);
  EXPECT_EQ(county[3], 20);  // cut to the pool's maximum
  EXPECT_TRUE(DecodeTextLine(county, kCountyPool).Shared());
  county[3] = 200;           // a damaged length byte
  EXPECT_EQ(DecodeTextLine(county, kCountyPool).text.size(), 20u);
  county[0] = 0xFF;          // a free record carries its next-free link here
  county[1] = 0xFF;
  EXPECT_FALSE(DecodeTextLine(county, kCountyPool).InUse());
}

// The two pools and PNotes.IXN in a temporary directory, with the real line editor.
struct PoolTest : ::testing::Test, kscrib::testing::EntryFixture {
  PoolTest() {
    for (int e = 1; e <= 18; ++e) screen.SetColour(e, uint8_t(e));
    linesFile.Create(tmp / "PNOTES.DAT", kLinePoolRecordLength);
    countiesFile.Create(tmp / "COUNTY.DAT", kCountyPoolRecordLength);
    index.Create(tmp / "PNotes.IXN", 2, true);
  }
  ~PoolTest() override {
    linesFile.Close();
    countiesFile.Close();
    index.Close();
  }

  // Types text into a line field (after clearing it with Esc when it has a line).
  uint16_t Type(RecordFile& pool, PoolKind kind, uint16_t reference, const std::string& text) {
    std::string script = pool.ValidRecordNumber(reference) ? "{Esc}" : "";
    kscrib::testing::Script(hm, script + text + "{Enter}");
    uint8_t code = 0;
    fields.EditTextLineField(pool, kind, reference, ditto, 5, 10, MakeKeySet({code::kEnter}), code);
    EXPECT_EQ(code, code::kEnter);
    return reference;
  }
  TextLineRecord Record(RecordFile& pool, uint16_t n) {
    std::vector<uint8_t> buf(size_t(pool.RecordLength()));
    pool.Get(n, buf.data());
    return DecodeTextLine(buf.data(), PoolKindOf(pool));
  }
  bool Indexed(const std::string& key, int n) {
    int data = 0;
    std::string k = key;
    for (bool ok = index.FindExact(data, key); ok && k == key; ok = index.Next(data, k)) {
      if (data == n) return true;
    }
    return false;
  }
  void ExpectSound() {
    EXPECT_TRUE(linesFile.Verify().empty());
    EXPECT_TRUE(countiesFile.Verify().empty());
    EXPECT_TRUE(index.Verify().empty());
  }

  kscrib::testing::TempDir tmp;
  Storage storage{hm.files};
  DataFile linesFile{storage};
  DataFile countiesFile{storage};
  IndexFile index{storage};
  DataFileRecords lines{linesFile}, counties{countiesFile};
  IndexFileKeys indexKeys{index};
  TextLinePools records{indexKeys};
  TextLineFields fields{records, screen, editor};
  std::string ditto;
};

TEST_F(PoolTest, SharedLineSurvivesTheDeletionOfEveryUser) {
  uint16_t a = Type(lines, kLinePool, 0, "Boston, Suffolk, Massachusetts");
  ASSERT_NE(a, 0);
  EXPECT_EQ(Record(lines, a).owner, 1);
  uint16_t b = Type(lines, kLinePool, 0, "Boston, Suffolk, Massachusetts");
  EXPECT_EQ(b, a);  // found again: one record for both
  EXPECT_EQ(Record(lines, a).owner, 0);
  EXPECT_EQ(linesFile.UsedRecords(), 1);

  records.ReleaseTextLine(lines, a, kLinePool);
  records.ReleaseTextLine(lines, b, kLinePool);
  EXPECT_TRUE(Record(lines, a).InUse());
  EXPECT_TRUE(Indexed(LineKey("Boston, Suffolk, Massachusetts", kLinePool), a));
  ExpectSound();
}

TEST_F(PoolTest, OwnedLineGoesWithItsIndexEntry) {
  uint16_t a = Type(lines, kLinePool, 0, "Salem");
  uint16_t kept = Type(lines, kLinePool, 0, "Danvers");
  EXPECT_TRUE(Indexed(LineKey("Salem", kLinePool), a));
  uint16_t cleared = Type(lines, kLinePool, a, "");  // emptying the field releases it
  EXPECT_EQ(cleared, 0);
  EXPECT_FALSE(Record(lines, a).InUse());
  EXPECT_FALSE(Indexed(LineKey("Salem", kLinePool), a));
  EXPECT_EQ(records.LineText(lines, kept), "Danvers");
  // Releasing a deleted or invalid line does nothing.
  records.ReleaseTextLine(lines, a, kLinePool);
  records.ReleaseTextLine(lines, 999, kLinePool);
  EXPECT_EQ(linesFile.UsedRecords(), 1);
  ExpectSound();
}

TEST_F(PoolTest, EqualKeysWithDifferentTextsCoexist) {
  uint16_t upper = Type(lines, kLinePool, 0, "Boston");
  uint16_t lower = Type(lines, kLinePool, 0, "boston");  // same key, another text
  uint16_t dotted = Type(lines, kLinePool, 0, "B.O.S.T.O.N.");
  EXPECT_NE(upper, lower);
  EXPECT_NE(lower, dotted);
  EXPECT_EQ(Record(lines, lower).owner, 1);
  // Each text is found again as itself.
  EXPECT_EQ(Type(lines, kLinePool, 0, "boston"), lower);
  EXPECT_EQ(Type(lines, kLinePool, 0, "B.O.S.T.O.N."), dotted);
  EXPECT_EQ(Type(lines, kLinePool, 0, "Boston"), upper);
  records.ReleaseTextLine(lines, upper, kLinePool);  // shared now: stays
  EXPECT_EQ(linesFile.UsedRecords(), 3);
  ExpectSound();
}

TEST_F(PoolTest, ChangingTheTextLeavesTheOldLine) {
  uint16_t a = Type(lines, kLinePool, 0, "Salem");
  uint16_t b = Type(lines, kLinePool, a, "Salem Village");
  EXPECT_NE(a, b);
  EXPECT_EQ(records.LineText(lines, a), "Salem");
  EXPECT_EQ(Record(lines, a).owner, 1);
  // Unchanged text: nothing happens.
  kscrib::testing::Script(hm, "{Enter}");
  uint8_t code = 0;
  uint16_t same = b;
  fields.EditTextLineField(lines, kLinePool, same, ditto, 5, 10, MakeKeySet({code::kEnter}), code);
  EXPECT_EQ(same, b);
  EXPECT_EQ(linesFile.UsedRecords(), 2);
}

TEST_F(PoolTest, CountyPoolTakesTwentyCharactersAndKeepsItsOwnKeys) {
  uint16_t county = Type(counties, kCountyPool, 0, "Essex");
  uint16_t line = Type(lines, kLinePool, 0, "Essex");
  EXPECT_EQ(county, line);  // the same number in two files, told apart by the key
  uint16_t c = Type(counties, kCountyPool, 0, "Middlesex Middlesex Middlesex");
  EXPECT_EQ(records.LineText(counties, c), "Middlesex Middlesex");  // 20 typed, trimmed
  EXPECT_TRUE(Indexed(LineKey("Essex", kCountyPool), county));
  EXPECT_TRUE(Indexed(LineKey("Essex", kLinePool), line));
  records.ReleaseTextLine(counties, county, kCountyPool);
  EXPECT_FALSE(Indexed(LineKey("Essex", kCountyPool), county));
  EXPECT_EQ(records.LineText(lines, line), "Essex");
  ExpectSound();
}

TEST_F(PoolTest, NewLinesAreMarkedAndShownLinesUseEntry1) {
  Type(lines, kLinePool, 0, "Ipswich");
  EXPECT_EQ(hm.Attr(5, 10), colour::kTitle);
  EXPECT_EQ(hm.Attr(11, 10), colour::kTitle);
  EXPECT_NE(hm.Attr(12, 10), colour::kTitle);
  uint16_t again = Type(lines, kLinePool, 0, "Ipswich");
  EXPECT_NE(hm.Attr(5, 10), colour::kTitle);  // found again: not new
  fields.ShowTextLine(lines, again, 30, 12);
  EXPECT_EQ(hm.Text(30, 12, 7), "Ipswich");
  EXPECT_EQ(hm.Attr(30, 12), colour::kNormal);
  fields.ShowTextLine(lines, 0, 30, 13);
  fields.ShowTextLine(lines, 4000, 30, 13);
  EXPECT_EQ(hm.Text(30, 13, 7), "       ");
}

TEST_F(PoolTest, ReferenceToADeletedLineIsClearedAndPassedOver) {
  uint16_t a = Type(lines, kLinePool, 0, "Topsfield");
  Type(lines, kLinePool, 0, "Boxford");
  records.ReleaseTextLine(lines, a, kLinePool);
  uint8_t code = 0;
  uint16_t reference = a;
  fields.EditTextLineField(lines, kLinePool, reference, ditto, 5, 10, MakeKeySet({code::kEnter}),
                           code);
  EXPECT_EQ(reference, 0);
  EXPECT_EQ(code, code::kEnter);
  // A number beyond the file is no line: edited from empty.
  reference = 500;
  EXPECT_EQ(Type(lines, kLinePool, reference, "Rowley"), a);  // reuses the deleted record
  EXPECT_EQ(records.LineText(lines, a), "Rowley");
}

// A form whose edit may still be discarded keeps the line of an emptied field.
TEST_F(PoolTest, AnEmptiedFieldCanKeepItsLineForTheCaller) {
  const uint16_t a = Type(lines, kLinePool, 0, "Topsfield");
  kscrib::testing::Script(hm, "{Esc}{Enter}");
  uint8_t code = 0;
  uint16_t reference = a;
  fields.EditTextLineField(lines, kLinePool, reference, ditto, 5, 10, MakeKeySet({code::kEnter}),
                           code, /*releaseEmptied=*/false);
  EXPECT_EQ(reference, 0);
  EXPECT_EQ(records.LineText(lines, a), "Topsfield");
}

TEST_F(PoolTest, TextDatesInTheCountyFileAreNoLines) {
  // A text-date record starts with its length and text, so its status word is not 0.
  uint8_t textDate[kCountyPoolRecordLength] = {10, 'a', 'b', 'o', 'u', 't'};
  int n = counties.Add(textDate);
  EXPECT_EQ(records.LineText(counties, uint16_t(n)), "");
  records.ReleaseTextLine(counties, uint16_t(n), kCountyPool);
  EXPECT_EQ(countiesFile.UsedRecords(), 1);
}

}  // namespace
}  // namespace kscrib
