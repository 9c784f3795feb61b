/*
 * Draws the start-up screens, partly by writing straight into video memory, where a cell is two
 * bytes: the character, then its attribute. Run goes from the bracket frame through the animation
 * and the title screen to the information screen. It draws the frame in the current text
 * attribute, which FillHiddenLetters leaves at 0; with that call made first, letters and frame
 * stay unseen until Animate recolours their cells. A key pressed early cuts the animation short,
 * and each of the two later screens waits for a key of its own.
 */
#include "kscrib/frame/title.h"

#include <array>
#include <string>

#include "kscrib/text/text.h"
#include "platform/version.h"

namespace kscrib {

namespace {

constexpr char kBlock = static_cast<char>(219);

// height counts both corner rows, and the side turns into a tee at row + height / 2. For row 5 and
// height 7 the corners are in rows 5 and 11 and the tee in row 8.
void DrawBracket(Screen& screen, int col, int row, int height, uint8_t attr) {
  std::string rule = SingleRules(25);
  screen.WriteText(std::string(1, static_cast<char>(218)) + rule, col, row, attr);  // ┌
  for (int r = row + 1; r < row + height - 1; ++r) {
    char side = (r == row + height / 2) ? static_cast<char>(180) : static_cast<char>(179);
    screen.WriteText(std::string(1, side), col, r, attr);  // ┤ or │
  }
  screen.WriteText(std::string(1, static_cast<char>(192)) + rule, col, row + height - 1, attr);
}

// Five-row block letters of the product name.
struct Glyph {
  char letter;
  std::array<const char*, 5> rows;
};
constexpr Glyph kGlyphs[] = {
    {'K', {"#   #", "#  # ", "###  ", "#  # ", "#   #"}},
    {'I', {"#####", "  #  ", "  #  ", "  #  ", "#####"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #"}},
    {'S', {" ####", "#    ", " ### ", "    #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", " ####"}},
    {'R', {"#### ", "#   #", "#### ", "#  # ", "#   #"}},
    {'B', {"#### ", "#   #", "#### ", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#### ", "#    ", "#####"}},
};

// row must be 0 to 4. A letter with a glyph takes six cells, its gap included, so the nine letters
// of KINSCRIBE take 54. A character that has no glyph adds just the one blank.
std::string LogoRow(std::string_view word, int row) {
  std::string out;
  for (char c : word) {
    for (const Glyph& g : kGlyphs) {
      if (g.letter != c) continue;
      for (const char* p = g.rows[row]; *p; ++p) out += (*p == '#') ? kBlock : ' ';
    }
    out += ' ';
  }
  return out;
}

// The 24 lines go to rows 2 to 25 and so fill the screen below the heading; a further line would
// have no row left.
constexpr const char* kInformation[] = {
    "",
    "  THE KINSCRIBE keeps the family history of up to 500 persons in one data",
    "  directory: names, births, deaths and places, parents, spouses and children,",
    "  christenings, immigrations, burials, wills, ordinances, sources and free",
    "  history notes for every person.",
    "",
    "  From the status screen:",
    "     U   update: the person screen, where persons are browsed, added and edited",
    "     C   close this database and choose another drive or directory",
    "     R   the researcher line printed on the charts",
    "     Q   quit (the scratch pad and the snapshots may be saved first)",
    "",
    "  From every screen:",
    "     F1        the help pages (N)ext and P)revious)",
    "     Ctrl-A    the CURRENT TOGGLE STATUS panel, with every Ctrl toggle",
    "     F10, Esc  leave the screen you are on",
    "",
    "  On a terminal: Ctrl-J stands in for Ctrl-Enter, Ctrl-] followed by a key makes",
    "  it an Alt-key (Alt-F4, Alt-F7 where the desktop takes them), and Alt with a",
    "  top-row digit stands in for Alt with a keypad digit.",
    "",
    "  Everything you type is written to disk as you leave each form.",
    "",
    "                          <PRESS ANY KEY TO BEGIN>",
};

}  // namespace

// The brackets join because a corner plus its rule is 26 cells, the step between the columns 1, 27
// and 53. A rule ends just before the next bracket's tee: the first bracket's top, row 8, meets
// the tee of the one at row 5 with height 7.
void DrawPedigreeFrame(Screen& screen, uint8_t attr) {
  DrawBracket(screen, 1, 8, 13, attr);
  DrawBracket(screen, 27, 5, 7, attr);
  DrawBracket(screen, 27, 17, 7, attr);
  for (int row : {3, 9, 15, 21}) DrawBracket(screen, 53, row, 4, attr);
  // The first bracket's tee, in row 8 + 13 / 2 = 14, points left to nothing. It is overwritten
  // with one that points right, with a rule of its own.
  screen.WriteText(std::string(1, static_cast<char>(195)) + SingleRules(25), 1, 14, attr);
}

void FillHiddenLetters(Screen& screen, std::mt19937& random) {
  uint8_t* cells = screen.machine().video.Bytes();
  for (int i = 0; i < kScreenCells; ++i) {
    // The 58 codes run from 'A' to 'z', so the six signs between 'Z' and 'a' turn up too.
    cells[i * 2] = static_cast<uint8_t>('A' + random() % 58);
    cells[i * 2 + 1] = 0;
  }
  screen.machine().crt.SetTextAttr(0);
}

// A slower machine gets a shorter delay: 0 to 19 hundredths give 2, 20 to 49 give 1, and from 50
// on there is none. The clamp keeps times of 80 and more from going negative.
int AnimationDelay(int hundredths) {
  int d = 7 - hundredths / 10;
  if (d < 0) d = 0;
  d /= 3;
  return d > 6 ? 0 : d;
}

void TitleSequence::Animate() {
  Screen& screen = keys.screen();
  platform::Machine& m = screen.machine();
  uint8_t* cells = m.video.Bytes();

  // Speed calibration: 500 cell updates timed with the clock.
  auto hundredths = [&m] {
    platform::DateTime t = m.clock.Now();
    return t.second * 100 + t.hundredths;
  };
  int start = hundredths();
  for (int i = 0; i < 500; ++i) {
    int cell = static_cast<int>(random() % kScreenCells);
    // The attribute is written back unchanged, so the timing does not disturb the hidden picture.
    cells[cell * 2 + 1] = cells[cell * 2 + 1];
  }
  int t = hundredths() - start;
  // The count starts again with each minute: from 5990 to 5 gives -5985, which becomes 15.
  if (t < 0) t += 6000;
  int d = AnimationDelay(t);

  const int cycle[] = {colour::kNormal, colour::kIntroThird, colour::kHighlight};
  int last = 0;
  int done = 0;
  for (; done < 1000 && !keys.KeyWaiting(); ++done) {
    last = static_cast<int>(random() % kScreenCells);
    cells[last * 2 + 1] = screen.Colour(cycle[done % 3]);
    if (d > 0) m.Delay(d);
  }
  // The fill runs only when no key stopped the recolouring. It spreads the last cell touched from
  // both ends of the screen, and 1000 steps of two cells cover all 2000.
  if (done == 1000) {
    uint8_t ch = cells[last * 2];
    uint8_t attr = cells[last * 2 + 1];
    for (int j = 0; j < 1000 && !keys.KeyWaiting(); ++j) {
      cells[j * 2] = ch;
      cells[j * 2 + 1] = attr;
      cells[(1999 - j) * 2] = ch;
      cells[(1999 - j) * 2 + 1] = attr;
      if (d > 0) m.Delay(d + 1);
    }
  }
  // The key that ended the animation is used up here, or it would also dismiss the title screen.
  if (keys.KeyWaiting()) {
    uint8_t code = 0;
    keys.EmptyKeyboard(code);
  }
  // The attribute has to be set before the clear, which fills the screen with it.
  m.crt.SetTextAttr(screen.Colour(colour::kNormal));
  m.crt.ClrScr();
}

void TitleSequence::ShowTitleScreen() {
  Screen& screen = keys.screen();
  uint8_t title = screen.Colour(colour::kTitle);
  DrawPedigreeFrame(screen, title);
  screen.WriteCentred("A tree without roots is only wood; a family without its story only names.",
                      1, screen.Colour(colour::kCredits));
  // A clear field behind the logo, so the frame runs into it rather than through it.
  for (int row = 7; row <= 14; ++row) screen.WriteText(Blanks(58), 20, row, title);
  screen.WriteText("THE", 22, 7, title);
  // The logo covers columns 22 to 75, inside the field cleared from 20 to 77.
  for (int row = 0; row < 5; ++row) {
    screen.WriteText(LogoRow("KINSCRIBE", row), 22, 8 + row, screen.Colour(colour::kHighlight));
  }
  screen.WriteText("a family history database for one researcher", 29, 14, title);
  const uint8_t frame = screen.Colour(colour::kFrame);
  screen.WriteText(std::string(1, static_cast<char>(201)) + DoubleRules(14) +
                       std::string(1, static_cast<char>(187)), 5, 10, frame);
  screen.WriteText(std::string(1, static_cast<char>(186)), 5, 11, frame);
  // Between the borders in columns 5 and 20 there are 14 cells. The fixed text uses ten, so a
  // version of four characters fills the box exactly.
  screen.WriteText(" VERSION " + std::string(platform::kKscribVersion) + " ", 6, 11, screen.Colour(colour::kNormal));
  screen.WriteText(std::string(1, static_cast<char>(186)), 20, 11, frame);
  screen.WriteText(std::string(1, static_cast<char>(200)) + DoubleRules(14) +
                       std::string(1, static_cast<char>(188)), 5, 12, frame);
  screen.WriteText("<PRESS ANY KEY>", 6, 22, screen.Colour(colour::kNormal));
  // Called once the screen is complete and before the wait for a key. It may be left empty;
  // calling an empty std::function would throw.
  if (whileTitleShown) whileTitleShown();
  uint8_t code = 0;
  keys.WaitAnyKey(code);
}

void TitleSequence::ShowInformationScreen() {
  Screen& screen = keys.screen();
  platform::Crt& crt = screen.machine().crt;
  crt.SetTextAttr(screen.Colour(colour::kNormal));
  crt.ClrScr();
  screen.WriteText(DoubleRules(27) + " ABOUT THE KINSCRIBE " + DoubleRules(32), 1, 1,
                   screen.Colour(colour::kNormal));
  int row = 2;
  for (const char* line : kInformation) screen.WriteText(line, 1, row++, screen.Colour(colour::kTitle));
  uint8_t code = 0;
  keys.WaitAnyKey(code);
  screen.ShowCursor();
  crt.ClrScr();
}

void TitleSequence::Run() {
  keys.screen().rowClock().Stop();  // row 1 holds the quotation until the status screen
  DrawPedigreeFrame(keys.screen(), keys.screen().machine().crt.TextAttr());
  Animate();
  ShowTitleScreen();
  ShowInformationScreen();
}

}  // namespace kscrib
