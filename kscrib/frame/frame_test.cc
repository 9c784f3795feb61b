/*
 * Runs the whole program on a scripted machine and checks the screen, the files on disk and the
 * exit status it leaves. A test prepares the start and data directories, queues the keys, then
 * runs until the program ends (RunToEnd is true) or waits with no key left (false). The
 * directories outlive a machine, so a loop over cases has to restore them itself, while keys,
 * forced failures and free space belong to the current machine and must be set after NewMachine. A
 * few tests skip the start-up and drive one step of the frame or its dispatcher directly.
 */
#include "kscrib/frame/frame.h"

#include <sys/resource.h>

#include "kscrib/frame/day_files.h"
#include "kscrib/frame/frame_test_support.h"
#include "kscrib/text/text.h"
#include "platform/dos_error.h"
#include "platform/version.h"

namespace kscrib::frame_testing {
namespace {

// One byte of code page 437, as the screen cells hold it, not the UTF-8 form. The cast is needed
// because 186 does not fit a signed char.
const std::string kPanelBar = std::string(1, static_cast<char>(186));  // ║

// ---------------------------------------------------------------- status screen

TEST_F(FrameTest, StatusScreenRows) {
  // The start-up keys end at the title, so the run stops at the first key the status screen asks
  // for, with that screen complete.
  ReadyDatabase();
  TitleKeys();
  ASSERT_FALSE(RunToEnd());  // waits at the menu prompt
  Screen& s = frame().screen();

  // Row 1 is checked piece by piece because the clock sits inside the rules: rules in columns 1 to
  // 16, the time in 17 to 26, the title from 29, and the version block in the 29 columns from 52,
  // which ends at column 80.
  EXPECT_EQ(hm().Text(1, 1, 16), DoubleRules(16));
  platform::DateTime now = hm().clock.Now();
  EXPECT_EQ(hm().Text(17, 1, 10), RowClock::Text(now.hour, now.minute));
  EXPECT_EQ(At(29, 1, " CURRENT STATUS REPORT "), " CURRENT STATUS REPORT ");
  EXPECT_EQ(hm().Text(52, 1, 29),
            DoubleRules(14) + " Version " + platform::kKscribVersion + " " + DoubleRules(1));
  EXPECT_EQ(hm().Attr(1, 1), s.Colour(colour::kNormal));

  // The pieces must add up to the full row: 3 + 1 + 24 + 23 + 29 = 80. The joint falls in column
  // 4, exactly over the bar of the panel rows, whose three-character letter field fills columns 1
  // to 3. Row 18 closes the same bar from below with 3 + 1 + 76.
  EXPECT_EQ(hm().Row(3), DoubleRules(3) + static_cast<char>(203) + DoubleRules(24) +
                             " CURRENT TOGGLE STATUS " + DoubleRules(29));
  EXPECT_EQ(hm().Row(18), DoubleRules(3) + static_cast<char>(202) + DoubleRules(76));
  struct Line {
    int row;
    std::string text;
  };
  const Line lines[] = {
      {4, " B " + kPanelBar + " Currently BROWSING : Inactive."},
      {5, " C " + kPanelBar + " COMPUTER ID numbers will be carried to the printed forms.   "},
      {6,
       " D " + kPanelBar + " DATES : July 8, 1946 will be displayed as 8 Jul 1946 [Alert at 1500]"},
      {7, " F " + kPanelBar +
              " FAMILY FORMS will print History Notes and Sources for the parents only."},
      {8, " G " + kPanelBar +
              " Ahnentafel and Descendant charts will print up to 23 GENERATIONS (Max = 23)"},
      {9, " I " + kPanelBar + " The INDEX feature is currently toggled OFF."},
      {10, " L " + kPanelBar + " All forms will have the LINES printed normally [60/80]."},
      {11, " N " + kPanelBar +
               " Screen last NAMES are UPPER CASE.  Printer last NAMES are UPPER CASE. "},
      {12, " O " + kPanelBar + " The ORDER of names is last names LAST. "},
      {13, " P " + kPanelBar + " PRINTER output is going to the PRINTER."},
      {14, " S " + kPanelBar + " The SCREEN Toggle is unavailable."},
      {15, " T " + kPanelBar + " The Control TEMPER Toggle is now ready."},
      {16, " V " + kPanelBar + " Immediate data write/VERIFICATION is now turned OFF."},
      {17, " X " + kPanelBar + " The DOS Shell eXit and eXecute feature is available (640K)."},
  };
  // Each row is compared only over the length of its expected text, so what follows it is not
  // checked. Texts that end in blanks check those cells as well. The colour is taken at column 2,
  // where the toggle's letter stands.
  for (const Line& l : lines) {
    EXPECT_EQ(hm().Text(1, l.row, static_cast<int>(l.text.size())), l.text) << "row " << l.row;
    EXPECT_EQ(hm().Attr(2, l.row), s.Colour(colour::kPanel)) << "row " << l.row;
  }

  const char tl = static_cast<char>(218), tr = static_cast<char>(191), v = static_cast<char>(179);
  EXPECT_EQ(hm().Row(20), tl + SingleRules(78) + tr);
  EXPECT_EQ(hm().Text(1, 21, 1), std::string(1, v));
  EXPECT_EQ(hm().Text(80, 21, 1), std::string(1, v));
  EXPECT_EQ(hm().Attr(1, 20), s.Colour(colour::kFrame));
  // The start column centres the sentence in 80 columns. Its fixed words and the full stop take 36
  // characters, so a path of n characters starts it at 23 - n/2: a path of 20 gives column 13 and
  // ends at column 68, with 12 columns free on both sides. The frame's sides in columns 1 and 80
  // stay visible only while the path is short enough, which the two checks above rely on.
  std::string path = ShortenedPath(data_);
  std::string sentence = "The path to the active database is " + path + ".";
  int col = 23 - static_cast<int>(path.size()) / 2;
  EXPECT_EQ(hm().Text(col, 21, static_cast<int>(sentence.size())), sentence);
  EXPECT_EQ(hm().Attr(col, 21), s.Colour(colour::kNormal));
  EXPECT_EQ(hm().Row(24), DoubleRules(80));
  const std::string menu =
      "Select : U)pdate,  C)hange drive/directory,  R)esearcher,  Q)uit KINSCRIBE? ";
  EXPECT_EQ(hm().Text(1, 25, static_cast<int>(menu.size())), menu);
}

// Ctrl-D, Ctrl-L, Ctrl-N and Ctrl-O open four-row boxes: the rows above and below the box
// are highlighted, row 10 and row 15 (row 14 for the others); Ctrl-C highlights nothing.
TEST_F(FrameTest, StatusScreenHighlightsTheRowsAroundAToggleBox) {
  // The expectation is which row below the box is lit. Row 10 goes with it, so a case with 0
  // expects all three sampled rows plain.
  struct Case {
    char letter;
    int lowRow;  // 0: no highlight
  };
  for (Case c : {Case{'D', 15}, Case{'G', 14}, Case{'C', 0}}) {
    SCOPED_TRACE(std::string("Ctrl-") + c.letter);
    ReadyDatabase();
    // The pass before ended inside an open toggle box, so a new machine is needed to start again
    // from the title with an empty key script.
    NewMachine();
    TitleKeys();
    Keys({Ctrl(c.letter)});
    ASSERT_FALSE(RunToEnd());  // waits inside the toggle's box
    const uint8_t bar = frame().screen().Colour(colour::kStatusRow);
    // If the highlight had the same colour as the panel, the checks below could not tell a lit row
    // from a plain one.
    ASSERT_NE(bar, frame().screen().Colour(colour::kPanel));
    for (int row : {10, 14, 15}) {
      // Rows 14 and 15 are both sampled for each letter, so a box of the wrong height fails: for
      // Ctrl-D row 15 must be lit and row 14 not, for Ctrl-G the other way round.
      bool lit = c.lowRow != 0 && (row == 10 || row == c.lowRow);
      // The first and last columns are read because the box covers the middle of the screen. A row
      // counts as lit only when both ends have the highlight colour.
      EXPECT_EQ(hm().Attr(1, row) == bar && hm().Attr(80, row) == bar, lit) << "row " << row;
    }
  }
}

// The data directory without its trailing separator, cut around " ... " past 44 characters.
TEST_F(FrameTest, StatusScreenShortensALongPath) {
  const std::string dir = root_ + "/families-of-the-northern-valley/smith/";
  // The bounds keep the case meaningful. Without its trailing separator the path must be longer
  // than 44 characters to be shortened, and with it the path must fit the 60 characters the
  // configuration can keep. A start directory that is too short or too long fails here and not in
  // a puzzling way later.
  ASSERT_GT(dir.size(), 45u);
  ASSERT_LE(dir.size(), 60u);
  fs::create_directories(dir);
  MakeDatabase(dir);
  SaveDataDirectory(dir);
  TitleKeys();
  ASSERT_FALSE(RunToEnd());
  const std::string plain = dir.substr(0, dir.size() - 1);
  // The first 19 and the last 20 characters around the five of the separator make exactly 44, the
  // longest path shown whole.
  const std::string shown = plain.substr(0, 19) + " ... " + plain.substr(plain.size() - 20);
  EXPECT_NE(hm().Row(21).find("The path to the active database is " + shown), std::string::npos)
      << hm().Row(21);
  EXPECT_EQ(hm().Row(21).find(plain), std::string::npos);
}

TEST_F(FrameTest, StatusScreenShowsTheWholeSentenceForAShortenedPath) {
  const std::string dir = root_ + "/families-of-the-northern-valley/smith/";
  fs::create_directories(dir);
  MakeDatabase(dir);
  SaveDataDirectory(dir);
  TitleKeys();
  ASSERT_FALSE(RunToEnd());
  const std::string plain = dir.substr(0, dir.size() - 1);
  // A path of 44 characters is the limit case of the centring: 23 - 22 puts the sentence in column
  // 1, and 36 + 44 = 80 fills the row to its end. Comparing the whole row shows that the frame's
  // sides give way to the sentence and that neither its first letter nor its full stop is lost.
  EXPECT_EQ(hm().Row(21), "The path to the active database is " + plain.substr(0, 19) + " ... " +
                              plain.substr(plain.size() - 20) + ".");
}

// ---------------------------------------------------------------- the dispatcher

TEST_F(FrameTest, DispatcherContextRules) {
  using Setup = std::function<void(Frame&)>;
  // The setups write the context flags straight into the frame, since the dispatcher decides by
  // these flags and needs no screen to be drawn. Flags build on one another: editing includes the
  // person screen, and an open event form includes editing.
  const Setup statusScreen = [](Frame& f) { f.context().statusScreenShown = true; };
  const Setup personScreen = [](Frame& f) { f.context().personScreenShown = true; };
  const Setup editing = [](Frame& f) {
    f.context().personScreenShown = true;
    f.context().personEdited = true;
  };
  const Setup eventForm = [](Frame& f) {
    f.context().personScreenShown = true;
    f.context().personEdited = true;
    f.context().eventFormOpen = true;
  };
  const Setup popup = [](Frame& f) {
    f.context().personScreenShown = true;
    f.screen().popups().SetInsideWindow(true);
  };
  const Setup popupEditing = [](Frame& f) {
    f.context().personScreenShown = true;
    f.context().personEdited = true;
    f.screen().popups().SetInsideWindow(true);
  };
  // Read-only mode is set while the lock flag keeps its false, so the two disagree. That is the
  // state in which the dispatcher hands a key back untouched.
  const Setup lockDiffers = [](Frame& f) {
    f.context().personScreenShown = true;
    f.context().readOnly = true;
  };
  const Setup notesEditor = [](Frame& f) {
    f.context().personScreenShown = true;
    f.entry().notesEditor = true;
  };
  // These builders return a check with its expected value bound in. A refused key is shown by the
  // setting still at 0, an accepted one by its step to 1. The browse order lives in the settings
  // of the run, the other two in the options.
  auto browse = [](int order) {
    return [order](Frame& f) { EXPECT_EQ(f.settings().run().browseOrder, order); };
  };
  auto panel = [](int p) {
    return [p](Frame& f) { EXPECT_EQ(f.settings().options().personPanel, p); };
  };
  auto dateFormat = [](int d) {
    return [d](Frame& f) { EXPECT_EQ(f.settings().options().dateFormat, d); };
  };
  const Key kNoOp = code::kNoOp;
  // A case gives the key to dispatch, the keys a box opened by it will read, and the code the
  // caller must find afterwards. The no-op code means the dispatcher used the key up; the same or
  // a translated code means the screen has to act on it.
  struct Case {
    const char* name;
    Setup setup;
    Key code;
    std::vector<KeyEvent> keys;
    Key expected;
    bool beep;
    std::function<void(Frame&)> check;
  };
  // The dispatched key and the queued keys have separate jobs. For Ctrl-D, the dispatched code
  // opens the box, the queued Ctrl-D moves the date format from 0 to 1 and Esc closes the box.
  // Through Ctrl-A one more is needed: the first queued Ctrl-D picks the toggle on the panel, the
  // second changes it, and Esc ends it.
  const Case cases[] = {
      // Alt-letters act only while a person is edited and no event form is open; elsewhere
      // the screen gets its code back.
      {"Alt-W on the person screen", personScreen, code::kAltW, {}, code::kAltW, false, nullptr},
      {"Alt-W while editing", editing, code::kAltW, {}, kNoOp, false, nullptr},
      {"Alt-M while editing", editing, code::kAltM, {}, kNoOp, false, nullptr},
      {"Alt-W with an event form open", eventForm, code::kAltW, {}, code::kAltW, false, nullptr},
      {"Alt-W on the status screen", statusScreen, code::kAltW, {}, code::kAltW, false, nullptr},
      // Ctrl-B only on the person screen.
      {"Ctrl-B on the status screen", statusScreen, code::Ctrl('B'), {}, kNoOp, false, browse(0)},
      {"Ctrl-B on the person screen",
       personScreen,
       code::Ctrl('B'),
       {Ctrl('B'), Esc()},
       kNoOp,
       false,
       browse(1)},
      // Ctrl-S: refused on the status screen and while editing.
      {"Ctrl-S on the status screen", statusScreen, code::kCtrlS, {}, kNoOp, true, panel(0)},
      {"Ctrl-S while editing", editing, code::kCtrlS, {}, kNoOp, true, panel(0)},
      {"Ctrl-S on the person screen", personScreen, code::kCtrlS, {}, kNoOp, false, panel(1)},
      {"Ctrl-S in the notes editor", notesEditor, code::kCtrlS, {}, kNoOp, false, panel(0)},
      // Inside a pop-up only the window set.
      {"F5 in a pop-up", popup, code::kF5, {}, kNoOp, true, nullptr},
      {"Alt-W in a pop-up while editing", popupEditing, code::kAltW, {}, kNoOp, true, nullptr},
      {"Ctrl-S in a pop-up", popup, code::kCtrlS, {}, kNoOp, true, panel(0)},
      {"Ctrl-D in a pop-up",
       popup,
       code::Ctrl('D'),
       {Ctrl('D'), Esc()},
       kNoOp,
       false,
       dateFormat(1)},
      {"F10 in a pop-up", popup, code::kF10, {}, code::kF10, false, nullptr},
      {"PgDn in a pop-up", popup, scan::kPgDn, {}, code::kPgDn, false, nullptr},
      {"code 3 in a pop-up", popup, code::kAlt3, {}, code::kAlt3, false, nullptr},
      // Nothing while read-only mode and the lock differ.
      {"Ctrl-D while the lock differs",
       lockDiffers,
       code::Ctrl('D'),
       {},
       code::Ctrl('D'),
       false,
       dateFormat(0)},
      // Plain translations and the keys without an action.
      {"F10", personScreen, code::kF10, {}, code::kF10, false, nullptr},
      {"PgDn", personScreen, scan::kPgDn, {}, code::kPgDn, false, nullptr},
      {"Ctrl-E", personScreen, code::Ctrl('E'), {}, kNoOp, false, nullptr},
      {"Ctrl-Q", statusScreen, code::kCtrlQ, {}, kNoOp, false, nullptr},
      // Ctrl-A: a toggle key pressed on the panel runs in turn, on every screen.
      {"Ctrl-A then Ctrl-D on the status screen",
       statusScreen,
       code::Ctrl('A'),
       {Ctrl('D'), Ctrl('D'), Esc()},
       kNoOp,
       false,
       dateFormat(1)},
      {"Ctrl-A then Ctrl-D on the person screen",
       personScreen,
       code::Ctrl('A'),
       {Ctrl('D'), Ctrl('D'), Esc()},
       kNoOp,
       false,
       dateFormat(1)},
      {"Ctrl-A then another key",
       statusScreen,
       code::Ctrl('A'),
       {platform::Ascii('x')},
       kNoOp,
       false,
       dateFormat(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new frame for each case, so that context flags and toggles set by one case cannot decide
    // the next.
    NewMachine();
    c.setup(frame());
    // The keys must be queued before the dispatch, because a toggle box reads them inside that one
    // call. If they ran short, the piece would not come to its end and the assertion below would
    // fail.
    for (const KeyEvent& k : c.keys) hm().Key(k);
    Key code = c.code;
    ASSERT_TRUE(Piece([&] { frame().hotKeys().Dispatch(code); }));
    EXPECT_EQ(code, c.expected);
    EXPECT_EQ(ErrorBeeps(hm()) > 0, c.beep);
    // An empty script shows that the box really opened and read its keys. A key that was refused
    // without a beep would otherwise pass wherever the expected code is the no-op.
    EXPECT_TRUE(hm().backend.script.empty()) << "keys left unread";
    if (c.check) c.check(frame());
  }
}

TEST_F(FrameTest, StatusScreenKeepsTheLockState) {
  ReadyDatabase();
  // The files are opened directly and the title is skipped, so the status screen can be run as one
  // step with the context already changed.
  frame().OpenEverything();
  // Read-only mode now differs from the lock. Drawing the status screen resets the flags of the
  // screen shown, but must leave these two as they are.
  frame().context().readOnly = true;
  // The first three keys would normally open the Ctrl-C box, switch the ID numbers and close it.
  // Here they must pass without effect, and Q then ends the status screen. Had the lock state been
  // lost on the way in, the option would be true at the end.
  Keys({Ctrl('C'), Ctrl('C'), Esc(), platform::Ascii('Q')});
  Key code = code::kNoOp;
  ASSERT_TRUE(Piece([&] { frame().StatusScreen(code); }));
  EXPECT_FALSE(frame().settings().options().idNumbersSuppressed);
}

// ---------------------------------------------------------------- exit questions

TEST_F(FrameTest, EscapeAtTheExitQuestionsKeepsEverythingOpen) {
  ReadyDatabase();
  TitleKeys();
  Keys({Ctrl('C'), Ctrl('C'), Esc()});  // a kept toggle changed
  // Q raises the exit questions and Esc takes the exit back. Since nothing has been closed by
  // then, the checks below look at one of each kind: data files, an index, the screens file,
  // today's text file and the search file.
  hm().Type("Q");
  Keys({Esc()});
  ASSERT_FALSE(RunToEnd());  // back at the menu prompt
  EXPECT_EQ(At(1, 25, "Select : U)pdate"), "Select : U)pdate");
  EXPECT_EQ(hm().Text(1, 1, 16), DoubleRules(16));
  EXPECT_TRUE(frame().database().IsOpen());
  EXPECT_TRUE(frame().database().catalogue().data(kPersons).IsOpen());
  EXPECT_TRUE(frame().database().catalogue().data(kMacros).IsOpen());
  EXPECT_TRUE(frame().database().catalogue().index(kParentIx).IsOpen());
  EXPECT_TRUE(frame().screen().screensFile().IsOpen());
  EXPECT_NE(frame().today().text().handle, platform::kNoHandle);
  EXPECT_EQ(FileSize(data_ + "SEARCH.DAT"), 4096);
  // Nothing was saved: the settings block on disk still has the old value.
  EXPECT_FALSE(Stored().options().idNumbersSuppressed);
}

TEST_F(FrameTest, YesAndNoSaveTheSettingsBlockAndNoDropsTheSnapshots) {
  for (char answer : {'Y', 'N'}) {
    SCOPED_TRACE(std::string("answer ") + answer);
    ReadyDatabase();
    // A snapshot in record 12.
    WriteFile(start_ + "/KSCRIB.SCR", ReadFile(start_ + "/KSCRIB.SCR") + std::string(4000, 'S'));
    // The file holds 12 screens in records 0 to 11, so the added 4000 bytes become record 12 and
    // the size 13 * 4000 = 52000. Answer Y keeps that size; answer N cuts the file back to 12 *
    // 4000 = 48000.
    ASSERT_EQ(FileSize(start_ + "/KSCRIB.SCR"), 13 * 4000);
    // The toggle must start as false in both passes. The exit saves it as true, so without the new
    // installation at the end of the loop the second pass would begin with true and switch it
    // back.
    EXPECT_FALSE(Stored().options().idNumbersSuppressed);
    NewMachine();
    TitleKeys();
    Keys({Ctrl('C'), Ctrl('C'), Esc()});
    hm().Type(std::string("Q") + answer);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(exitCode_, kExitNormal);
    EXPECT_TRUE(Stored().options().idNumbersSuppressed);
    EXPECT_EQ(FileSize(start_ + "/KSCRIB.SCR"), (answer == 'N' ? 12 : 13) * 4000);
    // A size of -1 stands for a file that does not exist: the search file lasts only as long as
    // the run.
    EXPECT_EQ(FileSize(data_ + "SEARCH.DAT"), -1);
    EXPECT_FALSE(frame().database().catalogue().data(kPersons).IsOpen());
    fs::remove(start_ + "/KSCRIB.BIN");  // a fresh installation for the next case
    fs::remove(start_ + "/KSCRIB.SCR");
    Install(start_);
  }
}

// The scratch pad lines of MACROS.DAT records 1-24 as the exit with Y saves them.
void PutScratchPadLine(const std::string& macros, int record, const std::string& line) {
  // Records are 81 bytes, a length byte and room for 80 characters, and record n starts at byte n
  // * 81: record 3 at byte 243. The line must be no longer than 80 characters, or the record grows
  // and pushes the later ones out of place. The file must already reach up to the record, since
  // replacing past the end of a string throws.
  std::string file = ReadFile(macros);
  std::string rec(81, '\0');
  // The length byte alone says how much of the record counts: "Wills!" stores 6, its six letters
  // and then zeros.
  rec[0] = static_cast<char>(line.size());
  rec.replace(1, line.size(), line);
  file.replace(static_cast<size_t>(record) * 81, 81, rec);
  WriteFile(macros, file);
}

TEST_F(FrameTest, TodaysTextFileIsKeptOnlyWhenItExistedOrReceivedLines) {
  const std::string before(200, 'x');
  const std::string note = "Ask aunt Clara about the 1850 census of the parish of St. Olaf";
  // Whether the file is kept follows from three things: it was there before the run, the answer
  // was Y, and the scratch pad held a line that could be written in full.
  struct Case {
    const char* name;
    bool existed;
    char answer;
    std::string scratchLine;
    bool kept;
    int64_t freeSpace = -1;  // the data drive's free bytes (-1: the host's)
  };
  const Case cases[] = {
      {"existed, Y", true, 'Y', "", true},
      {"existed, N", true, 'N', "", true},
      {"created, Y", false, 'Y', "", false},
      {"created, N", false, 'N', "", false},
      {"created, Y with a scratch pad line", false, 'Y', note, true},
      {"created, N with a scratch pad line", false, 'N', note, false},
      {"created, Y with a scratch pad line, disk full", false, 'Y', note, false, 2100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The data directory is rebuilt from nothing, since a text file or a scratch pad line left by
    // the case before would change the outcome of this one.
    fs::remove_all(data_);
    fs::create_directories(data_);
    ReadyDatabase();
    if (c.existed) WriteFile(TodayText(), before);
    if (!c.scratchLine.empty()) PutScratchPadLine(data_ + "MACROS.DAT", 3, c.scratchLine);
    NewMachine();
    // With 2100 bytes free the scratch pad cannot be written in full. The file this run created is
    // then removed and not left half written, and the run still comes to its end.
    hm().files.SetFreeSpace(c.freeSpace);
    TitleKeys();
    hm().Type(std::string("Q") + c.answer);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(FileSize(TodayText()) >= 0, c.kept);
    if (c.existed) {
      // An older file must come through byte for byte, with no heading added for an empty scratch
      // pad.
      EXPECT_EQ(ReadFile(TodayText()), before);
    }
    if (c.kept && !c.scratchLine.empty()) {
      std::string text = ReadFile(TodayText());
      EXPECT_NE(text.find(c.scratchLine + "\r\n"), std::string::npos) << text;
      // The first and the last place of the heading differ only when it occurs at least twice. If
      // it were absent, both searches would give the same result and the check would fail too.
      EXPECT_NE(text.find("SCRATCH PAD"), text.rfind("SCRATCH PAD")) << "heading before and after";
    }
  }
}

TEST_F(FrameTest, AShortScratchPadIsSavedToo) {
  ReadyDatabase();
  // A single line of six characters in the first record is enough: the save depends on the pad
  // having text, not on how much.
  PutScratchPadLine(data_ + "MACROS.DAT", 1, "Wills!");
  TitleKeys();
  hm().Type("QY");
  ASSERT_TRUE(RunToEnd());
  EXPECT_NE(ReadFile(TodayText()).find("Wills!"), std::string::npos);
}

TEST_F(FrameTest, ChangeDirectoryClosesForgetsAndAsksAgain) {
  ReadyDatabase();
  TitleKeys();
  // C chooses the change and Y answers the exit question that comes with it, because the open
  // database is closed before another can be named.
  hm().Type("CY");
  ASSERT_FALSE(RunToEnd());  // "PRESS ANY KEY TO CONTINUE."
  EXPECT_EQ(At(22, 12, "YOU MAY CHANGE DATA DISKS IF YOU LIKE."),
            "YOU MAY CHANGE DATA DISKS IF YOU LIKE.");
  EXPECT_EQ(At(28, 13, "PRESS ANY KEY TO CONTINUE."), "PRESS ANY KEY TO CONTINUE.");
  EXPECT_FALSE(frame().database().catalogue().data(kPersons).IsOpen());
  // The directory is already forgotten on disk while the notice waits, so a run that stops here
  // asks for the directory at its next start.
  EXPECT_EQ(Stored().dataDirectory(), "");
}

TEST_F(FrameTest, ChangeDirectoryShowsTheTitleAgainAfterTheDirectoryQuestions) {
  ReadyDatabase();
  TitleKeys();
  hm().Type("CY ");                                    // change, save, the key after the notice
  // The first character answers the drive question, which takes a single key without Enter. The
  // path is typed without its trailing separator, and the stored directory must have it again.
  hm().Type("@" + data_.substr(0, data_.size() - 1));  // the same directory again
  Keys({Enter()});
  ASSERT_FALSE(RunToEnd());  // in the title sequence of the second pass
  EXPECT_TRUE(frame().database().catalogue().data(kPersons).IsOpen());
  EXPECT_EQ(Stored().dataDirectory(), data_);
}

// ---------------------------------------------------------------- start-up

TEST_F(FrameTest, MissingConfigurationFile) {
  ReadyDatabase();
  fs::remove(start_ + "/KSCRIB.BIN");
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, kExitOrderlyAbort);
  EXPECT_EQ(CentredAt("THE FILE \"KSCRIB.BIN\" IS MISSING!!", 12),
            "THE FILE \"KSCRIB.BIN\" IS MISSING!!");
  // Attribute 15 is bright white on black, given as a number because the configured colours are in
  // the file that is missing.
  EXPECT_EQ(hm().Attr(41, 12), 15);
  EXPECT_EQ(CentredAt("CORRECT THE PROBLEM AND RE-ENTER THE KINSCRIBE.", 13),
            "CORRECT THE PROBLEM AND RE-ENTER THE KINSCRIBE.");
  EXPECT_EQ(FileSize(TodayText()), -1);
}

TEST_F(FrameTest, MissingScreensFile) {
  // Either answer ends in the same orderly abort, before today's text file is created. Y only
  // tells the user what to type; it does not start the install program.
  for (char answer : {'Y', 'N'}) {
    SCOPED_TRACE(std::string("answer ") + answer);
    ReadyDatabase();
    fs::remove(start_ + "/KSCRIB.SCR");
    NewMachine();
    hm().Type(std::string(1, answer));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(exitCode_, kExitOrderlyAbort);
    EXPECT_EQ(FileSize(TodayText()), -1);
    if (answer == 'Y') {
      EXPECT_EQ(CentredAt("TYPE KSCRUTIL AND SLAP THE RETURN KEY A GOOD LICK", 13),
                "TYPE KSCRUTIL AND SLAP THE RETURN KEY A GOOD LICK");
    } else {
      // The good-night line, a pause, then 18 lines that scroll everything away.
      EXPECT_GE(hm().clock.Millis(), 2000 + 18 * 50);
      for (int row = 1; row <= 25; ++row) EXPECT_EQ(hm().Row(row), std::string(80, ' ')) << row;
    }
    Install(start_);
  }
}

// A KSCRIB.BIN that is there but cannot be opened, and a KSCRIB.SCR cut short, each get a
// message that names the fault; the program ends with an orderly abort.
TEST_F(FrameTest, UnusableConfigurationOrScreensFile) {
  ReadyDatabase();
  hm().files.FailOpen("KSCRIB.BIN", platform::dos::kAccessDenied);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, kExitOrderlyAbort);
  EXPECT_TRUE(ScreenHas("THE FILE \"KSCRIB.BIN\" CANNOT BE OPENED (DOS ERROR 5).")) << hm().Screen();

  NewMachine();
  // Seven whole screens leave no partial record, so only the count of screens can reveal the
  // damage. The new machine above is needed to drop the forced open failure, which would stop the
  // run at the configuration file first.
  fs::resize_file(start_ + "/KSCRIB.SCR", 7 * 4000);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, kExitOrderlyAbort);
  EXPECT_TRUE(ScreenHas("IT HOLDS 7 OF ITS 12 SCREENS.")) << hm().Screen();
  EXPECT_EQ(FileSize(TodayText()), -1);

  // A snapshot cut short after the screens: what is wrong, and that install mends it.
  NewMachine();
  Install(start_);
  // All 12 screens and one snapshot are whole here, so a count of screens would find nothing
  // wrong. The fault shows in the remainder: 53500 bytes divided by 4000 leave 1500.
  fs::resize_file(start_ + "/KSCRIB.SCR", 13 * 4000 + 1500);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, kExitOrderlyAbort);
  EXPECT_TRUE(ScreenHas("ENDS IN A SCREEN CUT SHORT (1500 OF ITS 4000 BYTES).")) << hm().Screen();
  EXPECT_TRUE(ScreenHas("kscrutil install")) << hm().Screen();
}

TEST_F(FrameTest, ScreensFileQuestionAcceptsOnlyYesOrNo) {
  ReadyDatabase();
  fs::remove(start_ + "/KSCRIB.SCR");
  // A key other than Y or N gets one beep and leaves the question standing, so the run is still
  // waiting and has not ended.
  hm().Type("x");
  ASSERT_FALSE(RunToEnd());
  EXPECT_EQ(CentredAt("NOT SO FAST THERE, COWBOY! THEM SCREENS GOTTA BE INSTALLED FIRST.", 13),
            "NOT SO FAST THERE, COWBOY! THEM SCREENS GOTTA BE INSTALLED FIRST.");
  EXPECT_EQ(At(18, 14, "DO YOU WANT TO RUN THE INSTALL PROGRAM (Y/N)? "),
            "DO YOU WANT TO RUN THE INSTALL PROGRAM (Y/N)? ");
  EXPECT_EQ(ErrorBeeps(hm()), 1);
}

TEST_F(FrameTest, UncreatableTextFile) {
  ReadyDatabase();
  // The failure matches the ending of today's text file, so the configuration and the screens file
  // still open and the start-up gets as far as creating it.
  hm().files.FailOpen(".TXT", platform::dos::kAccessDenied);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, kExitOrderlyAbort);
  const std::string message = "THE FILE \"" + TodayText() + "\" CANNOT BE CREATED.";
  EXPECT_EQ(CentredAt(message, 12), message);
  EXPECT_EQ(CentredAt("CORRECT THE PROBLEM AND RE-ENTER THE KINSCRIBE.", 13),
            "CORRECT THE PROBLEM AND RE-ENTER THE KINSCRIBE.");
}

