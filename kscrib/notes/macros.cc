/*
 * Keeps macros as length-prefixed records and runs the screens that pick, define and list them.
 * Pick is the entry from a text field: it draws a box away from the edited row, follows the keys
 * and returns the chosen text, or hands over to Define, which highlights part of the row and asks
 * ChooseLetter where to store it. MacroList can be opened from either dialog. They share letter_,
 * the current macro, which a letter typed in the box or the list changes and a finished definition
 * sets. Each dialog saves the cells it covers and puts them back before it returns.
 */
#include "kscrib/notes/macros.h"

#include <algorithm>
#include <array>
#include <vector>

#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr int kRecordLength = 81;  // a length byte and 80 characters
constexpr int kFirstRecord = 25;   // macro A
constexpr uint8_t kBlink = 0x80;

bool IsMacroLetter(uint8_t c) { return c >= 'A' && c <= 'X'; }

// 'A' gives 25 and 'X' gives 48. Callers check the letter first, since any other would land on a
// record outside the macros.
int RecordOf(char letter) { return letter - 'A' + kFirstRecord; }

}  // namespace

// max must not exceed 80. The length byte can say up to 255, but only 80 characters follow it, so
// max is what bounds the copy.
std::string MacroRecordText(RecordFile& macros, int n, size_t max) {
  if (!macros.ValidRecordNumber(n) || macros.RecordLength() < kRecordLength) return {};
  std::array<uint8_t, kRecordLength> rec{};
  macros.Get(n, rec.data());
  const size_t len = std::min<size_t>(rec[0], max);
  return std::string(reinterpret_cast<const char*>(rec.data() + 1), len);
}

// Text beyond max is cut, and a missing or too short record is skipped without a word to the
// caller. max must not exceed 80, the room behind the length byte.
void WriteMacroRecord(RecordFile& macros, int n, const std::string& text, size_t max) {
  if (!macros.ValidRecordNumber(n) || macros.RecordLength() < kRecordLength) return;
  // Zeroed, so nothing of a longer earlier text stays behind: "Hi" is written as 2, 'H', 'i' and
  // 78 zeros.
  std::array<uint8_t, kRecordLength> rec{};
  const size_t len = std::min(text.size(), max);
  rec[0] = static_cast<uint8_t>(len);
  std::copy_n(text.begin(), len, rec.begin() + 1);
  macros.Put(n, rec.data());
}

std::string MacroText(RecordFile& macros, char letter) {
  if (!IsMacroLetter(static_cast<uint8_t>(letter))) return {};
  return MacroRecordText(macros, RecordOf(letter), kMacroLength);
}

void StoreMacro(RecordFile& macros, char letter, const std::string& text) {
  if (IsMacroLetter(static_cast<uint8_t>(letter))) {
    WriteMacroRecord(macros, RecordOf(letter), text, kMacroLength);
  }
}

// The box is 400 cells, five full rows from top on. The letter goes to row top + 1 and the text to
// row top + 3, in columns 18 to 77; a macro longer than 60 characters is shown cut but stays whole
// in its record.
void Macros::DrawBox(RecordFile& macros, int top) {
  screen_.PutCells(screen_.strips().rows16to20.data(), Screen::Offset(1, top), 400);
  const int main = top + 3;
  screen_.WriteText(std::string(1, letter_), 20, main - 2, screen_.Colour(colour::kNotice));
  const uint8_t text = screen_.Colour(colour::kFrame);
  screen_.WriteText(Blanks(60), 18, main, text);
  screen_.WriteText(MacroText(macros, letter_).substr(0, 60), 18, main, text);
}

