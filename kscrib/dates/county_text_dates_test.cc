/*
 * Runs text dates through a real file in a temporary directory, checking the bytes on disk, the
 * handling of bad record numbers and the reuse of a deleted record.
 */
#include "kscrib/dates/county_text_dates.h"

#include <gtest/gtest.h>

#include "kscrib/dates/date_field.h"
#include "kscrib/storage/test_dir.h"
#include "platform/posix_files.h"

namespace kscrib {
namespace {

struct CountyFile : ::testing::Test {
  CountyFile() { county.Create(dir / "COUNTY.DAT", kTextDateRecordLength); }
  ~CountyFile() override {
    // A test may already have closed the file to read its bytes.
    if (county.IsOpen()) county.Close();
  }
  testing::TempDir dir;
  platform::PosixFileSystem files;
  // Storage needs files, county needs storage and texts needs county, so this order of declaration
  // must stay.
  Storage storage{files};
  DataFile county{storage};
  CountyTextDates texts{county};
};

TEST_F(CountyFile, TextDateRecordLayout) {
  uint16_t r = texts.AddText("abt. Mid-Summer 1850, or later");  // cut to 23
  EXPECT_EQ(r, 1);
  county.Close();
  std::string bytes = testing::ReadAll(dir / "COUNTY.DAT");
  // Two records of 24 bytes: record 0 and the added record 1, with its length byte at 24 and its
  // text from 25.
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(uint8_t(bytes[24]), 23);
  EXPECT_EQ(bytes.substr(25, 23), "abt. Mid-Summer 1850, o");
}

TEST_F(CountyFile, RewriteInPlaceDeleteAndInvalidNumbers) {
  uint16_t a = texts.AddText("spring 1850");
  uint16_t b = texts.AddText("before the war");
  texts.RewriteText(a, "summer 1850");
  EXPECT_EQ(texts.ReadText(a), "summer 1850");
  EXPECT_EQ(texts.ReadText(b), "before the war");
  // Record 0 counts too, so 3 is the first number past the end.
  EXPECT_EQ(county.Length(), 3);
  EXPECT_EQ(texts.ReadText(0), "");
  EXPECT_EQ(texts.ReadText(3), "");
  EXPECT_EQ(texts.ReadText(0xFFFF), "");
  texts.RewriteText(9, "never written");
  EXPECT_EQ(county.Length(), 3);

  ReleaseTextDate(StoredDate::TextDate(a), texts);
  EXPECT_EQ(county.UsedRecords(), 1);
  // The county pool and the text dates share the free list.
  EXPECT_EQ(county.New(), a);
  EXPECT_TRUE(county.Verify().empty());
}

}  // namespace
}  // namespace kscrib
