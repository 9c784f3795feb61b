/*
 * Runs the screens of the ahnentafel menu. Two routines ask for numbers, pass them to the
 * reckoning functions and return with the result window still open, which the menu loop closes
 * after the next choice. The others show a page, wait for a key and take it away again.
 * ReadInRange repeats a prompt until the answer is in range, and so keeps the preconditions of the
 * reckoning functions. The sample chart is first built as lines of text and then printed row by
 * row.
 */
#include "ancalc/ahnentafel.h"
#include "ancalc/routines.h"
#include "ancalc/text.h"

namespace ancalc {

namespace {

// The last numbers of generations 14 and 13, so a descendant at the limit still has parents within
// the ancestor range.
constexpr int64_t kMaxAncestor = 16383, kMaxDescendant = 8191;
constexpr int64_t kMaxChartNumber = 16777215;  // 16^6 - 1

// Reads a whole number in [low, high], refusing anything else with the number message.
int64_t ReadInRange(Screen& screen, int row, std::string_view prompt, int64_t low, int64_t high) {
  for (;;) {
    ParsedNumber n = screen.ReadNumber(row, prompt);
    // The value counts only if the number is whole and not flagged huge. A refusal repeats this
    // one prompt; answers to earlier prompts are kept.
    if (n.whole && !n.huge && n.value >= low && n.value <= high) return n.value;
    InvalidNumber(screen);
  }
}

void ShowLines(Screen& screen, const std::vector<std::string>& lines) {
  // Window rows count from 1 and the vector from 0.
  for (size_t i = 0; i < lines.size(); ++i) screen.PrintCentred(static_cast<int>(i) + 1, lines[i]);
}

}  // namespace

std::vector<std::string> DrawAncestorChart();

void AncestorNosByGeneration(Screen& screen) {
  screen.OpenWindow(4, 15, 18, 48, colour::kWhite, colour::kBlack, Frame::kDouble, true);
  screen.WindowTitle(TitlePlace::kTop, " Ahnentafel Nos. by Generation ");
  screen.WindowTitle(TitlePlace::kBottom, " Press ENTER to Continue ");
  screen.PrintAt(1, 2, "Below are listed ahnentafel numbers for 14");
  screen.PrintAt(2, 2, "generations.");
  // The lines take rows 3 to 16, the last row inside an 18-row window with its frame. Another
  // generation would need a taller window.
  for (int g = 1; g <= 14; ++g) screen.PrintAt(2 + g, 2, GenerationLine(g));
  screen.WaitForKey();
  screen.CloseWindow();
}

void RelationshipBetweenTwoNos(Screen& screen) {
  screen.OpenWindow(2, 2, 6, 40, colour::kRed, colour::kLightGray, Frame::kDouble, true);
  screen.WindowTitle(TitlePlace::kTop, " Ahnentafel Relationships ");
  screen.PrintAt(1, 2, "This routine will give the relation-");
  screen.PrintAt(2, 2, "ship of two specified individuals.");
  screen.PrintAt(3, 2, "Enter the ahnentafel number of the");
  screen.PrintAt(4, 2, "ancestor and descendant as prompted.");
  screen.OpenInputBox(12, 2);
  int64_t ancestor = 0, descendant = 0;
  for (;;) {
    ancestor = ReadInRange(screen, 1, "Enter the No. of the ancestor: ", 2, kMaxAncestor);
    descendant = ReadInRange(screen, 2, "Enter the No. of the descendant: ", 1, kMaxDescendant);
    // Tested before descent, because IsAncestorOf is also false for such a pair and the wrong
    // message would appear. After either refusal both numbers are asked again.
    if (ancestor <= descendant) {
      screen.ShowMessage("Ancestor No. must be larger.", 21, 38);
      continue;
    }
    // AncestorRelation may only be called past this test, since its shifts need the ancestor to be
    // in a later generation than the descendant.
    if (!IsAncestorOf(ancestor, descendant)) {
      screen.ShowMessage(NotDescendedText(ancestor, descendant), 19, 40);
      continue;
    }
    break;
  }
  const std::vector<std::string> lines = AncestorRelation(ancestor, descendant);
  // Only the instructions go away here. The result window opened next is left standing, so that it
  // can be read beside the menu.
  screen.CloseWindow();
  // The height is the number of lines plus two for the frame: three lines when the two are parent
  // and child, otherwise four.
  screen.OpenWindow(2, 34, lines.size() == 3 ? 5 : 6, 45, colour::kYellow, colour::kBlack,
                    Frame::kDouble, true);
  ShowLines(screen, lines);
}

void ChartNoForAhnentafelNumber(Screen& screen) {
  screen.OpenWindow(2, 2, 8, 40, colour::kRed, colour::kLightGray, Frame::kDouble, true);
  screen.WindowTitle(TitlePlace::kTop, " Ahnentafel Chart Positions ");
  screen.PrintAt(1, 2, "This routine will calculate a chart");
  screen.PrintAt(2, 2, "number and position within the chart");
  screen.PrintAt(3, 2, "for a given ancestor [ahnentafel]");
  screen.PrintAt(4, 2, "number. If the ancestor appears on");
  screen.PrintAt(5, 2, "more than one chart, that position");
  screen.PrintAt(6, 2, "is also given.");
  screen.OpenInputBox(12, 1);
  // The upper limit also bounds the chart number: 16777215 falls on chart 1118481.
  const int64_t n = ReadInRange(screen, 1, "Enter ancestor [ahnentafel] No.: ", 1, kMaxChartNumber);
  const std::vector<std::string> lines = ChartPositionLines(n);
  screen.CloseWindow();
  // Two lines, or three when the person also ends an earlier chart, plus two rows of frame.
  screen.OpenWindow(2, 36, lines.size() == 2 ? 4 : 5, 40, colour::kYellow, colour::kBlack,
                    Frame::kDouble, true);
  ShowLines(screen, lines);
}

// The five-generation chart drawn into a grid: No. 1 at the left, each parent column to the
// right, Nos. 16-31 one per row with the chart each continues on.
std::vector<std::string> DrawAncestorChart() {
  // The inside of the 21 by 75 window that SampleAncestorChart opens.
  constexpr int kRows = 19, kCols = 73;
  std::vector<std::string> grid(kRows, std::string(kCols, ' '));
  // Rows and columns count from 1. Text running past the last column is cut off, but the row is
  // not checked.
  auto put = [&](int row, int col, std::string_view text) {
    for (size_t k = 0; k < text.size() && col + static_cast<int>(k) <= kCols; ++k) {
      grid[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1 + static_cast<int>(k))] = text[k];
    }
  };
  // Has no bounds check, so the callers must stay inside the grid.
  auto putCh = [&](int row, int col, uint8_t ch) {
    grid[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)] = static_cast<char>(ch);
  };
  constexpr uint8_t kH = 196, kV = 179, kTopCorner = 218, kBottomCorner = 192, kTee = 180,
                    kDownTee = 194;
  // Column of each generation's labels, and the rows of every person.
  constexpr int kCol[6] = {0, 2, 12, 24, 36, 46};
  int rowOf[32] = {};
  // Nos. 16 to 31 fill rows 2 to 17, and the earlier generations are placed from these.
  for (int p = 16; p < 32; ++p) rowOf[p] = 2 + (p - 16);
  // These stand on their father's row, as the parents' rows are adjacent and leave no row between
  // them: No. 8 is on row 2 with No. 16.
  for (int p = 8; p < 16; ++p) rowOf[p] = rowOf[2 * p];
  // Goes downwards because each row is the middle of the two parents' rows, which must be known
  // first. No. 1 lands on (5 + 13) / 2 = 9.
  for (int p = 7; p >= 1; --p) rowOf[p] = (rowOf[2 * p] + rowOf[2 * p + 1]) / 2;
  for (int p = 1; p < 32; ++p) {
    const int g = Generation(p);
    const std::string label = p == 1 ? "No. 1" : std::to_string(p);
    put(rowOf[p], kCol[g], label);
    if (p >= 16) {
      // Agrees with ChartPosition: No. 16 starts chart 2 and No. 31 chart 17.
      put(rowOf[p], kCol[g] + 3, "continues on Chart" + NumText(p - 14));
      continue;
    }
    // Lines from the label end to the fork, then to father and mother.
    const int from = kCol[g] + static_cast<int>(label.size()) + 1;
    // The fork stands three columns before the next labels, leaving room for a short arm and a
    // blank.
    const int fork = kCol[g + 1] - 3;
    for (int c = from; c < fork; ++c) putCh(rowOf[p], c, kH);
    const int father = rowOf[2 * p], mother = rowOf[2 * p + 1];
    // The upright is drawn over its whole length first; the corners and the tee then overwrite it,
    // so this order matters.
    for (int r = father; r <= mother; ++r) putCh(r, fork, kV);
    // For Nos. 8 to 15 the father is on the person's own row, so the line runs straight on and
    // branches down. Otherwise the fork has a top corner, and a tee where the person's line meets
    // it.
    putCh(father, fork, father == rowOf[p] ? kDownTee : kTopCorner);
    putCh(mother, fork, kBottomCorner);
    if (father != rowOf[p]) putCh(rowOf[p], fork, kTee);
    putCh(father, fork + 1, kH);
    putCh(mother, fork + 1, kH);
  }
  // Rows 1, 18 and 19 hold no person, so these notes overwrite nothing.
  put(1, 2, "Sample Chart No. 1");
  put(18, 46, "No. 16 on this Chart");
  put(19, 46, "is No. 1 on Chart 2");
  put(19, 2, "Spouse of No. 1 ______________");
  return grid;
}

