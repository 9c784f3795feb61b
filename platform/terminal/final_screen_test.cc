/*
 * Checks that the exit text keeps inner blank rows and indentation but loses outer blank rows and
 * hidden text.
 */
#include "platform/terminal/final_screen.h"

#include <gtest/gtest.h>

namespace platform::terminal {
namespace {

void Write(VideoMemory& v, int col, int row, const std::string& text, uint8_t attr = 7) {
  for (size_t i = 0; i < text.size(); ++i) {
    v.Put(col + static_cast<int>(i), row, static_cast<uint8_t>(text[i]), attr);
  }
}

TEST(FinalScreen, KeepsTheRowsWithTextAndDropsBlankEdges) {
  VideoMemory v;
  EXPECT_EQ(FinalScreenText(v), "");
  Write(v, 5, 12, "THE FILE \"KSCRIB.BIN\" IS MISSING!!");
  Write(v, 3, 14, "\xCD\xCD ok");  // double rules become their Unicode forms
  Write(v, 1, 20, "hidden", 0);       // black on black stays unseen
  // Row 13 is blank but lies between rows 12 and 14, so it stays as a bare CR LF; row 20 is hidden
  // and adds nothing.
  EXPECT_EQ(FinalScreenText(v),
            "    THE FILE \"KSCRIB.BIN\" IS MISSING!!\r\n\r\n  \u2550\u2550 ok\r\n");
}

}  // namespace
}  // namespace platform::terminal
