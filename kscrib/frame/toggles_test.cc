/*
 * Drives the Ctrl toggles through the frame's hot-key dispatcher, with keys queued beforehand and
 * results read from the screen and the settings. Piece returns false when the queue runs out while
 * the code still wants a key, which lets a test look inside an open box; true means that the
 * dispatch came to its end. The tests cover the steps of each toggle, the date formats, the
 * closing of a box and what a restart keeps. NewMachine separates the cases, so that no toggle
 * state runs over from one to the next.
 */
#include "kscrib/settings/toggles.h"

#include "kscrib/frame/frame_test_support.h"
#include "kscrib/text/text.h"

namespace kscrib::frame_testing {
namespace {

using platform::Ascii;

// A col of 0 means that the text is looked for centred in its row; otherwise col and row are where
// it starts, counted from 1.
struct Shown {
  int col, row;
  std::string text;
};

// Each toggle stepped by its keys, stopped inside its box: what the box shows and the value.
TEST_F(FrameTest, ToggleCycles) {
  using Setup = std::function<void(Frame&)>;
  const Setup none = [](Frame&) {};
  // The Ctrl-B cases use this setup, since browsing order belongs to the person screen.
  const Setup personScreen = [](Frame& f) { f.context().personScreenShown = true; };
  // Gives n further presses of one key. The press that opens the box is not among them, so "three
  // times" in a case name goes with repeat(..., 2).
  auto repeat = [](KeyEvent k, int n) { return std::vector<KeyEvent>(static_cast<size_t>(n), k); };
  const KeyEvent plus = Ascii('+'), minus = Ascii('-'), tab = Ascii(9);
  // One row of the table: setup runs on a fresh frame, letter opens the box, and keys are then
  // read by the open box. shown may be empty when only the value matters; check is called for
  // every case.
  struct Case {
    const char* name;
    Setup setup;
    char letter;
    std::vector<KeyEvent> keys;  // after the toggle's own key
    std::vector<Shown> shown;
    std::function<void(Frame&)> check;
  };
  // The opening key mostly just shows the current value, and the next presses step it; Ctrl-F
  // three times therefore ends at 2 and a fourth press returns to 0. The alert year starts at 1500
  // and moves by 100 within 1000 to 1900. In the round trip six steps up go past 1900 to 1000 and
  // on to 1100, and seven down go back through 1000 and 1900 to 1400. Generations wrap between 1
  // and 23, lines per page between 20 and 99.
  const Case cases[] = {
      {"Ctrl-C once", none, 'C', {},
       {{3, 12, "COMPUTER ID numbers will be carried to the printed forms.    Press a key ..."}},
       [](Frame& f) { EXPECT_FALSE(f.settings().options().idNumbersSuppressed); }},
      {"Ctrl-C twice", none, 'C', {Ctrl('C')},
       {{3, 12, "COMPUTER ID numbers will be suppressed on the printed forms. Press a key ..."}},
       [](Frame& f) { EXPECT_TRUE(f.settings().options().idNumbersSuppressed); }},
      {"Ctrl-C three times", none, 'C', repeat(Ctrl('C'), 2), {},
       [](Frame& f) { EXPECT_FALSE(f.settings().options().idNumbersSuppressed); }},
      {"Ctrl-D, alert year up to 1900", none, 'D', repeat(plus, 4),
       {{0, 13, "Entering a date before 1900 results in an on-screen alert.   (+/- to change)"}},
       [](Frame& f) { EXPECT_EQ(f.settings().options().alertYear, 1900); }},
      {"Ctrl-D, alert year past 1900", none, 'D', repeat(plus, 5),
       {{0, 13, "Entering a date before 1000 results in an on-screen alert.   (+/- to change)"}},
       [](Frame& f) { EXPECT_EQ(f.settings().options().alertYear, 1000); }},
      {"Ctrl-D, alert year down to 1000", none, 'D', repeat(minus, 5), {},
       [](Frame& f) { EXPECT_EQ(f.settings().options().alertYear, 1000); }},
      {"Ctrl-D, alert year below 1000", none, 'D', repeat(minus, 6), {},
       [](Frame& f) { EXPECT_EQ(f.settings().options().alertYear, 1900); }},
      {"Ctrl-D, alert year round trip", none, 'D',
       {plus, plus, plus, plus, plus, plus, minus, minus, minus, minus, minus, minus, minus}, {},
       [](Frame& f) { EXPECT_EQ(f.settings().options().alertYear, 1400); }},
      {"Ctrl-F", none, 'F', {},
       {{6, 12, "Family Forms will have History Notes and Sources for the parents only."},
        {0, 13, "Press a key ..."}},
       [](Frame& f) { EXPECT_EQ(f.settings().options().familyForms, 0); }},
      {"Ctrl-F twice", none, 'F', {Ctrl('F')},
       {{6, 12, "Family Forms will have Sources for parents and children/grandchildren."}},
       [](Frame& f) { EXPECT_EQ(f.settings().options().familyForms, 1); }},
      {"Ctrl-F three times", none, 'F', repeat(Ctrl('F'), 2),
       {{2, 12, "            Family Forms will have no History Notes or Sources."}},
       [](Frame& f) { EXPECT_EQ(f.settings().options().familyForms, 2); }},
      {"Ctrl-F four times", none, 'F', repeat(Ctrl('F'), 3), {},
       [](Frame& f) { EXPECT_EQ(f.settings().options().familyForms, 0); }},
      {"Ctrl-G", none, 'G', {},
       {{3, 12, "Ahnentafel and Descendant charts will print up to 23 GENERATIONS. (Max = 23)"}},
       [](Frame& f) { EXPECT_EQ(f.settings().run().generations, 23); }},
      {"Ctrl-G, + at 23", none, 'G', {plus}, {{53, 12, " 1"}},
       [](Frame& f) { EXPECT_EQ(f.settings().run().generations, 1); }},
      {"Ctrl-G again at 23", none, 'G', {Ctrl('G')}, {{53, 12, " 1"}},
       [](Frame& f) { EXPECT_EQ(f.settings().run().generations, 1); }},
      {"Ctrl-G, - at 23", none, 'G', {minus}, {{53, 12, "22"}},
       [](Frame& f) { EXPECT_EQ(f.settings().run().generations, 22); }},
      {"Ctrl-G, - at 1", [](Frame& f) { f.settings().run().generations = 1; }, 'G', {minus},
       {{53, 12, "23"}}, [](Frame& f) { EXPECT_EQ(f.settings().run().generations, 23); }},
      {"Ctrl-I", none, 'I', {}, {{19, 12, "The INDEX feature is currently toggled OFF."}},
       [](Frame& f) { EXPECT_FALSE(f.settings().run().indexFeature); }},
      {"Ctrl-I twice", none, 'I', {Ctrl('I')},
       {{19, 12, "The INDEX feature is currently toggled ON. "}},
       [](Frame& f) { EXPECT_TRUE(f.settings().run().indexFeature); }},
      {"Ctrl-L", none, 'L', {},
       {{3, 12, "All forms will have the LINES printed normally.             Press a key ... "},
        {3, 13, "TAB, or +/- to change"},
        {27, 13, "--> 6 lines per inch :60"},
        {54, 13, "    8 lines per inch :80"}},
       [](Frame& f) { EXPECT_FALSE(f.settings().options().eightLinesPerInch); }},
      {"Ctrl-L twice", none, 'L', {Ctrl('L')},
       {{3, 12, "All forms will have the LINES printed 8 lines per inch.     Press a key ... "}},
       [](Frame& f) { EXPECT_TRUE(f.settings().options().eightLinesPerInch); }},
      {"Ctrl-L, + at 99", [](Frame& f) { f.settings().SetLinesPerPage6(99); }, 'L', {plus},
       {{27, 13, "--> 6 lines per inch :20"}},
       [](Frame& f) { EXPECT_EQ(f.settings().options().linesPerPage6, 20); }},
      {"Ctrl-L, - at 20", [](Frame& f) { f.settings().SetLinesPerPage6(20); }, 'L', {minus},
       {{27, 13, "--> 6 lines per inch :99"}},
       [](Frame& f) { EXPECT_EQ(f.settings().options().linesPerPage6, 99); }},
      {"Ctrl-L, TAB and + at 99", [](Frame& f) { f.settings().SetLinesPerPage8(99); }, 'L',
       {tab, plus},
       {{27, 13, "    6 lines per inch :60"}, {54, 13, "--> 8 lines per inch :20"}},
       [](Frame& f) {
         // TAB moved the arrow to the 8-line entry before the plus, so the 6-line count has to
         // stay at 60 while the other wraps from 99 to 20.
         EXPECT_EQ(f.settings().options().linesPerPage6, 60);
         EXPECT_EQ(f.settings().options().linesPerPage8, 20);
         uint8_t box = f.screen().Colour(colour::kMessageBox);
         // The chosen entry has the top bit of the box attribute flipped, and the entry that TAB
         // left must be back to the plain attribute.
         EXPECT_EQ(f.screen().machine().video.Attr(54, 13), box ^ 0x80);
         EXPECT_EQ(f.screen().machine().video.Attr(27, 13), box);
       }},
      {"Ctrl-N", none, 'N', {},
       {{3, 12, "Screen NAMES :UPPER CASE;  Printer NAMES :UPPER CASE;     Press a key ..."},
        {22, 13, "The ORDER of names is last names LAST. "}},
       [](Frame& f) { EXPECT_EQ(f.settings().options().nameCase, 0); }},
      {"Ctrl-N twice", none, 'N', {Ctrl('N')},
       {{3, 12, "Screen NAMES :normal;      Printer NAMES :normal;         Press a key ..."}},
       [](Frame& f) { EXPECT_EQ(f.settings().options().nameCase, 1); }},
      {"Ctrl-N three times", none, 'N', repeat(Ctrl('N'), 2),
       {{3, 12, "Screen NAMES :UPPER CASE;  Printer NAMES :normal;     "}},
       [](Frame& f) { EXPECT_EQ(f.settings().options().nameCase, 2); }},
      {"Ctrl-N four times", none, 'N', repeat(Ctrl('N'), 3),
       {{3, 12, "Screen NAMES :normal;      Printer NAMES :UPPER CASE;     "}},
       [](Frame& f) { EXPECT_EQ(f.settings().options().nameCase, 3); }},
      {"Ctrl-N five times", none, 'N', repeat(Ctrl('N'), 4), {},
       [](Frame& f) { EXPECT_EQ(f.settings().options().nameCase, 0); }},
      {"Ctrl-O", none, 'O', {Ctrl('O')}, {{22, 13, "The ORDER of names is last names FIRST."}},
       [](Frame& f) { EXPECT_TRUE(f.settings().options().surnamesFirst); }},
      {"Ctrl-B", personScreen, 'B', {},
       {{3, 12, "Currently BROWSING through the persons by number.            Press a key ..."}},
       [](Frame& f) { EXPECT_EQ(f.settings().run().browseOrder, 0); }},
      {"Ctrl-B twice", personScreen, 'B', {Ctrl('B')},
       {{3, 12, "Currently BROWSING through the persons by name.              Press a key ..."}},
       [](Frame& f) { EXPECT_EQ(f.settings().run().browseOrder, 1); }},
      {"Ctrl-B three times", personScreen, 'B', repeat(Ctrl('B'), 2),
       {{13, 12, "BROWSING through the persons by given name "}, {56, 12, "(0)."}},
       [](Frame& f) { EXPECT_EQ(f.settings().run().browseOrder, 2); }},
      // An empty given-name or location list: back to number, with the beep and the notice.
      {"Ctrl-B to given name and out", personScreen, 'B', {Ctrl('B'), Ctrl('B'), Ascii('x')},
       {{3, 12, "Inactive: BROWSING through the persons by number."}},
       [](Frame& f) { EXPECT_EQ(f.settings().run().browseOrder, 0); }},
      {"Ctrl-B to location and out", personScreen, 'B', {Ctrl('B'), Ctrl('B'), Ctrl('B'), Esc()},
       {{3, 12, "Inactive: BROWSING through the persons by number."}},
       [](Frame& f) { EXPECT_EQ(f.settings().run().browseOrder, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new machine for every case: the expected values count from the defaults, so a value left
    // by the case before would shift them.
    NewMachine();
    c.setup(frame());
    // The keys must be queued before the dispatch, because the box reads them while Dispatch is
    // still running.
    for (const KeyEvent& k : c.keys) hm().Key(k);
    uint8_t code = code::Ctrl(c.letter);
    // False is the wanted result: the keys ran out with the box still open, so its text is on the
    // screen for the checks below. Had the box closed, they would read whatever it uncovered.
    ASSERT_FALSE(Piece([&] { frame().hotKeys().Dispatch(code); })) << "the box should wait for a key";
    for (const Shown& s : c.shown) {
      if (s.col == 0) {
        EXPECT_EQ(CentredAt(s.text, s.row), s.text);
      } else {
        EXPECT_EQ(At(s.col, s.row, s.text), s.text);
      }
    }
    c.check(frame());
    // The expected beep hangs on the case name: the words "and out" mark the cases that leave an
    // empty list. A new case must use these words only if it should beep, and renaming one of the
    // present two changes what is tested.
    const bool inactive = std::string(c.name).find("and out") != std::string::npos;
    // This also checks the opposite, that ordinary steps and wraps make no error beep.
    EXPECT_EQ(ErrorBeeps(hm()) > 0, inactive);
  }
}

TEST_F(FrameTest, DateFormatCyclesBackAfterEleven) {
  // The position of a sample is its format number, 0 to 10, so the order here must follow the
  // dateFormat values.
  const char* const samples[] = {"8 Jul 1946", "8 JUL 1946",  "Jul 8 1946", "JUL 8 1946",
                                 "Jul 8, 1946", "JUL 8, 1946", "8Jul1946",   "8JUL1946",
                                 "7/8/1946",    "7-8-1946",    "7 8 1946"};
  // Twelve rounds for eleven formats: the last one, with 11 presses, gives 11 % 11 = 0 and so
  // proves the return to the first format.
  for (int presses = 0; presses <= 11; ++presses) {
    SCOPED_TRACE(presses);
    NewMachine();
    // These presses come after the one that opens the box, so their number equals the number of
    // steps from format 0.
    for (int i = 0; i < presses; ++i) hm().Key(Ctrl('D'));
    uint8_t code = code::Ctrl('D');
    ASSERT_FALSE(Piece([&] { frame().hotKeys().Dispatch(code); }));
    const int format = presses % 11;
    std::string sample = samples[format];
    // The longest sample has 11 characters. Padding to 12 makes the comparison cover the cells
    // behind a short one as well, where the end of a longer sample could otherwise remain
    // unnoticed.
    sample.resize(12, ' ');
    const std::string line =
        "    DATES : July 8, 1946 will be displayed as " + sample + "   Press a key.  ";
    EXPECT_EQ(At(3, 12, line), line);
    EXPECT_EQ(frame().settings().options().dateFormat, format);
    // Just the numeric formats 8 and 9 carry a sign of their own, as in 7/8/1946 and 7-8-1946; all
    // others, format 10 included, are expected to have a blank.
    EXPECT_EQ(frame().settings().options().dateSeparator,
              format == 8 ? '/' : format == 9 ? '-' : ' ');
  }
  // Leaving the box hands the format to the date routines.
  NewMachine();
  // Eight steps reach the format with slashes, whose number and separator both differ from those
  // of format 0, so neither check below can pass on the starting values.
  for (int i = 0; i < 8; ++i) hm().Key(Ctrl('D'));
  // Without this Esc the box would still be waiting and Piece would return false.
  hm().Key(Esc());
  uint8_t code = code::Ctrl('D');
  ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));
  EXPECT_EQ(frame().dateSettings().displayFormat, 8);
  EXPECT_EQ(frame().dateSettings().numericSeparator, '/');
}

// Any other key closes the box, is discarded, and the rows under the box come back.
TEST_F(FrameTest, ToggleBoxesCloseOnAnyOtherKey) {
  for (char letter : {'C', 'D', 'G', 'L', 'N'}) {
    SCOPED_TRACE(std::string("Ctrl-") + letter);
    NewMachine();
    for (int row = 9; row <= 16; ++row) {
      // Every row gets its own number, so a row put back in the wrong place shows up as well as
      // one not put back. With the 74 dots, rows 10 to 16 are filled to column 80 and row 9 to
      // column 79.
      frame().screen().WriteText("row " + std::to_string(row) + std::string(74, '.'), 1, row, 0x1E);
    }
    // Row 1 gets the insert indicator and the clock after any hot key.
    const std::string before = hm().Screen().substr(81);
    hm().Type("Q");
    uint8_t code = code::Ctrl(letter);
    ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));
    // The closing key must not come back as the next command: the caller gets kNoOp, not 'Q'.
    EXPECT_EQ(code, code::kNoOp);
    EXPECT_EQ(hm().Screen().substr(81), before);
  }
}

// The kept toggles survive a restart; generations, index feature and browsing order do not.
TEST_F(FrameTest, KeptTogglesSurviveARestart) {
  // The database is made ready and opened first, so that the options have somewhere to be stored.
  ReadyDatabase();
  frame().OpenEverything();
  // Needed for the Ctrl-B step, the first one below.
  frame().context().personScreenShown = true;
  const KeyEvent plus = Ascii('+'), minus = Ascii('-');
  // Each entry holds the letter that opens a box and the keys pressed inside it, with every value
  // moved off its default. For Ctrl-L the second press selects 8 lines per inch, plus takes the
  // 6-line count from 60 to 61, TAB changes over, and minus takes the 8-line count from 80 to 79.
  // In the Ctrl-N box two presses lead to name case 2, and Ctrl-O then turns the order of names.
  const std::pair<char, std::vector<KeyEvent>> steps[] = {
      {'B', {Ctrl('B')}},                      // browsing by name
      {'C', {Ctrl('C')}},                      // ID numbers suppressed
      {'D', {Ctrl('D'), Ctrl('D'), plus}},     // format 2, alert 1600
      {'F', {Ctrl('F')}},                      // family forms 1
      {'G', {minus, minus}},                   // 21 generations
      {'I', {Ctrl('I')}},                      // index on
      {'L', {Ctrl('L'), plus, Ascii(9), minus}},  // 8 lines per inch, 61 and 79 lines
      {'N', {Ctrl('N'), Ctrl('N'), Ctrl('O')}},   // screen capitals only, surnames first
  };
  for (const auto& [letter, keys] : steps) {
    for (const KeyEvent& k : keys) hm().Key(k);
    // Esc ends each box, so that the next letter is dispatched from the frame and not read as a
    // key by a box still open.
    hm().Key(Esc());
    uint8_t code = code::Ctrl(letter);
    ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); })) << letter;
  }
  // A copy and not a reference, because it is compared after the machine has been replaced.
  const Options before = frame().settings().options();
  // These three make sure that the values of the run had really changed; otherwise finding the
  // defaults after the restart would prove nothing.
  ASSERT_EQ(frame().settings().run().browseOrder, 1);
  ASSERT_EQ(frame().settings().run().generations, 21);
  ASSERT_TRUE(frame().settings().run().indexFeature);
  // Puts the context back to its initial state, which also takes back the person screen flag set
  // above, before the program is left.
  frame().context() = FrameContext{};
  // The answer is queued ahead, since ExitQuestions reads it while it runs.
  hm().Type("N");
  uint8_t code = 'Q';
  ASSERT_TRUE(Piece([&] { frame().ExitQuestions(code); }));
  // The close has to come before NewMachine, so that the options are read back after an orderly
  // end of the first run.
  frame().CloseEverything();

  NewMachine();
  frame().OpenEverything();
  const Options& after = frame().settings().options();
  EXPECT_TRUE(after.idNumbersSuppressed);
  EXPECT_EQ(after.dateFormat, 2);
  EXPECT_EQ(after.alertYear, 1600);
  EXPECT_EQ(after.familyForms, 1);
  EXPECT_TRUE(after.eightLinesPerInch);
  EXPECT_EQ(after.linesPerPage6, 61);
  EXPECT_EQ(after.linesPerPage8, 79);
  // Name case 2 is also held as two flags, capitals on the screen and none on the printer. All
  // three are checked, since they must agree after loading.
  EXPECT_EQ(after.nameCase, 2);
  EXPECT_TRUE(after.capitalsOnScreen);
  EXPECT_FALSE(after.capitalsOnPrinter);
  EXPECT_TRUE(after.surnamesFirst);
  EXPECT_EQ(after.dateFormat, before.dateFormat);
  // These belong to the run and not to the options, so they start afresh: order 1 is 0 again, 21
  // generations are 23, and the index feature is off.
  EXPECT_EQ(frame().settings().run().browseOrder, 0);
  EXPECT_EQ(frame().settings().run().generations, 23);
  EXPECT_FALSE(frame().settings().run().indexFeature);
  // The name options reach the screen's name display at once.
  EXPECT_TRUE(frame().screen().names().surnameFirst);
  EXPECT_FALSE(frame().screen().names().capitalsOnPrinter);
  frame().CloseEverything();
}

}  // namespace
}  // namespace kscrib::frame_testing