std::optional<std::string> Macros::Pick(RecordFile& macros, const std::string& text,
                                        size_t& cursor, int col, int row) {
  // The box takes rows 16 to 20 for a text above row 15 and rows 2 to 6 otherwise, so it does not
  // cover the row being edited, which Define highlights while the box is up.
  const int top = row < 15 ? 16 : 2;
  const int main = top + 3;
  // Two bytes for each of the 400 cells.
  std::array<uint8_t, 800> under{};
  screen_.ReadCells(Screen::Offset(1, top), under.data(), 400);
  DrawBox(macros, top);
  // Remembers the last key that counted. Enter returns the macro only after a letter, the list or
  // the opening of the box; after a space or an extended key it closes the box with nothing.
  enum class Before { kLetter, kSpace, kExtended } before = Before::kLetter;
  std::optional<std::string> result;
  for (;;) {
    screen_.GotoCell(20, main - 2);
    uint8_t k = keys_.ReadCommandCode();
    if (k == code::kExtended) {
      // An extended key comes in two parts, and the second must be read here before the next
      // command code.
      k = KeyReader::TranslateExtended(keys_.ReadScan());
      if (k == code::kF10) break;
      screen_.sound().ErrorBeep();
      before = Before::kExtended;
      continue;
    }
    if (IsMacroLetter(k)) {
      letter_ = static_cast<char>(k);
      DrawBox(macros, top);
      before = Before::kLetter;
    } else if (k == '?') {
      uint8_t code = 0;
      MacroList(macros, code);
      // Drawn again because the list may have changed letter_.
      DrawBox(macros, top);
      before = Before::kLetter;
    } else if (k == ' ') {
      before = Before::kSpace;
    } else if (k == code::kEnter) {
      if (before == Before::kLetter) result = MacroText(macros, letter_);
      break;
    } else if (k == code::kEsc) {
      break;
    } else if (k == code::kCtrlEnter) {
      // The definition takes characters from under the cursor on: not beyond the text.
      if (cursor >= text.size()) {
        screen_.sound().ErrorBeep();
        continue;
      }
      Define(macros, text, cursor, col, row, main - 1);
      break;
    } else {
      screen_.sound().ErrorBeep();
    }
  }
  // All ways out of the loop are breaks, so the covered cells come back here in each case.
  screen_.PutCells(under.data(), Screen::Offset(1, top), 400);
  return result;
}

// start and end are offsets into text, both inclusive, so at least one character is highlighted.
// The cursor must lie before the end of text: otherwise last would fall before start, or wrap
// around for an empty text.
bool Macros::Define(RecordFile& macros, const std::string& text, size_t& cursor, int col,
                    int row, int prompt) {
  const size_t start = cursor;
  size_t end = start;  // the last highlighted character
  // At most 80 characters can be chosen: with 100 characters and start 10, last is min(100, 90) -
  // 1 = 89.
  const size_t last = std::min(text.size(), start + kMacroLength) - 1;
  std::vector<uint8_t> cells(static_cast<size_t>(2 * 80));
  screen_.ReadCells(Screen::Offset(1, row), cells.data(), 80);
  const auto paint = [&] {
    // Puts the plain row back first, so that a highlight that shrank leaves no coloured cells
    // behind.
    screen_.PutCells(cells.data(), Screen::Offset(1, row), 80);
    const int from = col + static_cast<int>(start);
    // Cut at column 80. With col 20, start 50 and end 70 the highlight begins in column 70, and of
    // its 21 characters 11 are painted. The chosen text is not cut.
    const int count = std::min(static_cast<int>(end - start) + 1, 81 - from);
    if (count > 0) screen_.PaintAttributes(count, from, row, screen_.Colour(colour::kNotice));
  };
  screen_.WriteText("  Use the Left and Right Arrows to Highlight the text - then press <ENTER>  ",
                    3, prompt, screen_.Colour(colour::kPanel));
  bool accepted = false;
  for (;;) {
    paint();
    screen_.GotoCell(std::min(col + static_cast<int>(end), 80), row);
    uint8_t k = keys_.ReadCommandCode();
    if (k == code::kExtended) {
      k = KeyReader::TranslateExtended(keys_.ReadScan());
      if (k == code::kRight) {
        if (end < last) ++end;
      } else if (k == code::kEnd) {
        end = last;
      } else if (k == code::kLeft) {
        if (end > start) {
          --end;
        } else {
          screen_.sound().ErrorBeep();
        }
      } else if (k == code::kHome) {
        end = start;
      } else if (k == code::kF10) {
        accepted = true;
        break;
      } else {
        screen_.sound().ErrorBeep();
      }
      continue;
    }
    if (k == code::kEnter) {
      accepted = true;
      break;
    }
    if (k == code::kEsc) break;
  }
  char chosen = letter_;
  // Cancelling the letter question cancels the whole definition. The highlight stays visible while
  // the question is open.
  if (accepted) accepted = ChooseLetter(macros, prompt, &chosen);
  screen_.PutCells(cells.data(), Screen::Offset(1, row), 80);
  if (!accepted) return false;
  StoreMacro(macros, chosen, text.substr(start, end - start + 1));
  letter_ = chosen;
  cursor = start;
  return true;
}