// A data directory the program may not write in is named as read-only, not as a file
// that cannot be created.
TEST_F(FrameTest, AReadOnlyDataDirectoryIsNamedAsSuch) {
  ReadyDatabase();
  hm().files.FailOpen(".TXT", platform::dos::kAccessDenied);
  // The failed open gives the same access error as in the test before. Only the state of the
  // directory differs, and that must decide which message is shown.
  hm().files.SetDirectoriesReadOnly(true);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, kExitOrderlyAbort);
  EXPECT_TRUE(ScreenHas("THE DATA DIRECTORY BELOW IS READ-ONLY")) << hm().Screen();
  EXPECT_EQ(CentredAt(data_, 11), data_);
  EXPECT_FALSE(fs::exists(data_ + kToday + ".TXT"));
}

// Too few file handles: the FILES=32 screen, exit code 0, nothing opened.
TEST_F(FrameTest, TooFewFileHandles) {
  ReadyDatabase();
  // The capacity test opens NUL over and over, so failing that name stops it at the first try and
  // the message reports 0 files. The run then ends with the normal exit code, before any file of
  // the day exists.
  hm().files.FailOpen("NUL", platform::dos::kTooManyOpenFiles);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, kExitNormal);
  EXPECT_EQ(Bells(hm()), 3);
  EXPECT_EQ(At(5, 12, "SORRY! You need FILES=32 in your CONFIG.SYS file to run THE KINSCRIBE!"),
            "SORRY! You need FILES=32 in your CONFIG.SYS file to run THE KINSCRIBE!");
  EXPECT_EQ(At(9, 13, "THE KINSCRIBE was only able to successfully open 0 test files."),
            "THE KINSCRIBE was only able to successfully open 0 test files.");
  EXPECT_EQ(At(15, 14, "PLEASE CONSULT YOUR MANUAL FOR FURTHER INFORMATION."),
            "PLEASE CONSULT YOUR MANUAL FOR FURTHER INFORMATION.");
  EXPECT_EQ(hm().Attr(5, 12), 15);
  EXPECT_EQ(FileSize(TodayText()), -1);
}

