// Screen tests of the whole calculator on the headless machine: keys in, screen out.
#include "ancalc/calculator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cctype>
#include <memory>

#include "platform/headless/headless.h"

namespace ancalc {
namespace {

using platform::headless::ScriptExhausted;
namespace scan = platform::scan;

// A scripted back end that also notes every pop-up seen on the screen (red on white, on row
// 20 or 22), so a test can tell which refusals were shown while they were up.
class PopupBackend : public platform::headless::ScriptedBackend {
 public:
  // Finds a pop-up by its colours alone. Only cells in attribute 0x74 are joined into the text, so
  // whatever lies beside the box on the same row is left out. The blanks and the frame's upright
  // bars (0xB3) are then trimmed from both ends, which lets a test compare the bare message.
  void Show(const platform::VideoMemory& video) override {
    ScriptedBackend::Show(video);
    bool seen = false;
    for (int row : {20, 22}) {
      // A row is passed over only if both probe columns lack the pop-up colour; one match is
      // enough to read it.
      if (video.Attr(19, row) != 0x74 && video.Attr(22, row) != 0x74) continue;
      std::string text;
      for (int c = 18; c <= 62; ++c) {
        if (video.Attr(c, row) == 0x74) text += static_cast<char>(video.Char(c, row));
      }
      const size_t first = text.find_first_not_of(" \xB3");
      const size_t last = text.find_last_not_of(" \xB3");
      // A row holding nothing but frame and blanks carries no message, so it neither enters the
      // list nor counts as a pop-up being up.
      if (first == std::string::npos) continue;
      text = text.substr(first, last - first + 1);
      // A pop-up that stays up over several calls is listed once, and is listed again when it
      // returns after a call that showed none. The order of the test matters: showing_ is true
      // only after an earlier call found a message, so back() is never reached on an empty list.
      if (!showing_ || popups.back() != text) popups.push_back(text);
      seen = true;
    }
    // Updated after both rows are read, so each row is judged against the previous call and not
    // against the other row.
    showing_ = seen;
  }
  std::vector<std::string> popups;

 private:
  bool showing_ = false;
};

// One run of the program: a fresh machine on the pop-up back end.
struct Rig {
  // The back end is built before the clock, so the link is made here in the body, when both
  // members exist.
  Rig() { backend.clock = &clock; }
  PopupBackend backend;
  platform::headless::VirtualClock clock;
  platform::headless::RecordingSpeaker speaker{clock};
  platform::headless::CapturePrinter printer;
  platform::PosixFileSystem files;
  platform::headless::RecordingShell shell;
  // Declared last because it is built from all the devices above; it is also destroyed first,
  // before any of them. In the same way the clock has to stand above the speaker that takes it.
  platform::Machine machine{backend, clock, speaker, printer, files, shell};
};

// Keys are collected across a test; every RunScript starts the program afresh on a new
// machine and plays all of them, so a test can look at the screen after each step.
class Session {
 public:
  // Keys: "\r" Enter, "\x1b" Esc; Down()/Up() for the arrows.
  void Type(const std::string& text) {
    // The cast to uint8_t keeps a byte above 0x7F from turning negative where char is signed.
    for (char c : text) keys_.push_back(platform::Ascii(static_cast<uint8_t>(c)));
  }
  void Key(const platform::KeyEvent& e) { keys_.push_back(e); }
  void Down(int n = 1) {
    for (int i = 0; i < n; ++i) keys_.push_back(platform::Extended(scan::kDown));
  }
  void Up(int n = 1) {
    for (int i = 0; i < n; ++i) keys_.push_back(platform::Extended(scan::kUp));
  }
  // Chooses item `item` of the menu now showing, whose bar stands on `from`.
  void Choose(int item, int from = 1) {
    // The item must not be smaller than `from`: a negative difference sends no arrow at all, and
    // Enter would then take the item under the bar. Choose(4, 2) sends two Downs and Enter;
    // Choose(3, 3) sends Enter alone.
    Down(item - from);
    Type("\r");
  }
  // Runs until the keys are used up; true if the program ended by itself.
  bool RunScript() {
    // Replacing the rig destroys the one before it, so a reference kept from video() or popups()
    // ends with the next run. The new rig stays after the run, which is what lets a test read the
    // final screen.
    rig_ = std::make_unique<Rig>();
    rig_->backend.script.assign(keys_.begin(), keys_.end());
    try {
      // exitCode changes only when Run returns. A run that stops for want of keys leaves the value
      // it had, -1 at first.
      exitCode = ancalc::Run(rig_->machine);
      return true;
    } catch (const ScriptExhausted&) {
      // The program still wanted a key. The screen is left as it stood at that prompt, so false is
      // the expected outcome of a test that looks at a menu or a question.
      return false;
    }
  }

