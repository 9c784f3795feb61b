/*
 * Draws three fixed reference screens on land measure: a table of units, a plan of one section and
 * the numbering of a township. The first hands its lines to ReferenceScreen, while the other two
 * open the window, print the rows, wait for a key and close the window themselves. Box characters
 * are either typed as such and converted by Cp437, or, in the township grid, written directly as
 * code page 437 bytes.
 */
#include <array>

#include "ancalc/routines.h"
#include "ancalc/text.h"

namespace ancalc {

void LandMeasurementConversions(Screen& screen) {
  // The nineteen lines exactly fill the window, whose height of 21 includes two frame rows, so
  // another line needs a greater height. The figures must agree with one another: 80 chains of 66
  // feet make the 5,280 feet of a mile.
  ReferenceScreen(
      screen, 2, 5, 21, 65, " Land Measurement Conversions ",
      {
          "          LINEAR                            AREA",
          "  ───────────────────────      ──────────────────────────────",
          "  1 yard  =  3 feet            1 acre  =  10 square chains",
          "                                       =  160 square rods",
          "  1 rod   =  16.5 feet                 =  43,560 square feet",
          "          =  25 links                  (about 208 x 208 feet)",
          "  (also called a perch",
          "   or a pole)                  1 quarter section = 160 acres",
          "                               1 half quarter    =  80 acres",
          "  1 chain =  4 rods",
          "          =  66 feet           1 section = 640 acres",
          "          =  100 links                   = 1 square mile",
          "",
          "  1 mile  =  80 chains         4 quarters = 1 square mile",
          "          =  320 rods",
          "          =  1,760 yards       1 township = 36 square miles",
          "          =  5,280 feet                   (6 miles x 6 miles)",
          "",
          "  Old deeds measure with Gunter's chain: 100 links, 66 feet.",
      });
}

void SectionLandMeasurements(Screen& screen) {
  screen.OpenWindow(1, 1, 24, 78, colour::kWhite, colour::kBlack, Frame::kDouble, false);
  screen.WindowTitle(TitlePlace::kTop, " Section Land Measurements [Not to Scale] ");
  screen.WindowTitle(TitlePlace::kBottom, " Press ENTER to Continue ");
  // The acres must add up. The N.W. quarter holds 40 + 40 + 20 + 20 in its upper and left parts
  // and 20 + 10 + 5 + 5 in the last, which is 160; with 160 for the N.E. quarter and 320 for the
  // south half that makes 640. The 22 lines use every row inside the frame.
  static constexpr std::string_view kSection[] = {
      "        <──────────── 1 mile = 5,280 ft = 320 rods ────────────>",
      "┌──────────────────┬─────────────────┬──────────────────────────────────┐",
      "│   N.W. 1/4 of    │   N.E. 1/4 of   │                                  │",
      "│     N.W. 1/4     │    N.W. 1/4     │                                  │",
      "│     40 acres     │    40 acres     │             N.E. 1/4             │",
      "│                  │                 │            160 acres             │",
      "├──────────────────┼────────┬────────┤                                  │",
      "│N. 1/2 of S.W. 1/4│ W. 1/2 │N.E. 1/4│       (a quarter section)        │",
      "│     20 acres     │of S.E. │10 acres│                                  │",
      "├──────────────────┤  1/4   ├────┬───┤                                  │",
      "│S. 1/2   20 acres │20 acres│5 A.│5 A│                                  │",
      "├──────────────────┴────────┴────┴───┴──────────────────────────────────┤",
      "│                                                                       │",
      "│                                                                       │",
      "│                                S. 1/2                                 │",
      "│                               320 acres                               │",
      "│                                                                       │",
      "│                                                                       │",
      "└───────────────────────────────────────────────────────────────────────┘",
      " 1 rod=16.5 ft     1 chain=66 ft     4 rods=1 chain     80 chains=1 mile",
      " A section is 640 acres, one mile square; the N.W. 1/4 is shown divided",
      "   into 40, 20, 10 and 5 acre pieces, each named from the larger part.",
  };
  int row = 1;
  // Conversion comes before printing because a box character takes three bytes in UTF-8 but a
  // single byte in code page 437, and the columns line up only with one byte to a cell.
  for (std::string_view line : kSection) screen.PrintAt(row++, 2, Cp437(line));
  screen.WaitForKey();
  screen.CloseWindow();
}

void TypicalTownshipLayout(Screen& screen) {
  screen.OpenWindow(2, 3, 15, 76, colour::kWhite, colour::kBlack, Frame::kDouble, false);
  screen.WindowTitle(TitlePlace::kTop, " Typical Township, Showing Section Numbers ");
  screen.WindowTitle(TitlePlace::kBottom, " Press ENTER to Continue ");
  // Sections run 1-6 right to left along the top, then back and forth down to 31-36.
  std::array<std::string, 13> grid;
  for (int r = 0; r < 6; ++r) {
    std::string cells = "\xB3";
    for (int c = 0; c < 6; ++c) {
      // Even rows count down from left to right and odd rows count up, so consecutive numbers
      // always touch. Row 0 gives 6 to 1, row 1 gives 7 to 12, and row 2 starts at 12 + 6 - 0 =
      // 18.
      const int n = r % 2 == 0 ? 6 * r + 6 - c : 6 * r + 1 + c;
      std::string num = std::to_string(n);
      // Numbers have one or two digits, so the padding never goes below one blank. Number and
      // blanks make five characters, the same as a run in the rules; change both together or the
      // verticals no longer meet.
      cells += std::string(3 - num.size(), ' ') + num + "  \xB3";
    }
    // Number rows take the odd grid indexes 1 to 11 and leave the even ones for the rules.
    grid[static_cast<size_t>(2 * r + 1)] = cells;
  }
  // Joins six runs of five with the middle joint and ends with the right-hand piece, giving 37
  // characters, as long as a number row.
  auto rule = [](char left, char mid, char right) {
    std::string s(1, left);
    for (int c = 0; c < 6; ++c) s += std::string(5, '\xC4') + (c < 5 ? mid : right);
    return s;
  };
  grid[0] = rule('\xDA', '\xC2', '\xBF');
  for (int r = 1; r < 6; ++r) grid[static_cast<size_t>(2 * r)] = rule('\xC3', '\xC5', '\xB4');
  grid[12] = rule('\xC0', '\xC1', '\xD9');
  for (size_t i = 0; i < grid.size(); ++i) screen.PrintAt(static_cast<int>(i) + 1, 2, grid[i]);

  static constexpr std::string_view kNote[] = {
      "A township is six miles square:",
      "36 sections of one square mile",
      "(640 acres) each, numbered as",
      "shown, back and forth.",
      "",
      "Townships are numbered from a",
      "given point: north or south of a",
      "base line, east or west of a",
      "principal meridian, e.g.",
      "Township 11 North, Range 4 West.",
      "",
      "A legal description reads from",
      "the small part to the large.",
  };
  int row = 1;
  // The grid ends at column 38, so the note starts clear of it at 41. It is plain ASCII and needs
  // no Cp437.
  for (std::string_view line : kNote) screen.PrintAt(row++, 41, line);
  screen.WaitForKey();
  screen.CloseWindow();
}

}  // namespace ancalc