// The same with the process's own limit lowered: the opens themselves fail.
TEST_F(FrameTest, TooFewFileHandlesUnderAProcessLimit) {
  ReadyDatabase();
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  int inUse = 0;
  // Counts the descriptors this process already holds. The one the directory iterator uses is
  // counted as well, which makes the limit set below a little wider.
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++inUse;
  }
  rlimit low = old;
  // The limit covers the whole process, so it is set from what is already open. About a dozen
  // descriptors remain, fewer than the 28 the capacity test looks for, but enough for the run to
  // reach its message.
  low.rlim_cur = static_cast<rlim_t>(inUse + 12);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  // The count is taken under the same limit as the run that follows, so the number in the message
  // can be compared with it exactly. This works because the capacity test closes what it opened.
  int count = frame().FileCapacityTest();
  // The result is only stored here. A failed assertion leaves the test at once, and the lowered
  // limit would then stay in force for all later tests in this process; so the limit is restored
  // first and the results are judged after it.
  bool ended = RunToEnd();
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
  EXPECT_LT(count, 28);
  ASSERT_TRUE(ended);
  EXPECT_EQ(exitCode_, kExitNormal);
  const std::string line =
      "THE KINSCRIBE was only able to successfully open " + NumberToText(count) + " test files.";
  EXPECT_EQ(At(9, 13, line), line);
}

