/*
 * Checks PlainChar against a table, then runs the captures on a simulated screen, keyboard, file
 * directory and printer. The fixture paints one known screen and opens today's text file, and
 * Expected builds the text a capture of that screen must give. In the typing test the keys are
 * queued before the call, because TypingToPrinter reads them until F10.
 */
#include "kscrib/output/screen_capture.h"

#include <gtest/gtest.h>

#include "kscrib/output/output_test_support.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

// The cases sit on the edges of the ranges: 127 and 173 end the * range, and 223 and 224 are where
// file and printer part (224 gives | in the file, * on the printer). The last case, 205 with
// attribute 0, shows that an invisible cell is blank whatever its character.
TEST(PlainChar, ConversionTable) {
  struct Case {
    uint8_t ch, attr;
    char toFile, toPrinter;
  } cases[] = {
      {'A', 7, 'A', 'A'},   {'~', 7, '~', '~'},   {' ', 7, ' ', ' '},   {'A', 0, ' ', ' '},
      {7, 7, ' ', ' '},     {174, 7, '<', '<'},   {175, 7, '>', '>'},   {196, 7, '-', '-'},
      {193, 7, '-', '-'},   {210, 7, '-', '-'},   {205, 7, '=', '='},   {202, 7, '=', '='},
      {209, 7, '=', '='},   {127, 7, '*', '*'},   {130, 7, '*', '*'},   {173, 7, '*', '*'},
      {176, 7, '|', '|'},   {186, 7, '|', '|'},   {223, 7, '|', '|'},   {224, 7, '|', '*'},
      {254, 7, '|', '*'},   {205, 0, ' ', ' '},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlainChar(c.ch, c.attr, false), c.toFile) << int(c.ch);
    EXPECT_EQ(PlainChar(c.ch, c.attr, true), c.toPrinter) << int(c.ch);
  }
}

struct ScreenCaptureTest : ::testing::Test, testing::OutputFixture {
  ScreenCaptureTest() {
    opener.OpenTextFile(today, temp / "8JUL46.TXT", 1);
    // A double frame round the screen, a word, an invisible word and an accented letter.
    const std::string top = "\xC9" + std::string(78, '\xCD') + "\xBB";
    const std::string side = "\xBA" + std::string(78, ' ') + "\xBA";
    const std::string bottom = "\xC8" + std::string(78, '\xCD') + "\xBC";
    screen.WriteText(top, 1, 1, 7);
    for (int r = 2; r <= 24; ++r) screen.WriteText(side, 1, r, 7);
    screen.WriteText(bottom, 1, 25, 7);
    screen.WriteText("Jos\x82 \xE0", 3, 5, 7);
    screen.WriteText("secret", 3, 6, 0);
  }
  ~ScreenCaptureTest() { opener.Close(today); }
  // Row 5 has its word from column 3, so six characters are replaced from index 2: byte 130
  // converts to *, byte 224 to | or *. Row 6 stays a bare side row even unconverted, because its
  // word has attribute 0.
  std::string Expected(bool converted, bool printer) {
    std::string side = converted ? "|" + std::string(78, ' ') + "|" : "\xBA" + std::string(78, ' ') + "\xBA";
    std::string rule = converted ? "|" + std::string(78, '=') + "|" : "";
    std::string out = "\r\n";
    for (int r = 1; r <= 25; ++r) {
      std::string line = side;
      if (r == 1 || r == 25) {
        line = converted ? rule
                         : (r == 1 ? "\xC9" + std::string(78, '\xCD') + "\xBB"
                                   : "\xC8" + std::string(78, '\xCD') + "\xBC");
      }
      if (r == 5) line.replace(2, 6, converted ? std::string("Jos* ") + (printer ? "*" : "|") : "Jos\x82 \xE0");
      out += line + "\r\n";
    }
    return out + "\r\n";
  }
  TextFileVar today;
  bool keep = false;
  // keys, opener and channel come from a base class, which is built before this member takes
  // references to them.
  ScreenCapture capture{keys, opener, channel};
};

TEST_F(ScreenCaptureTest, ScreenToTodaysTextFileAsItIsAndConverted) {
  const std::string before = hm.Screen();
  uint8_t code = 0;
  capture.ToTodayText(today, keep, false, code);
  capture.ToTodayText(today, keep, true, code);
  EXPECT_EQ(code, code::kNoOp);
  EXPECT_TRUE(keep);
  EXPECT_EQ(Slurp("8JUL46.TXT"), Expected(false, false) + Expected(true, false));
  EXPECT_EQ(hm.Screen(), before);  // the notice in rows 2-4 is gone again
}

TEST_F(ScreenCaptureTest, TooLittleRoomOnlyBeeps) {
  hm.files.SetFreeSpace(ScreenCapture::kFreeSpaceNeeded - 1);
  uint8_t code = 0;
  capture.ToTodayText(today, keep, true, code);
  EXPECT_EQ(ErrorBeeps(), 1);
  EXPECT_FALSE(keep);
  EXPECT_EQ(Slurp("8JUL46.TXT"), "");
}

TEST_F(ScreenCaptureTest, ScreenToThePrinterIsOneConvertedJob) {
  channel.OpenFor(destination::kPrinter);
  uint8_t code = 0;
  capture.ToPrinter(code);
  // Comparing with a list of one string checks the number of jobs as well as the text.
  EXPECT_EQ(hm.printer.jobs, std::vector<std::string>{Expected(true, true)});
}

TEST_F(ScreenCaptureTest, TypedLinesGoAfterTheMarginUntilF10) {
  channel.OpenFor(destination::kPrinterFile);
  std::vector<bool> hotKeysOff;
  hm.Type("Dear cousin\r");
  hm.Ext(63);  // F5 does nothing here
  hm.Type("\r");
  hm.Type("unfinished");
  hm.Ext(platform::scan::kF10);
  uint8_t code = 0;
  // The empty line is sent as its five margin spaces; "unfinished" never got its Enter, so F10
  // drops it.
  capture.TypingToPrinter(editor, entry, [&](bool off) { hotKeysOff.push_back(off); }, 5, code);
  EXPECT_EQ(Slurp("8JUL46.PRN"), "     Dear cousin\r\n     \r\n");
  EXPECT_EQ(hotKeysOff, (std::vector<bool>{true, false}));
  EXPECT_FALSE(entry.printerTyping);
  EXPECT_TRUE(channel.dayFileUse(destination::kPrinterFile).written);
}

}  // namespace
}  // namespace kscrib
