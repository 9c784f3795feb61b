/*
 * Runs one entry field at a time on the text screen. EditField loops: it places the cursor, reads
 * a key, lets HandleKey change the buffer, call a hook or pass the key to the dispatcher, and
 * stops once the key left in the field is in the terminating set. Then it trims the text, applies
 * or updates the ditto value and redraws. The number, person and linked-person fields are built on
 * that loop by turning numbers into text and back. Insert mode and the other flags come from the
 * shared entry context, which the dispatcher can change between keys.
 */
#include "kscrib/entry/line_editor.h"

#include <algorithm>

#include "kscrib/entry/edit_buffer.h"
#include "kscrib/entry/key_sets.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr char kLeftGuillemet = static_cast<char>(174);
constexpr char kRightGuillemet = static_cast<char>(175);

// The gap from 191 to 218 holds the Ctrl-letter codes, which must go on to the dispatcher; 173 and
// 224 to 239 are typable.
bool Ignored(uint8_t c) {
  return (c >= 169 && c <= 172) || (c >= 174 && c <= 190) || (c >= 219 && c <= 223) || c >= 240;
}

// Both quotes pass so that a lone one can recall the ditto value in a number field.
bool NumericChar(uint8_t c) { return (c >= '0' && c <= '9') || c == '"' || c == '\''; }

std::string NumberText(int n) { return n == 0 ? std::string() : std::to_string(n); }

int NumberValue(const std::string& text) {
  // The value stays in 64 bits until the limit is checked, so a large number cannot wrap into the
  // range: 500 stays, 501 gives 0.
  int64_t v = IntegerValue(text);
  return v > 500 ? 0 : static_cast<int>(v);
}

}  // namespace

bool LineEditor::Typable(Key k) {
  if (!IsCharKey(k)) return false;
  const uint8_t c = KeyCode(k);
  return (c >= 32 && c <= 126) || (c >= 128 && c <= 168) || c == 173 ||
         (c >= 224 && c <= 239) || k == code::kAlt4 || k == code::kAlt6;
}

int LineEditor::PersonNumberWidth(int recordCount) {
  int digits = static_cast<int>(std::to_string(std::max(recordCount, 0)).size());
  return std::min(digits + 1, 4);
}

int LineEditor::FieldWidth() const {
  int w = context_.personNumberWidth;
  // EditNumber takes at most three columns, so a width of 4 becomes 3 here, and LinkedPersonField
  // pads its number to the width really edited.
  return w >= 4 ? 3 : std::max(w, 1);
}

void LineEditor::Draw(const std::string& text, int maxLength, int col, int row, char fill) {
  std::string shown = masked_ ? std::string(text.size(), '*') : text;
  // Padding to the whole field width wipes what a longer earlier text left on the screen.
  shown.resize(static_cast<size_t>(maxLength), fill);
  Screen& s = keys_.screen();
  s.WriteText(shown, col, row, s.Colour(colour::kField));
}

namespace {

using Outcome = EditBuffer::Outcome;

// The keys that edit the buffer alone.
struct BufferKey {
  Key key;
  Outcome (EditBuffer::*step)();
};

constexpr BufferKey kBufferKeys[] = {
    {code::kBackspace, &EditBuffer::Backspace}, {code::kRubout, &EditBuffer::Backspace},
    {code::kEsc, &EditBuffer::Escape},          {code::kCtrlBracket, &EditBuffer::Restore},
    {code::kCtrlY, &EditBuffer::CutToEnd},      {code::kLeft, &EditBuffer::Left},
    {code::kRight, &EditBuffer::Right},         {code::kHome, &EditBuffer::Home},
    {code::kEnd, &EditBuffer::End},             {code::kCtrlLeft, &EditBuffer::WordLeft},
    {code::kCtrlRight, &EditBuffer::WordRight}, {code::kDel, &EditBuffer::Delete},
};

}  // namespace

// The keys that need the field's settings, the screen or the hooks.
const LineEditor::FieldKey LineEditor::kFieldKeys[] = {
    {code::kFormFeed, &LineEditor::FormFeedKey},   {code::kCtrlQ, &LineEditor::NoRememberKey},
    {code::kCtrlEnter, &LineEditor::MacroKey},     {code::kAltF, &LineEditor::HelpBoxKey},
    {code::kAltA, &LineEditor::HelpBoxKey},        {code::kAltEquals, &LineEditor::NextNumberKey},
};

void LineEditor::FormFeedKey(Field& f) {
  // A form feed only while typing straight to the printer.
  if (!context_.printerTyping || f.buffer.Full()) {
    keys_.screen().sound().ErrorBeep();
  } else {
    f.buffer.Put('\f', context_.insertMode);
  }
}