// /D (any case, or -D) asks for the drive and directory although a valid one is saved.
TEST_F(FrameTest, DirectorySwitchAsksAgain) {
  struct Case {
    std::vector<std::string> args;
    bool asks;
  };
  const Case cases[] = {
      {{}, false}, {{"/D"}, true}, {{"/d"}, true}, {{"-D"}, true}, {{"/M"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "no switch" : c.args[0]);
    ReadyDatabase();
    // No keys are queued, so each case stops at its first wait: at the drive question when the
    // directory is asked for, otherwise at the title, with the database already open. The two
    // checks below tell these apart.
    NewMachine(c.args);
    ASSERT_FALSE(RunToEnd());
    const std::string question = "WHAT DRIVE LETTER CONTAINS THE DATA/INDEX FILES? ";
    EXPECT_EQ(At(17, 12, question) == question, c.asks);
    EXPECT_EQ(frame().database().catalogue().data(kPersons).IsOpen(), !c.asks);
  }
}

TEST_F(FrameTest, DirectoryQuestions) {
  fs::create_directories(start_ + "/gen");
  fs::create_directories(start_ + "/\u00fcn\u00efc\u00f6d\u00e9");
  struct Case {
    const char* name;
    std::string typed;
    // An empty directory marks a refusal, which must leave both the screen asking and the
    // configuration without a directory.
    std::string directory;  // chosen, or "" when refused with the message on row 15
    std::string message;
    int dropped = 0;  // letters typed that code page 437 lacks
  };
  // Relative names are taken from the start directory, and a trailing separator is added or kept
  // but not doubled. The code page 437 name is written as separate literals because a hexadecimal
  // escape takes in all hex digits that follow, so the plain letters c and d would become part of
  // it.
  const Case cases[] = {
      {"return alone", "", start_ + "/", ""},
      {"relative", "gen", start_ + "/gen/", ""},
      {"relative with a trailing slash", "gen/", start_ + "/gen/", ""},
      {"absolute", data_.substr(0, data_.size() - 1), data_, ""},
      {"not a directory", "nosuch", "",
       "THAT NAME IS NOT VALID. YOU MUST USE A STANDARD DOS PATH NAME."},
      {"longer than 60", std::string(34, 'a'), "",
       "THAT PATH IS LONGER THAN THE 60 CHARACTERS THE KINSCRIBE CAN KEEP."},
      // Typed in code page 437, named on the disk in UTF-8.
      {"letters of code page 437", "\x81n\x8b" "c\x94" "d\x82",
       start_ + "/\u00fcn\u00efc\u00f6d\u00e9/", ""},
      // Never the current directory in place of a name whose letters were dropped.
      {"letters code page 437 lacks", "", "", "THAT NAME HAS LETTERS THAT CODE PAGE 437 LACKS", 3},
  };
  // The long name must really pass the limit: the start directory, a separator, 34 letters and the
  // closing separator make the start directory's length plus 36.
  ASSERT_GT(start_.size() + 36, 60u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveDataDirectory("");
    NewMachine();
    hm().Type("@" + c.typed);
    Keys({Enter()});
    // What is left to read in this case is the same as for a bare Enter, which chooses the current
    // directory. The count of dropped letters is the one thing that tells them apart and must lead
    // to a refusal.
    hm().backend.dropCount = c.dropped;  // typed among the keys of the name
    hm().backend.dropWhenKeysLeft = 0;
    ASSERT_FALSE(RunToEnd());
    if (c.directory.empty()) {
      EXPECT_NE(hm().Row(15).find(c.message), std::string::npos) << hm().Row(15);
      EXPECT_EQ(Stored().dataDirectory(), "");
    } else {
      EXPECT_EQ(frame().session().dataDirectory, c.directory);
      EXPECT_EQ(Stored().dataDirectory(), c.directory);
      // No database there: the first creation question.
      const std::string question =
          "DATA AND/OR INDEX FILES ARE MISSING!!!  CREATE NEW FILES (Y/N)? ";
      EXPECT_EQ(At(8, 23, question), question);
    }
  }
}

// ---------------------------------------------------------------- database dialogues

TEST_F(FrameTest, NewDatabaseAfterTwoYes) {
  SaveDataDirectory(data_);
  // The script follows the order of the run: two answers to create the files, the title keys, then
  // Q and N to leave without keeping snapshots. The sizes below are therefore those of a database
  // nobody has entered anything into.
  hm().Type("YY");
  TitleKeys();
  hm().Type("QN");
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, kExitNormal);
  for (const DataFileSpec& f : kDataFiles) {
    // MACROS.DAT starts with 49 records of 81 bytes, 3969 in all; the other data files start with
    // one record each.
    int records = std::string(f.name) == "MACROS.DAT" ? 49 : 1;
    EXPECT_EQ(FileSize(data_ + f.name), records * f.recLen) << f.name;
  }
  const std::pair<const char*, int> pages[] = {
      {"Marry.IXN", 387},  {"Spouse.IX#", 227}, {"Death.IX#", 227},    {"PNotes.IXN", 227},
      {"Person.IXN", 643}, {"Person.IXC", 323}, {"Location.IX#", 355}, {"Parent.IX#", 227}};
  for (const auto& [name, length] : pages) EXPECT_EQ(FileSize(data_ + name), length) << name;
  EXPECT_TRUE(fs::is_directory(data_ + "HISTORY"));
  EXPECT_EQ(FileSize(data_ + "SEARCH.DAT"), -1);  // erased at the exit
  EXPECT_EQ(Stored().dataDirectory(), data_);
}