  // Needs an earlier RunScript, since there is no rig before the first one; popups() and the
  // screen readers below depend on it too.
  const platform::VideoMemory& video() const { return rig_->machine.video; }
  const std::vector<std::string>& popups() const { return rig_->backend.popups; }
  // Columns and rows count from 1, so a whole line is Text(1, row, 80).
  std::string Text(int col, int row, int len) const {
    std::string s;
    for (int i = 0; i < len; ++i) s += static_cast<char>(video().Char(col + i, row));
    return s;
  }
  std::string Row(int row) const { return Text(1, row, 80); }
  bool RowHas(int row, const std::string& text) const {
    return Row(row).find(text) != std::string::npos;
  }
  bool ScreenHas(const std::string& text) const {
    for (int r = 1; r <= 25; ++r) {
      if (RowHas(r, text)) return true;
    }
    return false;
  }
  uint8_t Attr(int col, int row) const { return video().Attr(col, row); }
  // The menu row painted in the bar colour, or 0.
  int BarRow() const {
    // Item i of a menu stands on row 2 + i, so the bar on item 3 gives 5. Column 10 lies inside
    // the menu box, and a full menu of 8 items ends on row 10 with its frame on row 11.
    for (int r = 3; r <= 11; ++r) {
      if (Attr(10, r) == 0x70) return r;
    }
    return 0;
  }

  int exitCode = -1;