void LineEditor::NoRememberKey(Field& f) { f.noRemember = true; }

void LineEditor::MacroKey(Field& f) {
  size_t cur = f.buffer.cursor();
  std::optional<std::string> macro;
  if (hooks_.pickMacro) macro = hooks_.pickMacro(f.buffer.text(), cur, f.col, f.row);
  // The picker gets cur by reference and may move it, so the cursor is set before the macro goes
  // in, and also when none was chosen.
  f.buffer.MoveTo(cur);
  if (macro) {
    // The macro's text goes in as stored, guillemets included; a number field takes only
    // what it could be typed.
    if (f.numeric) {
      std::erase_if(*macro, [](char ch) { return !NumericChar(static_cast<uint8_t>(ch)); });
    }
    f.buffer.PutText(*macro, context_.insertMode);
  }
  // The loop's end test then sees the no-op code instead of Ctrl-Enter.
  f.key = code::kNoOp;
}

void LineEditor::HelpBoxKey(Field& f) {
  keys_.screen().popups().ShowHelpBox(f.key == code::kAltF ? 1 : 2, f.row);
}

void LineEditor::NextNumberKey(Field& f) {
  if (f.numeric && f.buffer.text().empty() && hooks_.nextPersonNumber) {
    f.buffer.Replace(std::to_string(hooks_.nextPersonNumber()));
  }
}

void LineEditor::TypeKey(Field& f) {
  const Key k = f.key;
  const uint8_t c = KeyCode(k);
  // Full() concerns the cursor at the end of a full field: X typed at the start of "abcd" with
  // room for four still goes in and gives "Xabc".
  if ((f.numeric && !NumericChar(c)) || f.buffer.Full()) {
    keys_.screen().sound().ErrorBeep();
    keys_.EndPaste();  // what does not fit of a paste is dropped with this one beep
    return;
  }
  f.buffer.Put(k == code::kAlt4   ? kLeftGuillemet
               : k == code::kAlt6 ? kRightGuillemet
                                  : static_cast<char>(c),
               context_.insertMode);
}

// The order decides who gets a key: typed text, buffer keys, field keys, ignored characters, then
// the dispatcher. The terminating set is not consulted before the last line, so a buffer key that
// is also in that set acts on the buffer and then ends the field.
void LineEditor::HandleKey(Field& f) {
  const Key k = f.key;
  if (Typable(k)) return TypeKey(f);
  for (const BufferKey& b : kBufferKeys) {
    if (b.key == k) {
      if ((f.buffer.*b.step)() == Outcome::kRefused) keys_.screen().sound().ErrorBeep();
      return;
    }
  }
  for (const FieldKey& h : kFieldKeys) {
    if (h.key == k) return (this->*h.action)(f);
  }
  // A character the editor passes over.
  if (IsCharKey(k) && Ignored(KeyCode(k))) {
    f.key = code::kNoOp;
    return;
  }
  if (f.extended || IsCtrlKey(k)) {
    // The dispatcher may replace the code, and the loop tests the replacement: F10 comes back as
    // 26 and ends a field whose set holds 26.
    hotKeys_.Dispatch(f.key);
    return;
  }
  if (!f.terminating[k]) keys_.screen().sound().ErrorBeep();
}

void LineEditor::EditField(std::string& text, std::string& ditto, int maxLength, int col,
                           int row, const KeySet& terminating, Key& key, bool numeric) {
  Screen& screen = keys_.screen();
  Field f{EditBuffer(text, static_cast<size_t>(std::clamp(maxLength, 1, 80))), terminating,
          numeric, col, row};
  const int max = static_cast<int>(f.buffer.max());
  Draw(f.buffer.text(), max, col, row, '_');
  do {
    screen.GotoCell(col + static_cast<int>(f.buffer.cursor()), row);
    Key k = keys_.ReadFieldKey();
    // Noted before ReadExtendedCursor can rewrite k, because HandleKey sends extended keys to the
    // dispatcher by how they were read.
    f.extended = IsExtendedKey(k);
    KeyReader::ReadExtendedCursor(k);
    if (k == code::kTab) k = code::kDown;
    f.key = k;
    // Alert and help box go before the key acts; done after HandleKey, this would remove the box
    // that Alt-F or Alt-A has just opened.
    screen.popups().RestoreAlert();
    if (screen.popups().HelpBoxShown()) screen.popups().RemoveHelpBox();
    HandleKey(f);
    // The field holds what is typed at every key: a run that ends in the middle of a form
    // keeps it.
    if (f.buffer.text() != text || k == code::kCtrlEnter) {
      text = f.buffer.text();
      Draw(text, max, col, row, '_');
    }
  } while (!f.terminating[f.key]);
  key = f.key;
  text = f.buffer.text();
  // A paste ends with the field it was pasted into: the rest never reaches the next one.
  if (keys_.LastKeyPasted() && keys_.EndPaste()) screen.sound().ErrorBeep();

  const size_t maxSize = f.buffer.max();
  if (!context_.notesEditor && !context_.keepBlanks) text = Trim(text);
  // A line of the scratch pad is free text with no ditto value: a lone " or ' is kept.
  const bool freeText = context_.scratchPadOpen;
  if (text.empty()) {
    // an empty entry stays empty and leaves the ditto value alone
  } else if (masked_ || freeText) {
    // A password field has no ditto: a lone " or ' is the password typed.
  } else if (text == "\"" || text == "'") {
    // Comes before the numeric branch, so number fields recall too; the ditto may stem from a
    // longer field and is cut to this one.
    text = ditto.substr(0, maxSize);
  } else if (numeric) {
    // Normalises the digits, so "007" becomes "7"; a 0 is kept as text but does not replace the
    // ditto.
    text = std::to_string(IntegerValue(text));
    if (text != "0") ditto = text;
  } else if (!f.noRemember) {
    ditto = text;
  }
  Draw(text, max, col, row, ' ');
}

