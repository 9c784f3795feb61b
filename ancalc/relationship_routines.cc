/*
 * Runs the cousin calculator, the common ancestor calculator and the relationship chart on the
 * screen. The calculators draw a table, read two numbers in an input box, repeating until they are
 * valid, and show the words built by CousinName or CommonAncestorName. The chart takes no input:
 * it is drawn, waits for a key and closes its window. The tables are put together from parallel
 * arrays, in which one index stands for the same row throughout.
 */
#include <array>

#include "ancalc/relationship.h"
#include "ancalc/routines.h"
#include "ancalc/text.h"

namespace ancalc {

namespace {

// Neither waits for a key nor closes the window, so the calculator returns with its answer still
// showing. height must allow two frame rows besides the lines.
void ShowResult(Screen& screen, int top, int left, int height, int width,
                const std::vector<std::string>& lines) {
  screen.OpenWindow(top, left, height, width, colour::kYellow, colour::kBlack, Frame::kDouble,
                    true);
  for (size_t i = 0; i < lines.size(); ++i) screen.PrintCentred(static_cast<int>(i) + 1, lines[i]);
}

// Pads or cuts text to exactly width characters, centred.
std::string Centred(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  // An odd blank goes to the right: "Parents" in 16 gets 4 before and 5 after. Length is counted
  // in bytes, so text must have one byte to a character.
  const size_t left = (width - text.size()) / 2;
  return std::string(left, ' ') + std::string(text) + std::string(width - left - text.size(), ' ');
}

int ReadCousinNumber(Screen& screen, int row, std::string_view prompt) {
  for (;;) {
    const int64_t v = ValueOrZero(screen.ReadText(row, prompt));
    // CousinName indexes its table without a check, so this loop is what keeps the numbers within
    // 1 to 5.
    if (v >= 1 && v <= 5) return static_cast<int>(v);
    InvalidNumber(screen);
  }
}

std::string ReadCommonNumber(Screen& screen, int row, std::string_view prompt) {
  for (;;) {
    // Trim yields a view, and copying it into a string in the same statement lets the text outlive
    // what ReadText returned.
    std::string typed(Trim(screen.ReadText(row, prompt)));
    if (IsCommonAncestorNumber(typed)) return typed;
    InvalidNumber(screen);
  }
}

}  // namespace

void CousinCalculator(Screen& screen) {
  screen.OpenWindow(2, 3, 16, 72, colour::kYellow, colour::kBlack, Frame::kDouble, true);
  screen.WindowTitle(TitlePlace::kTop, " Cousin Calculator ");
  static constexpr std::array<std::string_view, 10> kRelatives = {
      "3GGparent", "2GGparent", "GGparent", "Gparent", "Parent",
      "You",       "child",     "gchild",   "ggchild", "gggchild"};
  // Goes row by row with kRelatives and gives the times removed. The same number serves above and
  // below you, which is why the result speaks of a "child/parent's" cousin. Only the ancestors
  // reach 5.
  static constexpr std::array<int, 10> kNumbers = {5, 4, 3, 2, 1, 0, 1, 2, 3, 4};
  screen.PrintAt(1, 2, "Find the relative at the left and the cousin number at the top:");
  screen.PrintAt(2, 2, "1C 2R reads first cousin, twice removed.");
  screen.PrintAt(3, 2, Cp437("                     ───────────────── cousin ─────────────────"));
  screen.PrintAt(4, 2, "    No.  Relative       1       2       3       4       5");
  for (size_t i = 0; i < kRelatives.size(); ++i) {
    // The blank for your own row is nine characters, as wide as a one-digit number with its
    // margins. The name is then padded to 14, so the first cell starts at the same place in every
    // row.
    std::string line = kNumbers[i] == 0 ? "         " : "     " + std::to_string(kNumbers[i]) + "   ";
    line += std::string(kRelatives[i]) + std::string(14 - kRelatives[i].size(), ' ');
    for (int c = 1; c <= 5; ++c) {
      if (kNumbers[i] == 0) {
        static constexpr std::array<std::string_view, 5> kDegrees = {"1st", "2nd", "3rd", "4th",
                                                                     "5th"};
        line += " " + Centred(kDegrees[static_cast<size_t>(c - 1)], 7);
      } else {
        // A cell reads degree, then removal: column 1 of the Gparent row is "1C 2R". One blank and
        // seven characters make each column eight wide.
        line += " " + Centred(std::to_string(c) + "C " + std::to_string(kNumbers[i]) + "R", 7);
      }
    }
    // Ten rows from 5 end at 14, the last row inside a window 16 high.
    screen.PrintAt(5 + static_cast<int>(i), 2, line);
  }
  screen.OpenInputBox(19, 2);
  const int left = ReadCousinNumber(screen, 1, "Enter No. of person at left: ");
  const int top = ReadCousinNumber(screen, 2, "Enter No. of person at top: ");
  // Closes the input box, the window opened last, before the result goes up over the right side of
  // the table.
  screen.CloseWindow();
  ShowResult(screen, 2, 34, 5, 45, CousinName(left, top));
}

void CommonAncestorCalculator(Screen& screen) {
  screen.OpenWindow(2, 2, 17, 76, colour::kYellow, colour::kBlack, Frame::kDouble, true);
  screen.WindowTitle(TitlePlace::kTop, "Common Ancestor Relationships");
  screen.PrintAt(1, 2, "The common ancestor is No. 1. Number each descendant by the generation");
  screen.PrintAt(2, 2, "below the ancestor and the line of descent: 1 for line A, 2 for line B.");
  screen.PrintAt(3, 2, "So No. 32 is the ancestor's great grandchild on line B.");
  screen.PrintAt(4, 1, std::string(static_cast<size_t>(screen.InteriorWidth()), '\xC4'));
  static constexpr std::array<std::string_view, 9> kGenerations = {
      "1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th"};
  // "Siblings" is padded to the eleven characters of "1st Cousins" so that the Line B column stays
  // straight.
  static constexpr std::array<std::string_view, 9> kBetween = {
      "  Siblings ", "1st Cousins", "2nd Cousins", "3rd Cousins", "4th Cousins",
      "5th Cousins", "6th Cousins", "7th Cousins", "8th Cousins"};
  static constexpr std::array<std::string_view, 9> kToAncestor = {
      "Child",         "Grandchild",    "G-Grandchild",  "2G-Grandchild", "3G-Grandchild",
      "4G-Grandchild", "5G-Grandchild", "6G-Grandchild", "7G-Grandchild"};
  screen.PrintAt(5, 8, "  Gen \xB3  Line A         Between       Line B \xB3 To No. 1");
  for (size_t i = 0; i < kGenerations.size(); ++i) {
    const std::string g = std::to_string(i + 1);
    // Index i is generation i + 1, which also forms both numbers: i = 2 gives 31 and 32 with "2nd
    // Cousins" between them and "G-Grandchild" at the right, in agreement with SiblingWord and
    // LineageWord.
    screen.PrintAt(6 + static_cast<int>(i), 8,
                   "  " + std::string(kGenerations[i]) + " \xB3 " + g + "1 Child <==> " +
                       std::string(kBetween[i]) + " <==> Child " + g + "2 \xB3 " +
                       std::string(kToAncestor[i]));
  }
  screen.PrintAt(15, 2, "Enter two numbers such as 21 and 32; 1 is the common ancestor.");
  screen.OpenInputBox(19, 2);
  std::string first, second;
  for (;;) {
    first = ReadCommonNumber(screen, 1, "  Enter No. of first person: ");
    second = ReadCommonNumber(screen, 2, "  Enter No. of second person: ");
    // Compared by value, not as text, because CommonAncestorName needs two different people. If
    // they are the same, both numbers are asked for again.
    if (ValueOrZero(first) != ValueOrZero(second)) break;
    InvalidNumber(screen);
  }
  ShowResult(screen, 2, 38, 4, 36, CommonAncestorName(first, second));
}

void RelationshipChart(Screen& screen) {
  screen.OpenWindow(2, 2, 23, 77, colour::kWhite, colour::kBlack, Frame::kDouble, false);
  screen.WindowTitle(TitlePlace::kTop, " Relationship Chart ");
  screen.WindowTitle(TitlePlace::kBottom, " Press ENTER to Continue ");
  // Rows from three generations above you to three below; columns your own line, the line
  // of your brothers and sisters, then your first to fourth cousins.
  static constexpr std::array<std::string_view, 7> kDirect = {
      "Gt-Grandparents", "Grandparents", "Parents", "*SELF*",
      "Children",        "Grandchildren", "Gt-Grandchildren"};
  static constexpr std::array<std::string_view, 7> kSiblingLine = {
      "Gt-Gt-Uncle/Aunt", "Great-Uncle/Aunt", "Uncle/Aunt", "Sister  Brother",
      "Nephew/Niece",     "Gd-Nephew/Niece",  "Gt-Gd-Neph/Niece"};
  static constexpr std::array<std::string_view, 7> kRemoved = {"3R up",   "2R up",   "1R up", "",
                                                               "1R down", "2R down", "3R down"};
  static constexpr std::array<std::string_view, 4> kCousins = {"1st Cous", "2nd Cous",
                                                               "3rd Cous", "4th Cous"};
  auto rule = [](std::string_view left, std::string_view mid, std::string_view right) {
    std::string s(left);
    // The runs are made of NUL bytes as place markers. std::string keeps them, since it stores its
    // length, and horizontal must replace them before the rule is printed.
    s += std::string(16, '\0') + std::string(mid) + std::string(16, '\0');
    for (int c = 0; c < 4; ++c) s += std::string(mid) + std::string(9, '\0');
    s += right;
    return s;
  };
  auto row = [](std::string_view a, std::string_view b, const std::array<std::string, 4>& c) {
    // Widths 16, 16 and four times 9 must match those in rule. With the seven verticals a row is
    // 75 characters, the full inside of the 77-wide window. Centred cuts anything longer, and
    // "Gt-Gd-Neph/Niece" already takes all 16.
    std::string s = "\xB3" + Centred(a, 16) + "\xB3" + Centred(b, 16);
    for (const std::string& cell : c) s += "\xB3" + Centred(cell, 9);
    return s + "\xB3";
  };
  // Takes a copy and turns each NUL into the code page 437 horizontal line, leaving corners and
  // joints alone.
  auto horizontal = [](std::string s) {
    for (char& ch : s) {
      if (ch == '\0') ch = '\xC4';
    }
    return s;
  };
  int r = 1;
  screen.PrintAt(r++, 1, horizontal(rule("\xDA", "\xC2", "\xBF")));
  screen.PrintAt(r++, 1, row("Your line", "Siblings' line",
                             {std::string(kCousins[0]), std::string(kCousins[1]),
                              std::string(kCousins[2]), std::string(kCousins[3])}));
  for (size_t i = 0; i < kDirect.size(); ++i) {
    // Each row draws the rule above itself, so the headings are divided from the first row and
    // only the closing rule is left for after the loop.
    screen.PrintAt(r++, 1, horizontal(rule("\xC3", "\xC5", "\xB4")));
    std::array<std::string, 4> cells;
    for (size_t c = 0; c < 4; ++c) {
      // Row 3 is your own generation, where no cousin is removed, so its empty kRemoved entry is
      // passed over for the degree.
      cells[c] = i == 3 ? std::string(kCousins[c]) : std::string(kRemoved[i]);
    }
    screen.PrintAt(r++, 1, row(kDirect[i], kSiblingLine[i], cells));
  }
  screen.PrintAt(r++, 1, horizontal(rule("\xC0", "\xC1", "\xD9")));
  screen.PrintAt(r++, 2, "R = times removed. 1R up is a cousin of your parent; 1R down is your");
  screen.PrintAt(r++, 2, "cousin's child; 2R up, a cousin of your grandparent, and so on.");
  screen.WaitForKey();
  screen.CloseWindow();
}

}  // namespace ancalc