 private:
  // Grows for as long as the session lives; nothing clears it, so a second RunScript repeats the
  // first steps before the new ones.
  std::vector<platform::KeyEvent> keys_;
  std::unique_ptr<Rig> rig_;
};

// Joining Session to the fixture lets a test call Choose, Type and RunScript directly. A new
// fixture object is made for each test, so no keys carry over from one to the next.
class AncalcCalculator : public ::testing::Test, public Session {};

// Compared with the recorded pop-ups as whole strings, so the wording has to match to the last
// full stop.
const std::string kInvalidDate = "That is an invalid date. Try again.";
const std::string kInvalidNumber = "That is an invalid number. Try again.";

// ---- the frame and the menus ----

TEST_F(AncalcCalculator, StartsWithTheMainMenuAndItemOneCurrent) {
  // With no keys typed the run stops at the first key the program asks for, which leaves the
  // opening screen to look at.
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(2, "\xCD Move Curser, Press ENTER "));
  const char* items[] = {"Date Menu",         "Soundex Menu",      "Ahnentafel Menu",
                         "Relationship Menu", "Henry Number Menu", "Land Measurements",
                         "Help",              "Quit"};
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(RowHas(3 + i, items[i])) << items[i];
  EXPECT_EQ(BarRow(), 3);
  EXPECT_EQ(Attr(10, 4), 0x0F);
  EXPECT_EQ(Attr(40, 15), 0x1F);  // the white-on-blue background
}

// Rows are worked out from item 1 on row 3. "+", "2" and "6" each step down, so the bar ends on
// item 4, row 6; "-", "8" and "4" step up through 8 and 7 to item 6, row 8.
TEST_F(AncalcCalculator, BarMovesWithArrowsSignsAndKeypadDigitsAndWraps) {
  struct Case {
    std::vector<platform::KeyEvent> keys;
    int barRow;
  };
  auto ext = platform::Extended;
  auto key = [](char c) { return platform::Ascii(static_cast<uint8_t>(c)); };
  const Case cases[] = {
      {{ext(scan::kUp)}, 10},                  // up from the first wraps to Quit
      {{ext(scan::kUp), ext(scan::kDown)}, 3},  // and down from the last to the first
      {{ext(scan::kLeft)}, 10},
      {{ext(scan::kRight), ext(scan::kDown)}, 5},
      {{key('+'), key('2'), key('6')}, 6},
      {{key('-'), key('8'), key('4')}, 8},
      {{key('x'), key('5'), ext(scan::kF1), ext(scan::kPgDn)}, 3},  // ignored keys
  };
  for (const Case& c : cases) {
    // A session of its own for each case keeps the keys of one case out of the next.
    Session run;
    for (const auto& k : c.keys) run.Key(k);
    run.RunScript();
    EXPECT_EQ(run.BarRow(), c.barRow);
  }
}

// A typed character that moves nothing is no key of a menu: the main menu and a submenu
// stay as they were.
TEST_F(AncalcCalculator, EveryOtherPrintableCharacterLeavesTheMenusAsTheyWere) {
  // Menu 0 stands for the main menu, where nothing has to be chosen first; 3 opens a submenu.
  for (int menu : {0, 3}) {
    Session before, after;
    for (Session* run : {&before, &after}) {
      if (menu != 0) run->Choose(menu);
    }
    // Starts at 33, just past the blank, and leaves out the six characters that do move the bar.
    for (int c = 33; c <= 126; ++c) {
      if (std::string("+-2468").find(static_cast<char>(c)) == std::string::npos) {
        after.Key(platform::Ascii(static_cast<uint8_t>(c)));
      }
    }
    EXPECT_FALSE(before.RunScript());
    EXPECT_FALSE(after.RunScript());
    const uint8_t* a = before.video().Bytes();
    const uint8_t* b = after.video().Bytes();
    // 4000 bytes are 80 x 25 cells of a character and an attribute each, so a change of colour
    // fails the test as surely as a change of text.
    EXPECT_TRUE(std::equal(a, a + 4000, b)) << "menu " << menu;
  }
}

TEST_F(AncalcCalculator, SubmenuOpensOnItemOneAndMainMenuReturnsToItemOne) {
  Choose(3);  // Ahnentafel Menu
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(2, " Ahnentafel Menu "));
  EXPECT_TRUE(RowHas(8, "Main Menu"));
  EXPECT_EQ(BarRow(), 3);
}

TEST_F(AncalcCalculator, MainMenuItemAndEscBothLeadBackToTheMainMenu) {
  Choose(6);  // Land Measurements
  Choose(4);  // Main Menu
  // Counts from item 1, so it opens the Soundex Menu only if "Main Menu" has put the bar back at
  // the top. Esc then leaves that submenu.
  Choose(2, 1);
  Type("\x1b");
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(2, "Move Curser"));
  EXPECT_EQ(BarRow(), 3);
  Type("\x1b");  // Esc on the main menu changes nothing
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(2, "Move Curser"));
}

