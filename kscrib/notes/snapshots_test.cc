#include "kscrib/notes/snapshots.h"

#include <gtest/gtest.h>

#include "kscrib/screen/test_support.h"

namespace kscrib {
namespace {

class SnapshotsTest : public ::testing::Test, public testing::ScreenFixture {
 protected:
  SnapshotsTest() {
    dir = testing::MakeTempDir();
    EXPECT_EQ(screen.screensFile().Open(testing::WriteScreensFile(dir, 12)), 0);
    snapshots_.hooks().viewed = [this](int record) { viewed_ = record; };
    snapshots_.hooks().cleared = [this] { ++cleared_; };
  }
  int Records() {
    int n = 0;
    screen.screensFile().RecordCount(&n);
    return n;
  }
  // F9, a letter of the menu, then the keys of the viewer.
  void F9(const std::string& menu, const std::string& viewer = "") {
    hm.Type(menu + viewer);
    uint8_t code = 0;
    snapshots_.Run(code);
    EXPECT_EQ(code, code::kNoOp);
  }

  Snapshots snapshots_{keys};
  int viewed_ = 0, cleared_ = 0;
};

TEST_F(SnapshotsTest, SavedScreensAreViewedInTurnAndCleared) {
  snapshots_.AtStart();
  EXPECT_EQ(snapshots_.Current(), 0);
  F9("V");  // nothing to view
  EXPECT_EQ(ErrorBeeps(), 1);
  screen.SetColour(colour::kStatusRow, 0x4F);
  screen.WriteText("first", 1, 5, 7);
  screen.WriteText("hidden", 1, 6, 0x4F);  // the colour of entry 18: kept as blanks
  F9("S");
  EXPECT_EQ(Records(), 13);
  EXPECT_EQ(snapshots_.Current(), 12);
  EXPECT_EQ(hm.Text(1, 12, 5), "     ");  // the box is gone
  screen.WriteText("second", 1, 5, 7);
  F9("S");
  EXPECT_EQ(Records(), 14);

  // V shows record 12; N goes on to 13 and from the last back to 12.
  F9("V", "NNQ");
  EXPECT_EQ(viewed_, 12);
  EXPECT_EQ(hm.Text(1, 5, 6), "second");  // the screen as it was
  ScreenBuffer image;
  ASSERT_TRUE(snapshots_.Read(12, image));
  EXPECT_EQ(image[Screen::Offset(1, 5)], 'f');
  EXPECT_EQ(image[Screen::Offset(1, 6)], ' ');
  EXPECT_EQ(image[Screen::Offset(1, 6) + 1], screen.Colour(colour::kHighlight));
  F9("P", "Q");
  EXPECT_EQ(viewed_, 13);  // P from the first goes to the last

  F9("C");
  EXPECT_EQ(Records(), 12);
  EXPECT_EQ(snapshots_.Current(), 0);
  EXPECT_EQ(cleared_, 1);
  snapshots_.AtStart();
  EXPECT_EQ(snapshots_.Current(), 0);
}

TEST_F(SnapshotsTest, NoSaveWithoutSpaceOnTheDisk) {
  hm.files.SetFreeSpace(Snapshots::kSpaceNeeded);
  F9("S");
  EXPECT_EQ(Records(), 12);
  EXPECT_EQ(snapshots_.Current(), 0);
  EXPECT_EQ(ErrorBeeps(), 1);
  hm.files.SetFreeSpace(Snapshots::kSpaceNeeded + 1);
  F9("S");
  EXPECT_EQ(Records(), 13);
  snapshots_.AtStart();
  EXPECT_EQ(snapshots_.Current(), 12);
}

}  // namespace
}  // namespace kscrib