TEST_F(FrameTest, NewDatabaseQuestions) {
  SaveDataDirectory(data_);
  // One Y leaves the run waiting at the second question, so its warning can be read from the
  // screen before any file is made.
  hm().Type("Y");
  ASSERT_FALSE(RunToEnd());
  const std::string warning =
      "ALL OF THE KINSCRIBE DATA FILES IN THIS DIRECTORY WILL BE OVERWRITTEN !!!";
  EXPECT_EQ(CentredAt(warning, 24), warning);
  EXPECT_EQ(At(20, 25, "DO YOU WISH TO CREATE NEW FILES NOW (Y/N)? "),
            "DO YOU WISH TO CREATE NEW FILES NOW (Y/N)? ");
  EXPECT_EQ(hm().Text(8, 23, 10), std::string(10, ' '));  // rows 23-25 cleared first
  EXPECT_EQ(Bells(hm()), 4);
}

// Either N forgets the directory, erases the text file this run created and aborts.
TEST_F(FrameTest, NoToACreationQuestionForgetsTheDirectory) {
  for (const char* answers : {"N", "YN"}) {
    SCOPED_TRACE(answers);
    // The directory must be empty and saved again for each pass, since the run before has made the
    // configuration forget it.
    fs::remove_all(data_);
    fs::create_directories(data_);
    SaveDataDirectory(data_);
    NewMachine();
    hm().Type(answers);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(exitCode_, kExitOrderlyAbort);
    EXPECT_EQ(Stored().dataDirectory(), "");
    EXPECT_EQ(FileSize(TodayText()), -1);
    EXPECT_EQ(FileSize(data_ + "PERSONS.DAT"), -1);
    EXPECT_FALSE(fs::exists(data_ + "HISTORY"));
  }
}