TEST_F(AncalcCalculator, ResultStaysBesideTheMenuWithTheRoutineCurrentUntilTheNextChoice) {
  Choose(1);
  Choose(2);  // Date of Birth from Age
  // Death on 31 March 1900 at one month old. BirthFromAge first reaches 31 February, and as 1900
  // is no leap year the day is cut to 28.
  Type("31\rMar\r1900\r0\r1\r0\r");
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(2, " Date Calculator "));
  EXPECT_EQ(BarRow(), 4);
  EXPECT_EQ(Text(41, 2, 1), "\xC9");
  EXPECT_TRUE(RowHas(3, "Person was born 28 February 1900"));
  EXPECT_TRUE(RowHas(4, "That date falls on a Wednesday"));
  EXPECT_EQ(Attr(50, 3), 0x0E);  // yellow on black

  // The bar was left on item 2, the routine just used, so counting starts there: two Downs reach
  // item 4.
  Choose(4, 2);  // Main Menu closes the result window and the input box
  EXPECT_FALSE(RunScript());
  EXPECT_FALSE(ScreenHas("Person was born"));
  EXPECT_FALSE(ScreenHas("Day of month"));
  EXPECT_EQ(BarRow(), 3);
  // Row 2 must be blank from column 34 to 73, which shows that the top frame of the result window
  // has gone along with its text.
  EXPECT_EQ(Text(34, 2, 40), std::string(40, ' '));
}

TEST_F(AncalcCalculator, HelpShowsEveryMenuAndReturnsToItemOne) {
  Choose(7);
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(2, "Routines Available in this version of ANCALC"));
  EXPECT_TRUE(RowHas(3, " Press ENTER to Continue "));
  for (const char* title : {" DATE MENU ", " AHNENTAFEL MENU ", " RELATIONSHIP MENU ",
                            " SOUNDEX MENU ", " HENRY NUMBER MENU ", " LAND MEASUREMENTS MENU "}) {
    EXPECT_TRUE(ScreenHas(title)) << title;
  }
  EXPECT_TRUE(RowHas(23, "1 Measurement Conversion   2 Section measurements   3 Typical township"));
  // A blank is typed instead of Enter, to show that the key need not be the one the prompt names.
  Type(" ");
  EXPECT_FALSE(RunScript());
  EXPECT_FALSE(ScreenHas("DATE MENU"));
  EXPECT_TRUE(RowHas(2, "Move Curser"));
  EXPECT_EQ(BarRow(), 3);
}

TEST_F(AncalcCalculator, QuitShowsTheNoticeAndEnds) {
  // One step up from item 1 wraps round to item 8, Quit.
  Up();
  Type("\r");
  // True here, unlike in the menu tests: Run returns by itself and sets exitCode.
  EXPECT_TRUE(RunScript());
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(RowHas(10, "ANCALC"));
  EXPECT_EQ(video().CursorRow(), 22);
  EXPECT_EQ(video().CursorCol(), 1);
}

// ---- one routine of each menu ----

TEST_F(AncalcCalculator, DayOfWeekFromDate) {
  Choose(1);
  Choose(1);
  // "Janvier" passes because only its first three characters are compared. For the weekday,
  // January counts with 1999: 1999 + 499 - 19 + 4 + 0 + 1 = 2484, which leaves 6 when divided by
  // 7, a Saturday.
  Type("1\rJanvier\r2000\r");
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(3, "That date falls on a Saturday"));
  EXPECT_EQ(BarRow(), 3);
  EXPECT_TRUE(popups().empty());
}

TEST_F(AncalcCalculator, SoundexCodeWithThePrefixHint) {
  Choose(2);
  Choose(1);
  // The two leading blanks must not reach the result, which names plain "Lewis".
  Type("  Lewis\r");
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(3, "Soundex code for Lewis is L200"));
  // This pop-up is a hint and no refusal: the code is shown all the same.
  EXPECT_EQ(popups(), std::vector<std::string>{"Also try coding without the prefix"});
}

TEST_F(AncalcCalculator, SoundexAsksAgainForANameWithoutLetters) {
  Choose(2);
  Choose(1);
  // Three answers without a letter (digits, nothing, dashes) are each asked again with no pop-up.
  // The eighty Qs then pass, and since a run of the same letter codes once, the result is Q000.
  Type("1234\r\r" + std::string(80, '-') + "\r" + std::string(80, 'Q') + "\r");
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(popups().empty());
  // The long name is shortened to fit the result window; the code is whole.
  EXPECT_TRUE(RowHas(3, "Soundex code for QQQQQ"));
  EXPECT_TRUE(RowHas(3, " is Q000"));
}

