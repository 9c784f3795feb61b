#include "kscrib/events/text_line.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kscrib