TEST_F(FrameTest, NoToTheFirstCreationQuestionClearsTheScreen) {
  SaveDataDirectory(data_);
  hm().Type("N");
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(hm().Row(23), std::string(80, ' '));
}

TEST_F(FrameTest, EarlierVersionFilesForgetTheDirectory) {
  // Both cases must show the same four lines and forget the directory. They differ only in the
  // line about recovery, which helps where files are missing but not where one is too short.
  struct Case {
    const char* name;
    std::function<void()> damage;
    bool recoverable;  // missing files: the line naming kscrutil recover follows
  };
  const Case cases[] = {
      {"only the first five data files",
       [this] {
         for (int i = kMigrate; i < kDataFileCount; ++i) fs::remove(data_ + kDataFiles[i].name);
         for (const IndexFileSpec& s : kIndexFiles) fs::remove(data_ + s.name);
       },
       true},
      {"MACROS.DAT with 48 records", [this] { fs::resize_file(data_ + "MACROS.DAT", 48 * 81); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data_);
    fs::create_directories(data_);
    ReadyDatabase();
    // The damage is done to a complete database and before the run starts, so the start-up check
    // is the first to meet it.
    c.damage();
    NewMachine();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(exitCode_, kExitOrderlyAbort);
    EXPECT_EQ(
        At(1, 11, "These data files were created by an earlier version of THE KINSCRIBE. You"),
        "These data files were created by an earlier version of THE KINSCRIBE. You");
    EXPECT_EQ(
        At(1, 12, "will need to run the CONVERT option in the KSCRUTIL PROGRAM before continuing."),
        "will need to run the CONVERT option in the KSCRUTIL PROGRAM before continuing.");
    EXPECT_EQ(
        At(1, 13, "Be sure your KSCRUTIL PROGRAM is for the B.xx Versions, not the A.xx Versions."),
        "Be sure your KSCRUTIL PROGRAM is for the B.xx Versions, not the A.xx Versions.");
    EXPECT_EQ(
        At(1, 14, "This new version you've got your hands on is LOADED - you're in for a treat!!!"),
        "This new version you've got your hands on is LOADED - you're in for a treat!!!");
    const std::string recover =
        "The missing files can be made: run kscrutil recover on this data directory.";
    // The comparison works in both directions: the line must be there for missing files and must
    // be absent for the short MACROS.DAT.
    EXPECT_EQ(At(1, 15, recover) == recover, c.recoverable) << hm().Row(15);
    EXPECT_EQ(hm().Attr(1, 11), 15);
    EXPECT_EQ(Bells(hm()), 2);
    EXPECT_EQ(Stored().dataDirectory(), "");
    EXPECT_EQ(FileSize(TodayText()), -1);
    EXPECT_GT(FileSize(data_ + "PERSONS.DAT"), 0);  // nothing touched
  }
}

// PERSONS.DAT missing, the others there: creating keeps a copy of the others in a dated
// folder, named on the screen, and then empties them.
TEST_F(FrameTest, CreatingOverExistingFilesKeepsACopy) {
  ReadyDatabase();
  fs::remove(data_ + "PERSONS.DAT");
  // The added 190 bytes make a second record. A copy can then be told from an emptied file by size
  // alone: 380 bytes before, 190 after.
  const std::string sources = ReadFile(data_ + "SOURCES.DAT") + std::string(190, 's');
  WriteFile(data_ + "SOURCES.DAT", sources);
  hm().Type("YY");
  ASSERT_FALSE(RunToEnd());  // the notice waits for a key
  const std::string folder = data_ + "SAVED-20261222-1000";
  EXPECT_EQ(CentredAt("THE FILES THAT WERE HERE ARE KEPT IN", 23),
            "THE FILES THAT WERE HERE ARE KEPT IN");
  EXPECT_TRUE(ScreenHas(folder)) << hm().Screen();
  EXPECT_EQ(CentredAt("PRESS A KEY ...", 25), "PRESS A KEY ...");
  EXPECT_EQ(ReadFile(folder + "/SOURCES.DAT"), sources);
  EXPECT_EQ(ReadFile(folder + "/Parent.IX#"), ReadFile(data_ + "Parent.IX#"));
  EXPECT_FALSE(fs::exists(folder + "/PERSONS.DAT"));
  // The order matters for the user's data: the copy is made and named first, and the originals are
  // changed only after the key. A run that stops at the notice has lost nothing.
  EXPECT_EQ(FileSize(data_ + "SOURCES.DAT"), 2 * 190);  // nothing emptied before the key

  // Again, to the end: a second folder beside the first, and the files emptied.
  NewMachine();
  // PERSONS.DAT is still missing, so the same two questions come again; the blank after them is
  // the key the notice waits for. The machine's clock gives the same minute and so the same folder
  // name, which is why the second copy gets the ending -2 and does not overwrite the first.
  hm().Type("YY ");
  TitleKeys();
  hm().Type("QN");
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, kExitNormal);
  EXPECT_EQ(ReadFile(folder + "-2/SOURCES.DAT"), sources);
  EXPECT_EQ(FileSize(data_ + "SOURCES.DAT"), 190);
  EXPECT_EQ(FileSize(data_ + "PERSONS.DAT"), 112);
}