TEST_F(AncalcCalculator, AncestorRelationshipWithBothRefusals) {
  Choose(3);
  Choose(2);
  Type("3\r12\r");  // ancestor not larger
  // Halving 12 gives 6, 3 and 1; 5 is not among them, so the second refusal appears.
  Type("12\r5\r");  // not descended
  // 12 / 4 is 3, two generations apart, hence a grandfather. The odd number 3 is a woman ("her"),
  // and the line from 12 runs through 6, her father. The numbers lie in 2-3 and 8-15, the second
  // and fourth generations.
  Type("12\r3\r");
  EXPECT_FALSE(RunScript());
  EXPECT_EQ(popups(),
            (std::vector<std::string>{"Ancestor No. must be larger.", "No. 5 is not descended from 12."}));
  EXPECT_TRUE(RowHas(3, "No. 3 is from the second generation"));
  EXPECT_TRUE(RowHas(4, "No. 12 is from the 4th generation"));
  EXPECT_TRUE(RowHas(5, "No. 12 is No. 3's grandfather"));
  EXPECT_TRUE(RowHas(6, "on her father's side"));
  EXPECT_EQ(Text(34, 7, 1), "\xC8");  // 6 rows high
  EXPECT_EQ(BarRow(), 4);
}

TEST_F(AncalcCalculator, ChartPositionWithASecondPlace) {
  Choose(3);
  Choose(3);
  // The last number on chart 2 also opens a chart. Chart 2 starts with No. 16, whose fifth
  // generation is 256 to 271 at positions 16 to 31. No. 256 opens chart 18, so 271 opens chart 18
  // + 15 = 33.
  Type("271\r");
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(3, "No. 271 is located:"));
  EXPECT_TRUE(RowHas(4, "On Chart No. 33 at Postion No. 1"));
  EXPECT_TRUE(RowHas(5, "On Chart No. 2 at Postion No. 31"));
}

TEST_F(AncalcCalculator, CommonAncestorRelationship) {
  Choose(4);
  Choose(2);
  Type("21\r32\r");
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(3, "No. 21 is No. 32's"));
  EXPECT_TRUE(RowHas(4, "first cousin, once removed"));
  EXPECT_EQ(BarRow(), 4);
}

TEST_F(AncalcCalculator, CousinCalculator) {
  Choose(4);
  Choose(1);
  // Stops before the first answer, so the chart of relationships can be seen; the next run answers
  // both questions and must find it closed.
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(ScreenHas("3GGparent"));
  EXPECT_TRUE(ScreenHas("gggchild"));
  Type("2\r3\r");
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(3, "Your grandchild/grandparent's"));
  EXPECT_TRUE(RowHas(4, "third cousin is your"));
  EXPECT_TRUE(RowHas(5, "third cousin, twice removed"));
  EXPECT_FALSE(ScreenHas("3GGparent"));
}

TEST_F(AncalcCalculator, HenryRelationshipsWindowAndReturn) {
  Choose(5);
  Choose(1);
  // One line is shown for each generation, from "1" to "12A3". The lower-case "a" is taken as A,
  // which stands for 10 and so for the tenth child.
  Type("12a3\r");
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(3, "No. 1 is the progenitor"));
  EXPECT_TRUE(RowHas(4, "No. 12 is 1's 2nd child"));
  EXPECT_TRUE(RowHas(5, "No. 12A is 12's 10th child and 1's grandchild"));
  EXPECT_TRUE(RowHas(6, "No. 12A3 is 12A's 3rd child and 1's great grandchild"));
  EXPECT_TRUE(RowHas(7, " Press ENTER to Continue "));
  Type("\r");
  EXPECT_FALSE(RunScript());
  EXPECT_FALSE(ScreenHas("progenitor"));
  EXPECT_TRUE(RowHas(2, " Henry Menu "));
  EXPECT_EQ(BarRow(), 3);
}

