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
    Key code = code::kNoOp;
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
  Key code = code::kNoOp;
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

// Every character the editor takes goes into a pad line as typed: none of them ends the line
// as a key of the pad ("." is not Alt-C, whose scan code has its number).
TEST_F(ScratchPadTest, EveryTypableCharacterIsStoredAsTyped) {
  const std::vector<std::string> lines = testing::TypableLines(kScratchPadWidth);
  for (const std::string& line : lines) {
    testing::TypeText(hm, line);
    Script(hm, "{Enter}");
  }
  Script(hm, "{F10}");
  Run("");
  for (size_t n = 0; n < lines.size(); ++n) {
    EXPECT_EQ(ScratchPadLine(macros_, static_cast<int>(n) + 1), lines[n]) << n;
  }
  EXPECT_EQ(ErrorBeeps(), 0);
}

// A pad line keeps a lone " or ' (which a form's field takes as its ditto key); its blanks at
// either end go, as in every field.
TEST_F(ScratchPadTest, ALoneQuoteIsKept) {
  const std::vector<std::string> typed = {" !\"#$ leading", "trailing  ", "\"", "'", " "};
  const std::vector<std::string> lines = {"!\"#$ leading", "trailing", "\"", "'", ""};
  for (const std::string& line : typed) {
    Script(hm, "{CY}");  // line 3 held a text
    testing::TypeText(hm, line);
    Script(hm, "{Enter}");
  }
  Script(hm, "{F10}");
  Run("");
  for (size_t n = 0; n < lines.size(); ++n) {
    EXPECT_EQ(ScratchPadLine(macros_, static_cast<int>(n) + 1), lines[n]) << n;
  }
}

}  // namespace
}  // namespace kscrib