TEST_F(FrameTest, TheKeptCopyIsNamedWhole) {
  ReadyDatabase();
  fs::remove(data_ + "PERSONS.DAT");
  hm().Type("YY");
  ASSERT_FALSE(RunToEnd());
  // Makes sure the folder exists under this very name, so that a failure below means the screen
  // cut the path and not that the folder is called something else.
  ASSERT_TRUE(fs::exists(data_ + "SAVED-20261222-1000"));
  EXPECT_TRUE(ScreenHas(data_ + "SAVED-20261222-1000")) << hm().Screen();
}

// A Find through the given names leaves the browse prompt ending in "?  ".
TEST_F(FrameTest, AFindByGivenNamesRewritesTheBrowsePromptWithAQuestionMark) {
  ReadyDatabase();
  TitleKeys();
  // U opens the person screen and A starts an Add; the extended key 68 is F10, which stores the
  // form. Two persons are entered so that the later search by given name has someone to pass over
  // and someone to find.
  hm().Type("UABerg\rF\rAnn");
  hm().Ext(68);
  hm().Type("ABerg\rM\rBob");
  hm().Ext(68);
  int plain = 0, found = 0, promptRow = 0;
  // The scan of the given names looks for keys while it works: the prompt is there once the
  // cursor is back on the prompt row.
  std::function<void()> atPrompt = [&] {
    // The scripted keys run out while the search is still looking at the keyboard, so the cursor
    // may be elsewhere. The hook then sets itself again and waits for the next time, and the
    // column is recorded only on the prompt's row.
    if (hm().video().CursorRow() != promptRow) {
      hm().backend.whenScriptEnds = atPrompt;
      return;
    }
    found = hm().video().CursorCol();
  };
  // First stage: with both persons stored and the prompt shown, its cursor position is kept for
  // comparison. Then the search is typed, and the second hook takes over once those keys are used
  // up.
  hm().backend.whenScriptEnds = [&] {
    plain = hm().video().CursorCol();
    promptRow = hm().video().CursorRow();
    hm().Type("F0\r?\rbob\r");  // number 0, "?" for the surname: a search of the given names
    hm().backend.whenScriptEnds = atPrompt;
  };
  ASSERT_FALSE(RunToEnd());
  const std::string prompt =
      "Select :   E)dit,   N)ext,   P)revious,   F)ind,   A)dd,   D)elete,   Q)uit?  ";
  EXPECT_EQ(At(1, 25, prompt), prompt);
  EXPECT_EQ(found, plain + 1);  // after "?  " in place of "? "
}