TEST_F(AncalcCalculator, HenryEquivalencies) {
  Choose(5);
  Choose(3);
  // A digit and a pair of letters are refused before "z" is taken as Z. The two refusals have the
  // same text and must both be listed.
  Type("1\rab\rz\r");
  EXPECT_FALSE(RunScript());
  EXPECT_EQ(popups(), (std::vector<std::string>{kInvalidNumber, kInvalidNumber}));
  EXPECT_TRUE(RowHas(3, "The number equivalent of the letter Z"));
  EXPECT_TRUE(RowHas(4, "in the Modified Henry system is 35"));
  // The bar still stands on item 3, so this sends Enter alone and opens the routine a second time.
  Choose(3, 3);
  Type("0\r");
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(3, "Number Equivalencies of Letters"));
  EXPECT_TRUE(RowHas(10, "E=14   J=19   O=24   U=30   Z=35"));
  EXPECT_TRUE(RowHas(11, "P=25"));
}

TEST_F(AncalcCalculator, TypicalTownshipLayout) {
  Choose(6);
  Choose(3);
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(2, " Typical Township, Showing Section Numbers "));
  // Sections are numbered to and fro: the first row runs from 6 down to 1, the second from 7 up to
  // 12, and so on in turn. The sixth row therefore runs upwards again, 31 to 36.
  EXPECT_TRUE(RowHas(4, "  6  \xB3  5  \xB3  4  \xB3  3  \xB3  2  \xB3  1  \xB3"));
  EXPECT_TRUE(RowHas(6, "  7  \xB3  8  \xB3  9  \xB3 10  \xB3 11  \xB3 12  \xB3"));
  EXPECT_TRUE(RowHas(14, " 31  \xB3 32  \xB3 33  \xB3 34  \xB3 35  \xB3 36  \xB3"));
  EXPECT_TRUE(ScreenHas("Township 11 North,"));
  Type("\r");
  EXPECT_FALSE(RunScript());
  EXPECT_TRUE(RowHas(2, " Measurement Menu "));
  EXPECT_EQ(BarRow(), 5);
}

// Every reference screen opens, waits for one key and gives the menu back untouched.
TEST_F(AncalcCalculator, ReferenceScreensCloseOnOneKey) {
  struct Case {
    int menu, item;
    const char* title;
  };
  const Case cases[] = {
      {1, 3, " Old Style & New Style Dates "},   {2, 2, " The Soundex Coding System "},
      {3, 1, " Ahnentafel Nos. by Generation "}, {3, 4, " Standard Ancestor Chart "},
      {3, 5, " About Ahnentafels and Tiny Tafels "}, {4, 3, " Relationship Chart "},
      {5, 2, " Henry-Type Numbering Systems "},  {6, 1, " Land Measurement Conversions "},
      {6, 2, " Section Land Measurements [Not to Scale] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The fixture's own key list is not used, because it would replay the screens of the cases
    // before.
    Session run;
    run.Choose(c.menu);
    run.Choose(c.item);
    EXPECT_FALSE(run.RunScript());
    EXPECT_TRUE(run.ScreenHas(c.title));
    EXPECT_TRUE(run.ScreenHas(" Press ENTER to Continue "));
    // Any key should do, so a letter is typed although the prompt asks for Enter.
    run.Type("x");
    EXPECT_FALSE(run.RunScript());
    EXPECT_FALSE(run.ScreenHas(" Press ENTER to Continue "));
    // The bar must return to the item just used, not to the top: item 3 is row 5.
    EXPECT_EQ(run.BarRow(), 2 + c.item);
  }
}

// ---- refusals at every prompt ----

struct Refusal {
  // Serves as the failure label and, with its signs replaced, as the test's name, so no two cases
  // may share it.
  const char* what;
  int menu, item;
  // Typed after the menu and item are chosen, with "\r" ending each answer.
  std::string keys;
  // The full list in order of appearance; an empty one demands that no pop-up was shown at all.
  std::vector<std::string> popups;
  int row;              // a screen row that shows the outcome
  std::string expected;  // text on that row
};

// GoogleTest finds this by the type of its argument and uses it to print a case; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

// The base already is a Test, so only the parameter interface is added; TestWithParam would bring
// in a second Test base.
class AncalcRefusals : public AncalcCalculator, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AncalcRefusals, AnswerAsEachPromptSays) {
  const Refusal& r = GetParam();
  Choose(r.menu);
  Choose(r.item);
  Type(r.keys);
  EXPECT_FALSE(RunScript());
  EXPECT_EQ(popups(), r.popups);
  EXPECT_TRUE(RowHas(r.row, r.expected)) << "row " << r.row << ": " << Row(r.row);
}