void SampleAncestorChart(Screen& screen) {
  screen.OpenWindow(2, 2, 21, 75, colour::kWhite, colour::kBlack, Frame::kDouble, false);
  screen.WindowTitle(TitlePlace::kTop, " Standard Ancestor Chart ");
  screen.WindowTitle(TitlePlace::kBottom, " Press ENTER to Continue ");
  int row = 1;
  // The 19 lines fill the window from row 1 to its last inside row.
  for (const std::string& line : DrawAncestorChart()) screen.PrintAt(row++, 1, line);
  screen.WaitForKey();
  screen.CloseWindow();
}

void AhnentafelInformation(Screen& screen) {
  // The 19 strings are as many as fit inside the frame of a 21-row window.
  ReferenceScreen(
      screen, 2, 2, 21, 75, " About Ahnentafels and Tiny Tafels ",
      {
          "AHNENTAFEL is a German word: Ahnen, ancestor, and tafel, table. An",
          "ahnentafel is a table of ancestors in which every person has a",
          "number, and the number alone tells how he or she is related to you:",
          "",
          "    1  You                      8  Father's father's father",
          "    2  Your father              9  Father's father's mother",
          "    3  Your mother             10  Father's mother's father",
          "    4  Father's father         11  Father's mother's mother",
          "    5  Father's mother         12  Mother's father's father",
          "    6  Mother's father         13  Mother's father's mother",
          "    7  Mother's mother        ...  and so on",
          "",
          "A person's father is twice the person's number and the mother twice",
          "plus one, so men have even numbers and women odd ones (except No. 1).",
          "Each generation doubles: generation 5 holds Nos. 16 to 31.",
          "",
          "TINY TAFELS are abbreviated ahnentafels: a short list of your",
          "surnames with the places and years where they are found, made for",
          "exchanging and matching surname interests with other researchers.",
      });
}

}  // namespace ancalc