// Back on the person screen after the status screen, row 1 shows the insert indicator again.
TEST_F(FrameTest, UShowsTheInsertIndicatorEachTime) {
  ReadyDatabase();
  TitleKeys();
  hm().Type("U");
  std::string first, again;
  // The keys run out when the person screen is waiting for its first command, so the indicator is
  // read there. Q and U then leave for the status screen and come back, and the inner hook reads
  // it a second time.
  hm().backend.whenScriptEnds = [&] {
    first = At(2, 1, " Overwrite ");
    hm().Type("QU");
    hm().backend.whenScriptEnds = [&] { again = At(2, 1, " Overwrite "); };
  };
  ASSERT_FALSE(RunToEnd());
  EXPECT_EQ(first, " Overwrite ");  // the mode KSCRIB.BIN starts with
  EXPECT_EQ(again, " Overwrite ");
}

// A screen a hot key opens (the names list here) is drawn over the whole screen; the screen
// it returns to shows the time of now, not the one saved with it minutes before.
TEST_F(FrameTest, TheClockIsRedrawnOnTheScreenAHotKeyReturnsTo) {
  ReadyDatabase();
  TitleKeys();
  hm().Type("UAAnn");
  hm().Ext(68);  // F10: Ann is added and shown
  hm().Ext(60);  // F2: the names list
  std::string shown, wanted;
  // The stages are nested because each may begin only when the program has used up its keys and
  // waits again: first in the names list, then on the screen it returns to, and last after that
  // screen has waited once.
  hm().backend.whenScriptEnds = [&] {
    // Three minutes are more than the clock's display of minutes can hide, so a time restored with
    // the saved screen would differ from the time of now.
    hm().clock.Advance(3 * 60 * 1000);  // the clock moves on in the names list
    hm().Type("Q");
    // the screen is back; what row 1 shows after the idle work of one wait for a key
    hm().backend.whenScriptEnds = [&] {
      hm().backend.whenScriptEnds = [&] {
        // The expected time is worked out at the moment the screen is read, so both come from the
        // same minute.
        const platform::DateTime now = hm().clock.Now();
        wanted = RowClock::Text(now.hour, now.minute);
        shown = hm().Text(17, 1, 10);
      };
    };
  };
  EXPECT_FALSE(RunToEnd());
  // Guards the last check: if the innermost hook had not run, both texts would be empty and would
  // compare as equal.
  ASSERT_FALSE(wanted.empty());
  EXPECT_NE(hm().Screen().find("Q)uit"), std::string::npos);
  EXPECT_EQ(shown, wanted);
}

}  // namespace
}  // namespace kscrib::frame_testing
