#include "kscrib/notes/scratch_pad.h"

#include <gtest/gtest.h>

#include "kscrib/entry/entry_test_support.h"
#include "kscrib/storage/memory_files.h"

namespace kscrib {
namespace {

using testing::Script;

class ScratchPadTest : public ::testing::Test, public testing::ScreenFixture {
 protected:
  ScratchPadTest() {
    std::vector<uint8_t> empty(81, 0);
    for (int n = 1; n <= 48; ++n) macros_.Add(empty.data());
    WriteScratchPadLine(macros_, 3, "kept from before");
    WriteScratchPadLine(macros_, 25, "macro A");
  }
  void Run(const std::string& keys) {
    Script(hm, keys);
    uint8_t code = 0;
    ScratchPad(this->keys, editor_, entry_, macros_, code);
    EXPECT_EQ(code, code::kNoOp);
    EXPECT_FALSE(entry_.scratchPadOpen);
  }

  testing::RecordingHotKeys hotKeys_;
  EntryContext entry_;
  LineEditor editor_{keys, hotKeys_, entry_};
  MemoryRecordFile macros_{81};
};

TEST_F(ScratchPadTest, LinesAreEditedInPlaceAndWrittenToTheirRecords) {
  Script(hm, "first{Enter}{Down}{End} line");
  uint8_t code = 0;
  RunToEnd([&] { ScratchPad(keys, editor_, entry_, macros_, code); });
  EXPECT_EQ(hm.Text(35, 1, 12), " SCRATCHPAD ");
  EXPECT_EQ(hm.Text(1, 4, 16), "kept from before");
  entry_.scratchPadOpen = false;
  Run("first{Enter}{Enter}{End} too{Up}{Up}{Up}last{F10}");
  EXPECT_EQ(ScratchPadLine(macros_, 1), "first");
  EXPECT_EQ(ScratchPadLine(macros_, 3), "kept from before too");
  EXPECT_EQ(ScratchPadLine(macros_, 24), "last");
  EXPECT_EQ(ScratchPadLine(macros_, 25), "macro A");  // the macros are not the pad's
}

TEST_F(ScratchPadTest, AltCClearsThePadAfterYes) {
  Script(hm, "x");
  hm.Key(platform::AltLetter('C'));
  Script(hm, "N");
  hm.Key(platform::AltLetter('C'));
  Script(hm, "Ynew{F10}");
  Run("");
  for (int n = 2; n <= 24; ++n) EXPECT_EQ(ScratchPadLine(macros_, n), "") << n;
  EXPECT_EQ(ScratchPadLine(macros_, 1), "new");
}

}  // namespace
}  // namespace kscrib