// Eighty nines lie far beyond a 64-bit integer, which ends near 9.2 x 10^18, so a number this long
// must be refused and not wrap round to a valid one.
const std::string k80(80, '9');
const std::string kJunk = std::string(40, 'x') + std::string(40, '#');

// Where a bad date sends the user depends on when it is found: 31 April fails at the month, 29
// February 1900 only at the year, and both go back to the day. In "born before 1753" the death and
// the birth each bring a notice; 10 March less 15 days is -5, plus the 28 days of February 1721
// gives 23. The largest chart number is 16^6 - 1, on the last of 1 + 16 + 256 + 4096 + 65536 +
// 1048576 = 1118481 charts.
INSTANTIATE_TEST_SUITE_P(
    AncalcCalculator, AncalcRefusals,
    ::testing::Values(
        Refusal{"day 0", 1, 1, "0\r", {kInvalidDate}, 13, "Day of month (date):  "},
        Refusal{"day 32", 1, 1, "32\r", {kInvalidDate}, 13, "Day of month (date):  "},
        Refusal{"day letters asked again", 1, 1, "abc\r\r" + kJunk + "\r", {}, 13,
                "Day of month (date):  "},
        Refusal{"day huge", 1, 1, k80 + "\r", {kInvalidDate}, 13, "Day of month (date):  "},
        Refusal{"day fraction", 1, 1, "3.5\r", {kInvalidDate}, 13, "Day of month (date):  "},
        Refusal{"month lower case", 1, 1, "3\rjan\r", {kInvalidDate}, 14,
                "Month (first 3 letters; e.g., Jan):  "},
        Refusal{"month empty", 1, 1, "3\r\r", {kInvalidDate}, 14,
                "Month (first 3 letters; e.g., Jan):  "},
        Refusal{"31 April goes back to the day", 1, 1, "31\rApr\r", {kInvalidDate}, 13,
                "Day of month (date):  "},
        Refusal{"year three digits", 1, 1, "3\rMay\r987\r", {kInvalidDate}, 15,
                "Year (all four digits):  "},
        Refusal{"year five digits", 1, 1, "3\rMay\r12345\r", {kInvalidDate}, 15,
                "Year (all four digits):  "},
        Refusal{"29 February 1900", 1, 1, "29\rFeb\r1900\r", {kInvalidDate}, 13,
                "Day of month (date):  "},
        Refusal{"29 February 2000", 1, 1, "29\rFeb\r2000\r", {}, 3,
                "That date falls on a Tuesday"},
        Refusal{"Old Style notice", 1, 1, "14\rSep\r1752\r",
                {"Check Old Style/New Style date explanation"}, 3,
                "That date falls on a Thursday"},
        Refusal{"months old 12", 1, 2, "10\rMay\r1900\r5\r12\r", {kInvalidDate}, 17,
                "Number of months old:  "},
        Refusal{"days old 31", 1, 2, "10\rMay\r1900\r5\r1\r31\r", {kInvalidDate}, 18,
                "Number of days old:  "},
        Refusal{"years old negative", 1, 2, "10\rMay\r1900\r-1\r", {kInvalidDate}, 16,
                "Number of years old:  "},
        Refusal{"years old beyond the year 1", 1, 2, "10\rMay\r1900\r1900\r", {kInvalidDate}, 16,
                "Number of years old:  "},
        Refusal{"born before 1753", 1, 2, "10\rMar\r1751\r30\r0\r15\r",
                {"Check Old Style/New Style date explanation",
                 "Check Old Style/New Style date explanation"},
                3, "Person was born 23 February 1721"},
        Refusal{"ancestor 1", 3, 2, "1\r", {kInvalidNumber}, 13, "Enter the No. of the ancestor:  "},
        Refusal{"ancestor too large", 3, 2, "16384\r", {kInvalidNumber}, 13,
                "Enter the No. of the ancestor:  "},
        Refusal{"descendant too large", 3, 2, "16383\r8192\r", {kInvalidNumber}, 14,
                "Enter the No. of the descendant:  "},
        Refusal{"descendant letters", 3, 2, "16383\rten\r", {}, 14,
                "Enter the No. of the descendant:  "},
        Refusal{"chart number 0", 3, 3, "0\r", {kInvalidNumber}, 13,
                "Enter ancestor [ahnentafel] No.:  "},
        Refusal{"chart number beyond six hex digits", 3, 3, "16777216\r", {kInvalidNumber}, 13,
                "Enter ancestor [ahnentafel] No.:  "},
        Refusal{"chart number huge", 3, 3, k80 + "\r", {kInvalidNumber}, 13,
                "Enter ancestor [ahnentafel] No.:  "},
        Refusal{"largest chart number", 3, 3, "16777215\r", {}, 4,
                "On Chart No. 1118481 at Postion No. 15"},
        Refusal{"cousin letters count as 0", 4, 1, "x\r", {kInvalidNumber}, 20,
                "Enter No. of person at left:  "},
        Refusal{"cousin 6", 4, 1, "2\r6\r", {kInvalidNumber}, 21, "Enter No. of person at top:  "},
        Refusal{"common ancestor 13", 4, 2, "13\r", {kInvalidNumber}, 20,
                "  Enter No. of first person:  "},
        Refusal{"common ancestor 5", 4, 2, "5\r", {kInvalidNumber}, 20,
                "  Enter No. of first person:  "},
        Refusal{"common ancestor same twice", 4, 2, "21\r21\r", {kInvalidNumber}, 20,
                "  Enter No. of first person:  "},
        Refusal{"common ancestor junk", 4, 2, kJunk + "\r", {kInvalidNumber}, 20,
                "  Enter No. of first person:  "},
        Refusal{"Henry one character", 5, 1, "1\r", {kInvalidNumber}, 18,
                "Enter number of descendant:  "},
        Refusal{"Henry thirteen characters", 5, 1, "1234567891234\r", {kInvalidNumber}, 18,
                "Enter number of descendant:  "},
        Refusal{"Henry zero", 5, 1, "1203\r", {kInvalidNumber}, 18, "Enter number of descendant:  "},
        Refusal{"Henry eighty characters", 5, 1, kJunk + "\r", {kInvalidNumber}, 18,
                "Enter number of descendant:  "},
        Refusal{"equivalency digit", 5, 3, "1\r", {kInvalidNumber}, 17,
                "Enter letter [`0' for all]:  "}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter name, so "day 0"
      // becomes "day_0". isalnum is undefined for negative values, hence the cast to unsigned
      // char.
      std::string name;
      for (const char* p = info.param.what; *p; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      }
      return name;
    });

}  // namespace
}  // namespace ancalc
