/*
 * Runs the line editor on a headless machine: key scripts are queued first, then a field call
 * reads them, and the tests check the text, ditto value, ending key, cursor, screen and beeps. A
 * table covers single editing keys through EditField. The separate tests cover what needs more
 * setup, such as pastes, masking, pop-ups, macros, the dispatcher, the number and person fields
 * and the insert indicator.
 */
#include "kscrib/entry/line_editor.h"

#include <gtest/gtest.h>

#include "kscrib/entry/entry_test_support.h"
#include "kscrib/entry/key_sets.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

using testing::EntryFixture;
using testing::Script;

// Codes 13, 5, 24 and 26. Esc is not among them, so in these tests it clears or brings back text
// without ending the field.
const KeySet kTerminating = MakeKeySet({code::kEnter, code::kUp, code::kDown, code::kF10});

struct EditCase {
  const char* what;
  const char* start;
  int max;
  bool numeric;
  bool insert;
  const char* ditto;
  const char* keys;
  const char* text;      // after the edit
  int cursor;            // offset when the terminating key came
  const char* dittoAfter;
  int key;               // terminating key
  int beeps;
};

// The expected cursor belongs to the text before trimming and number conversion: typing "  a  "
// ends at offset 5 although "a" is returned, and "007" ends at 3 although "7" is returned. A
// non-empty result becomes the ditto even when nothing was edited, as when Backspace at the start
// leaves "abc"; rows with a lone quote, Ctrl-Q, a numeric 0 or an empty result keep the old one.
const EditCase kCases[] = {
    {"typing inserts at the cursor", "", 10, false, true, "", "abc{Enter}", "abc", 3, "abc", 13, 0},
    {"letters keep their case", "", 10, false, true, "", "aB{Enter}", "aB", 2, "aB", 13, 0},
    {"insert in the middle", "ac", 10, false, true, "", "{Right}b{Enter}", "abc", 2, "abc", 13, 0},
    {"overwrite replaces", "abc", 10, false, false, "", "X{Enter}", "Xbc", 1, "Xbc", 13, 0},
    {"insert into a full field drops the last character", "abcd", 4, false, true, "", "X{Enter}",
     "Xabc", 1, "Xabc", 13, 0},
    {"overwrite at the end of a full field beeps", "abcd", 4, false, false, "", "{End}X{Enter}",
     "abcd", 4, "abcd", 13, 1},
    {"insert at the end of a full field beeps", "abcd", 4, false, true, "", "{End}X{Enter}",
     "abcd", 4, "abcd", 13, 1},
    {"accented and Greek letters", "", 10, false, true, "", "{e'}{alpha}{Enter}", "\x82\xE0", 2,
     "\x82\xE0", 13, 0},
    {"guillemet codes", "", 10, false, true, "", "{g<}van{g>} Berg{Enter}", "\xAEvan\xAF Berg",
     10, "\xAEvan\xAF Berg", 13, 0},
    {"box characters are ignored silently", "", 10, false, true, "", "a{box}{x240}{Enter}", "a",
     1, "a", 13, 0},
    {"Backspace", "abc", 10, false, true, "", "{End}{BS}{Enter}", "ab", 2, "ab", 13, 0},
    {"Backspace at the start does nothing", "abc", 10, false, true, "", "{BS}{Enter}", "abc", 0,
     "abc", 13, 0},
    {"Ctrl-Backspace (127)", "abc", 10, false, true, "", "{End}{DelBS}{Enter}", "ab", 2, "ab", 13,
     0},
    {"Del", "abc", 10, false, true, "", "{Del}{Enter}", "bc", 0, "bc", 13, 0},
    {"Del at the end beeps", "abc", 10, false, true, "", "{End}{Del}{Enter}", "abc", 3, "abc", 13,
     1},
    {"Esc clears", "abc", 10, false, true, "old", "{End}{Esc}{Enter}", "", 0, "old", 13, 0},
    {"Esc twice restores", "abc", 10, false, true, "", "{Esc}{Esc}{Enter}", "abc", 0, "abc", 13,
     0},
    {"Ctrl-[ brings back the entry text", "abc", 10, false, true, "",
     "{End}xy{Home}{Del}{C[}{Enter}", "abc", 0, "abc", 13, 0},
    {"Ctrl-Y deletes to the end", "abcdef", 10, false, true, "", "{Right}{Right}{CY}{Enter}", "ab",
     2, "ab", 13, 0},
    {"Home, End, Left, Right stay inside the text", "abc", 10, false, true, "",
     "{Left}{End}{Right}{Right}{Left}{Enter}", "abc", 2, "abc", 13, 0},
    {"Ctrl-Right stops on the next word", "John  Henry", 20, false, true, "", "{CR}{Enter}",
     "John  Henry", 6, "John  Henry", 13, 0},
    {"Ctrl-Right to the end", "John  Henry", 20, false, true, "", "{CR}{CR}{Enter}",
     "John  Henry", 11, "John  Henry", 13, 0},
    {"Ctrl-Left goes to the start of the word", "John  Henry", 20, false, true, "",
     "{End}{CL}{Enter}", "John  Henry", 6, "John  Henry", 13, 0},
    {"Ctrl-Left over blanks to the previous word", "John  Henry", 20, false, true, "",
     "{End}{CL}{CL}{Enter}", "John  Henry", 0, "John  Henry", 13, 0},
    {"trimming", "", 10, false, true, "", "  a  {Enter}", "a", 5, "a", 13, 0},
    {"a lone double quote takes the ditto", "", 10, false, true, "Smith", "\"{Enter}", "Smith", 1,
     "Smith", 13, 0},
    {"a lone apostrophe takes the ditto", "", 10, false, true, "Smith", "'{Down}", "Smith", 1,
     "Smith", 24, 0},
    {"Ctrl-Q keeps the previous ditto", "", 10, false, true, "old", "new{CQ}{Enter}", "new", 3,
     "old", 13, 0},
    {"an empty entry keeps the ditto", "x", 10, false, true, "old", "{Esc}{Enter}", "", 0, "old",
     13, 0},
    {"numeric field refuses letters", "", 3, true, true, "", "1a2{Enter}", "12", 2, "12", 13, 1},
    {"numeric field accepts the double quote", "", 3, true, true, "7", "\"{Enter}", "7", 1, "7", 13,
     0},
    {"numeric 0 leaves the ditto", "", 3, true, true, "7", "0{Enter}", "0", 1, "7", 13, 0},
    {"numeric text is its value", "", 3, true, true, "", "007{Enter}", "7", 3, "7", 13, 0},
    {"Tab ends as Down", "", 10, false, true, "", "a{Tab}", "a", 1, "a", 24, 0},
    {"Up ends", "", 10, false, true, "", "a{Up}", "a", 1, "a", 5, 0},
    {"F10 reaches the dispatcher and ends as 26", "", 10, false, true, "", "a{F10}", "a", 1, "a",
     26, 0},
    {"Ins switches to overwrite", "abc", 10, false, true, "", "{Ins}X{Enter}", "Xbc", 1, "Xbc", 13,
     0},
    {"a key outside the sets beeps", "", 10, false, true, "", "\x01" "a{Enter}", "a", 1, "a", 13,
     1},
    {"Ctrl-L is refused outside printer typing", "", 10, false, true, "", "{FF}{Enter}", "", 0, "",
     13, 1},
};