// Sets *chosen only when it returns true. Answering N asks for a letter again; only Esc or F10 at
// the letter question gives up.
bool Macros::ChooseLetter(RecordFile& macros, int prompt, char* chosen) {
  const uint8_t attr = screen_.Colour(colour::kPanel);
  for (;;) {
    screen_.WriteText(Blanks(78), 2, prompt, attr);
    screen_.WriteText("What letter do you wish to use to store this text (A thru X)?" + Blanks(15), 3,
                      prompt, static_cast<uint8_t>(attr | kBlink));
    uint8_t k = keys_.ReadCommandCode();
    if (k == code::kExtended) {
      k = KeyReader::TranslateExtended(keys_.ReadScan());
      if (k == code::kF10) return false;
      continue;
    }
    if (k == code::kEsc) return false;
    if (k == '?') {
      uint8_t code = 0;
      MacroList(macros, code);
      continue;
    }
    char letter = 0;
    if (IsMacroLetter(k)) letter = static_cast<char>(k);
    // Enter takes the current macro, which may have just been changed in the list.
    if (k == code::kEnter) letter = letter_;
    if (letter == 0) continue;
    // An empty macro is filled without asking, and X is overwritten without asking even when it
    // holds text.
    if (letter == 'X' || MacroText(macros, letter).empty()) {
      *chosen = letter;
      return true;
    }
    screen_.WriteText(Blanks(78), 2, prompt, attr);
    screen_.WriteText("Do you wish to replace the Macro currently stored as " +
                          std::string(1, letter) + " (Y/N)?" + Blanks(15),
                      3, prompt, attr);
    uint8_t answer = 0;
    do {
      answer = keys_.ReadCommandCode();
      // Reads the second part of an extended key, so it is not left over to be taken for the
      // answer.
      if (answer == code::kExtended) keys_.ReadScan();
    } while (answer != 'Y' && answer != 'N');
    if (answer == 'Y') {
      *chosen = letter;
      return true;
    }
  }
}

void Macros::MacroList(RecordFile& macros, uint8_t& code) {
  ScreenBuffer saved;
  screen_.SaveScreen(saved);
  const WindowRect window = screen_.CurrentWindow();
  screen_.SetWindow(kWholeScreen);
  const uint8_t normal = screen_.Colour(colour::kNormal);
  screen_.machine().crt.SetTextAttr(normal);
  screen_.ClearRows(1, 25);
  const auto rules = [](int n) { return std::string(static_cast<size_t>(n), '\xCD'); };
  // The parts add up to 7 + 1 + 17 + 29 + 26 = 80 columns. The single character after the first
  // seven stands in column 8, right above the divider of the rows below.
  screen_.WriteText(rules(7) + "\xD1" + rules(17) + " CURRENT MACRO VALUES STORED " + rules(26), 1,
                    1, normal);
  // 'A' goes to row 2 and 'X' to row 25, so heading and list fill the screen exactly.
  for (char l = 'A'; l <= 'X'; ++l) {
    screen_.WriteText(std::string(1, l) + " ---> \xB3 " + MacroText(macros, l).substr(0, 60), 1,
                      l - 'A' + 2, normal);
  }
  // One key closes the list, whatever it is.
  const uint8_t k = keys_.ReadCommandCode();
  if (k == code::kExtended) keys_.ReadScan();
  if (IsMacroLetter(k)) {
    letter_ = static_cast<char>(k);
  } else {
    keys_.EmptyKeyboard(code);
  }
  // Overwrites whatever EmptyKeyboard left in code, so the key that closed the list does not reach
  // the caller as a command.
  code = code::kNoOp;
  screen_.RestoreScreen(saved);
  screen_.SetWindow(window);
}

}  // namespace kscrib