void LineEditor::EditNumber(int& number, int& ditto, int width, int col, int row,
                            const KeySet& terminating, Key& key) {
  std::string text = NumberText(number);
  std::string dittoText = NumberText(ditto);
  // Zero goes in as an empty string and an empty result comes back as 0, so the two cannot be told
  // apart by the caller.
  EditField(text, dittoText, std::min(width, 3), col, row, terminating, key, true);
  number = NumberValue(text);
  ditto = NumberValue(dittoText);
}

void LineEditor::PersonNumberPrompt(int& number, int col, int row, Key& key) {
  Screen& s = keys_.screen();
  s.WriteText(Blanks(81 - col), col, row, s.machine().crt.TextAttr());
  // The label is eight characters long and ends just before the field, so col must be at least 9.
  s.WriteText("Person #", col - 8, row, s.Colour(colour::kNormal));
  // A fresh zero for each prompt: a lone quote recalls nothing and gives 0.
  int ditto = 0;
  EditNumber(number, ditto, FieldWidth(), col, row, MakeKeySet({code::kEnter, code::kF10}), key);
  // A typed 0 counts like an empty field here; leaving with F10 keeps the 0.
  if (number == 0 && key == code::kEnter && context_.personBrowsed) {
    number = context_.currentPerson;
  }
  key = code::kNoOp;
}

void LineEditor::LinkedPersonField(int& number, int& ditto, int nameWidth, int col, int row,
                                   const KeySet& terminating, Key& key, uint8_t numberAttr,
                                   uint8_t nameAttr, bool selfAllowed) {
  Screen& s = keys_.screen();
  s.WriteText(Blanks(81 - col), col, row, s.machine().crt.TextAttr());
  const int width = FieldWidth();
  EditNumber(number, ditto, width, col, row, terminating, key);
  // Done before the person is shown, so the hook gets the number the caller will get.
  if (!selfAllowed && number != 0 && number == context_.currentPerson) number = 0;
  if (hooks_.showLinkedPerson) {
    hooks_.showLinkedPerson(number, nameWidth, col, row, numberAttr, nameAttr);
  } else {
    std::string shown = NumberText(number);
    shown.resize(static_cast<size_t>(width), ' ');
    s.WriteText(shown, col, row, numberAttr);
  }
}

void LineEditor::ShowInsertIndicator() {
  if (!context_.indicatorNeedsDrawing) return;
  Screen& s = keys_.screen();
  // Returning early leaves the flag set, so a later call draws the indicator once the window or
  // scratch pad is closed.
  if ((s.popups().InsideWindow() && !context_.notesEditor) || context_.scratchPadOpen) return;
  // Both texts are 13 columns wide, 8 + 5 and 11 + 2, so each covers the other completely.
  std::string text = context_.insertMode ? " Insert " + DoubleRules(5) : " Overwrite " + DoubleRules(2);
  s.WriteText(text, context_.notesEditor ? 3 : 2, 1, s.Colour(colour::kStatus));
  context_.indicatorNeedsDrawing = false;
}

void LineEditor::ToggleInsertMode() {
  context_.insertMode = !context_.insertMode;
  context_.indicatorNeedsDrawing = true;
  if (hooks_.insertModeChanged) hooks_.insertModeChanged(context_.insertMode);
}

}  // namespace kscrib