class LineEditorTable : public ::testing::TestWithParam<EditCase>, public EntryFixture {};

TEST_P(LineEditorTable, Edits) {
  const EditCase& c = GetParam();
  context.insertMode = c.insert;
  // The whole script, ending key included, must be queued before the call, since EditField returns
  // only on a terminating key.
  Script(hm, c.keys);
  std::string text = c.start, ditto = c.ditto;
  uint8_t key = 0;
  editor.EditField(text, ditto, c.max, 10, 5, kTerminating, key, c.numeric);
  EXPECT_EQ(text, c.text);
  // The field starts at column 10, and the closing redraw does not move the cursor, so the column
  // still gives the offset at which the last key was read.
  EXPECT_EQ(hm.video().CursorCol() - 10, c.cursor);
  EXPECT_EQ(ditto, c.dittoAfter);
  EXPECT_EQ(key, c.key);
  EXPECT_EQ(ErrorBeeps(), c.beeps);
  // The field is redrawn with spaces after editing.
  std::string shown = c.text;
  shown.resize(static_cast<size_t>(c.max), ' ');
  EXPECT_EQ(hm.Text(10, 5, c.max), shown);
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p) {
                             // Test names may hold only letters, digits and underscores, so
                             // "Ctrl-Backspace (127)" becomes "Ctrl_Backspace__127_". Descriptions
                             // must stay distinct after this change. The cast is needed because
                             // isalnum is undefined for negative values.
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

class LineEditorTest : public ::testing::Test, public EntryFixture {};

TEST_F(LineEditorTest, FieldShowsUnderscoresWhileEditing) {
  Script(hm, "ab");
  std::string text, ditto;
  uint8_t key = 0;
  // No terminating key is queued, so the edit is still open when the script runs out, and the
  // screen is checked in that state.
  RunToEnd([&] { editor.EditField(text, ditto, 6, 3, 4, kTerminating, key); });
  EXPECT_EQ(hm.Text(3, 4, 6), "ab____");
  EXPECT_EQ(hm.Attr(3, 4), screen.Colour(colour::kField));
  // Two typed characters move the cursor from column 3 to 5.
  EXPECT_EQ(hm.video().CursorCol(), 5);
}

// A paste belongs to the field: what does not fit is dropped with one beep, and nothing of
// it reaches the next field or runs as a command.
TEST_F(LineEditorTest, APasteEndsWithItsField) {
  const auto paste = [&](const std::string& text, uint16_t id) {
    for (char c : text) {
      // The line end has to arrive as the Enter key with its scan code, not as a bare character
      // 13. Events with the same id belong to one paste.
      platform::KeyEvent e = c == '\r' ? testing::NamedKey("Enter") : platform::Ascii(static_cast<uint8_t>(c));
      e.paste = id;
      hm.Key(e);
    }
  };
  const auto beeps = [&] {
    // Counts the 896 Hz tones since the list was last cleared, so each part of the test clears it
    // before the next.
    return std::count_if(hm.speaker.tones.begin(), hm.speaker.tones.end(),
                         [](const auto& t) { return t.hz == 896; });
  };
  // "Smith" fills the five places; the blank after it is refused with a beep and the rest of the
  // paste, its line end included, is dropped. The field therefore stays open for the typed x,
  // which beeps again, and the typed Enter ends it.
  paste("Smith Johnson\rAQQQ", 1);
  Script(hm, "x{Enter}");  // typed after the paste: the field is full, x is refused
  std::string text, ditto;
  uint8_t key = 0;
  editor.EditField(text, ditto, 5, 3, 4, kTerminating, key);
  EXPECT_EQ(text, "Smith");
  EXPECT_EQ(key, 13);
  EXPECT_EQ(beeps(), 2);  // one for the paste, one for the typed x
  hm.speaker.tones.clear();

  // A paste that ends the field with its line end: the rest does not reach the next field.
  paste("Ann\rBerg", 2);
  Script(hm, "{Enter}");
  text.clear();
  editor.EditField(text, ditto, 20, 3, 5, kTerminating, key);
  EXPECT_EQ(text, "Ann");
  std::string next;
  editor.EditField(next, ditto, 20, 3, 6, kTerminating, key);
  EXPECT_EQ(next, "");
  EXPECT_LE(beeps(), 1);
  hm.speaker.tones.clear();

  // Where a command is read, a paste is dropped whole, with one beep.
  paste("ADD", 3);
  Script(hm, "q");
  // None of the pasted letters is returned as a command; the typed "q" is the first code to come
  // through, in upper case.
  EXPECT_EQ(keys.ReadCommandCode(), 'Q');
  EXPECT_EQ(beeps(), 1);
}

TEST_F(LineEditorTest, MaskedFieldShowsAsterisks) {
  editor.SetMasked(true);
  Script(hm, "secret{Enter}");
  std::string text, ditto;
  uint8_t key = 0;
  editor.EditField(text, ditto, 10, 30, 12, MakeKeySet({code::kEnter, code::kF10}), key);
  EXPECT_EQ(text, "secret");
  // Six asterisks and four blanks: the closing redraw is masked too, while the caller gets the
  // real text.
  EXPECT_EQ(hm.Text(30, 12, 10), "******    ");
  // No ditto value: a lone " is what was typed, and Esc redraws masked.
  Script(hm, "ab{Esc}\"{Enter}");
  text.clear();
  ditto = "ditto";
  editor.EditField(text, ditto, 10, 30, 12, MakeKeySet({code::kEnter, code::kF10}), key);
  EXPECT_EQ(text, "\"");
  EXPECT_EQ(ditto, "ditto");
  EXPECT_EQ(hm.Text(30, 12, 10), "*         ");
}

TEST_F(LineEditorTest, HelpBoxesStayUntilTheNextKey) {
  // The help boxes are drawn from templates, so a screens file has to be written, opened and
  // loaded before Alt-A or Alt-F is pressed.
  dir = testing::MakeTempDir();
  ASSERT_EQ(screen.screensFile().Open(testing::WriteScreensFile(dir, 12)), 0);
  ASSERT_EQ(screen.LoadTemplates(), 0);
  std::string text, ditto;
  uint8_t key = 0;
  Script(hm, "{AltA}");
  RunToEnd([&] { editor.EditField(text, ditto, 6, 3, 4, kTerminating, key); });
  // The row is filled with the letter L, 'A' + 11, which identifies the template row shown at this
  // place.
  EXPECT_EQ(hm.Row(14), std::string(80, 'A' + 11));  // cursor high: the box is low
  // The x does two things: it removes the box left open by the first call and is then typed into
  // the field as usual.
  Script(hm, "x{Enter}");
  editor.EditField(text, ditto, 6, 3, 4, kTerminating, key);
  EXPECT_FALSE(screen.popups().HelpBoxShown());
  EXPECT_NE(hm.Row(14), std::string(80, 'A' + 11));
  EXPECT_EQ(text, "x");
  Script(hm, "{AltF}");
  RunToEnd([&] { editor.EditField(text, ditto, 6, 3, 20, kTerminating, key); });
  EXPECT_EQ(hm.Row(2), std::string(80, 'A' + 9));  // cursor low: the box is at the top
  EXPECT_EQ(ErrorBeeps(), 0);
}

TEST_F(LineEditorTest, AlertRowsAreRestoredAtTheNextKey) {
  // This text must be on the screen before the alert area is shown, since it is what has to come
  // back when the first key, the "a", is read.
  screen.WriteText("row three", 1, 3, 7);
  screen.popups().ShowAlertArea();
  screen.WriteCentred("ALERT", 3, 7);
  Script(hm, "a{Enter}");
  std::string text, ditto;
  uint8_t key = 0;
  editor.EditField(text, ditto, 6, 3, 10, kTerminating, key);
  EXPECT_FALSE(screen.popups().AlertShown());
  EXPECT_EQ(hm.Text(1, 3, 9), "row three");
}

TEST_F(LineEditorTest, MacroInsertion) {
  editor.hooks().pickMacro = [](const std::string&, size_t&, int, int) {
    return std::optional<std::string>("MACRO");
  };
  // The macro goes in at offset 1. Inserting into "ab" gives "aMACROb" with the cursor at 1 + 5 =
  // 6; overwriting "abcdefg" replaces "bcdef" and leaves "g"; with room for four, "aMACROb" is cut
  // to "aMAC" and the cursor stops at 4.
  struct Case {
    bool insert;
    const char* start;
    int max;
    const char* text;
    int cursor;
  } cases[] = {{true, "ab", 10, "aMACROb", 6}, {false, "abcdefg", 10, "aMACROg", 6},
               {true, "ab", 4, "aMAC", 4}};
  for (const Case& c : cases) {
    context.insertMode = c.insert;
    Script(hm, "{Right}{CEnter}{Enter}");
    std::string text = c.start, ditto;
    uint8_t key = 0;
    editor.EditField(text, ditto, c.max, 10, 5, kTerminating, key);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(hm.video().CursorCol() - 10, c.cursor);
  }
  // Without a macro chosen nothing changes, and no terminating key comes of it.
  editor.hooks().pickMacro = [](const std::string&, size_t&, int, int) {
    return std::optional<std::string>();
  };
  Script(hm, "{CEnter}{Enter}");
  std::string text = "ab", ditto;
  uint8_t key = 0;
  editor.EditField(text, ditto, 10, 10, 5, kTerminating, key);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(key, 13);

  // What a field cannot take is left out of the macro; a definition moves the cursor.
  editor.hooks().pickMacro = [](const std::string& t, size_t& cursor, int col, int row) {
    EXPECT_EQ(t, "12");
    EXPECT_EQ(col, 10);
    EXPECT_EQ(row, 5);
    // End had put the cursor at 2; moving it to 0 makes the macro go in front of "12". The numeric
    // field drops character 17 and the x, so "34" is inserted and "3412" results. Insert mode is
    // still on from the last case above.
    cursor = 0;
    return std::optional<std::string>("3\x11x4");
  };
  Script(hm, "{End}{CEnter}{Enter}");
  text = "12";
  editor.EditField(text, ditto, 10, 10, 5, kTerminating, key, true);
  EXPECT_EQ(text, "3412");
}

TEST_F(LineEditorTest, HotKeysGoToTheDispatcher) {
  Script(hm, "{F1}{CA}{Enter}");
  std::string text, ditto;
  uint8_t key = 0;
  editor.EditField(text, ditto, 10, 10, 5, kTerminating, key);
  // 59 is F1 as an extended key and 191 is Ctrl-A, the first Ctrl-letter code. Enter is missing
  // because a plain key that ends the field does not pass through the dispatcher.
  EXPECT_EQ(hotKeys.dispatched, (std::vector<int>{59, 191}));
  EXPECT_EQ(ErrorBeeps(), 0);
}

TEST_F(LineEditorTest, AltEqualsTypesTheNextPersonNumber) {
  editor.hooks().nextPersonNumber = [] { return 42; };
  Script(hm, "{Alt=}{Enter}");
  int number = 0, ditto = 0;
  uint8_t key = 0;
  editor.EditNumber(number, ditto, 4, 10, 5, kTerminating, key);
  EXPECT_EQ(number, 42);
  // The second call starts with 42 already shown as the field's text.
  Script(hm, "{Alt=}{Enter}");  // not empty: nothing
  editor.EditNumber(number, ditto, 4, 10, 5, kTerminating, key);
  EXPECT_EQ(number, 42);
}

TEST_F(LineEditorTest, EditNumber) {
  // With "501" both the number and the ditto are above 500 and become 0. Esc and a quote on 5
  // recall the ditto 9. A typed 0 gives 0 and leaves the ditto at 3.
  struct Case {
    int number, ditto;
    const char* keys;
    int after, dittoAfter;
  } cases[] = {
      {0, 0, "12{Enter}", 12, 12},     {5, 9, "{Esc}\"{Enter}", 9, 9},
      {0, 0, "501{Enter}", 0, 0},      {7, 3, "{Esc}0{Enter}", 0, 3},
      {12, 0, "{End}34{Enter}", 123, 123},  // the field is three wide
      {0, 8, "{Enter}", 0, 8},
  };
  for (const Case& c : cases) {
    Script(hm, c.keys);
    int number = c.number, ditto = c.ditto;
    uint8_t key = 0;
    // The width of 5 is cut to three columns, so "12" followed by "34" stops at 123 and the 4
    // beeps.
    editor.EditNumber(number, ditto, 5, 10, 5, kTerminating, key);
    EXPECT_EQ(number, c.after) << c.keys;
    EXPECT_EQ(ditto, c.dittoAfter) << c.keys;
  }
  EXPECT_EQ(ErrorBeeps(), 1);  // the fourth digit
}

TEST_F(LineEditorTest, PersonNumberPrompt) {
  // Fills the row so that the check for blanks proves the prompt cleared it.
  screen.WriteText(std::string(80, 'x'), 1, 7, 7);
  context.personBrowsed = true;
  context.currentPerson = 17;
  context.personNumberWidth = 3;
  Script(hm, "{Enter}");
  int number = 0;
  uint8_t key = 0;
  editor.PersonNumberPrompt(number, 20, 7, key);
  EXPECT_EQ(number, 17);
  // Z is the no-op code, so the caller learns the choice from the number, not from the key that
  // ended the field.
  EXPECT_EQ(key, 'Z');
  EXPECT_EQ(hm.Text(12, 7, 8), "Person #");
  // Column 20 to column 80 is 61 cells, the 81 - col blanks written by the prompt.
  EXPECT_EQ(hm.Text(20, 7, 61), std::string(61, ' '));  // cleared to the end of the row
  Script(hm, "{F10}");
  number = 0;
  // A person is still browsed, but only Enter on an empty field takes that person; F10 leaves the
  // number at 0.
  editor.PersonNumberPrompt(number, 20, 7, key);
  EXPECT_EQ(number, 0);
  Script(hm, "123{Enter}");
  editor.PersonNumberPrompt(number, 20, 7, key);
  EXPECT_EQ(number, 123);
}

TEST_F(LineEditorTest, LinkedPersonFieldRefusesSelf) {
  context.currentPerson = 5;
  std::vector<int> shown;
  editor.hooks().showLinkedPerson = [&](int n, int, int, int, uint8_t, uint8_t) { shown.push_back(n); };
  KeySet term = MakeKeySet({code::kEnter});
  // Typing the current person's own number 5 gives 0 when it is not allowed and 5 when it is.
  for (bool self : {false, true}) {
    Script(hm, "5{Enter}");
    int number = 0, ditto = 0;
    uint8_t key = 0;
    editor.LinkedPersonField(number, ditto, 30, 10, 5, term, key, 7, 7, self);
    EXPECT_EQ(number, self ? 5 : 0);
  }
  // The hook ran once per field and was given the number after the check, so the refused 5 was
  // shown as 0.
  EXPECT_EQ(shown, (std::vector<int>{0, 5}));
}

TEST_F(LineEditorTest, InsertIndicator) {
  // A new context asks for the indicator and starts in insert mode, so the first call draws at
  // once.
  editor.ShowInsertIndicator();
  EXPECT_EQ(hm.Text(2, 1, 13), " Insert " + DoubleRules(5));
  EXPECT_FALSE(context.indicatorNeedsDrawing);
  bool stored = true;
  editor.hooks().insertModeChanged = [&](bool on) { stored = on; };
  editor.ToggleInsertMode();
  EXPECT_FALSE(stored);
  screen.popups().SetInsideWindow(true);
  // The request made by the toggle stays pending because nothing was drawn.
  editor.ShowInsertIndicator();  // not inside a pop-up window
  EXPECT_TRUE(context.indicatorNeedsDrawing);
  // The notes editor may draw even inside a window, and its indicator starts one column further
  // right, at 3 instead of 2.
  context.notesEditor = true;
  editor.ShowInsertIndicator();
  EXPECT_EQ(hm.Text(3, 1, 13), " Overwrite " + DoubleRules(2));
  EXPECT_FALSE(context.indicatorNeedsDrawing);
  // One digit more than the record count has, at most 4: 9 gives 2, 120 gives 4, and 1500 would
  // give 5 but is held at 4.
  EXPECT_EQ(LineEditor::PersonNumberWidth(9), 2);
  EXPECT_EQ(LineEditor::PersonNumberWidth(120), 4);
  EXPECT_EQ(LineEditor::PersonNumberWidth(1500), 4);
}

}  // namespace
}  // namespace kscrib
