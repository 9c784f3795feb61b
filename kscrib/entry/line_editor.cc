#include "kscrib/entry/line_editor.h"

#include <algorithm>

#include "kscrib/entry/key_sets.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr char kLeftGuillemet = static_cast<char>(174);
constexpr char kRightGuillemet = static_cast<char>(175);

bool Ignored(uint8_t c) {
  return (c >= 169 && c <= 172) || (c >= 174 && c <= 190) || (c >= 219 && c <= 223) || c >= 240;
}

bool NumericChar(uint8_t c) { return (c >= '0' && c <= '9') || c == '"' || c == '\''; }

std::string NumberText(int n) { return n == 0 ? std::string() : std::to_string(n); }

int NumberValue(const std::string& text) {
  int64_t v = IntegerValue(text);
  return v > 500 ? 0 : static_cast<int>(v);
}

}  // namespace

bool LineEditor::Typable(uint8_t c) {
  return (c >= 32 && c <= 126) || (c >= 128 && c <= 168) || c == 173 ||
         (c >= 224 && c <= 239) || c == code::kAlt4 || c == code::kAlt6;
}

int LineEditor::PersonNumberWidth(int recordCount) {
  int digits = static_cast<int>(std::to_string(std::max(recordCount, 0)).size());
  return std::min(digits + 1, 4);
}

int LineEditor::FieldWidth() const {
  int w = context_.personNumberWidth;
  return w >= 4 ? 3 : std::max(w, 1);
}

void LineEditor::Draw(const std::string& text, int maxLength, int col, int row, char fill) {
  std::string shown = masked_ ? std::string(text.size(), '*') : text;
  shown.resize(static_cast<size_t>(maxLength), fill);
  Screen& s = keys_.screen();
  s.WriteText(shown, col, row, s.Colour(colour::kField));
}

void LineEditor::EditField(std::string& text, std::string& ditto, int maxLength, int col,
                           int row, const KeySet& terminating, uint8_t& key, bool numeric) {
  Screen& screen = keys_.screen();
  const size_t max = static_cast<size_t>(std::clamp(maxLength, 1, 80));
  if (text.size() > max) text.resize(max);
  const KeySet term = terminating;
  Draw(text, static_cast<int>(max), col, row, '_');
  size_t cur = 0;
  std::string escBuffer;
  const std::string entry = text;
  bool noRemember = false;
  auto redraw = [&] { Draw(text, static_cast<int>(max), col, row, '_'); };
  auto isSpaceBefore = [&](size_t at) { return text[at - 1] == ' '; };
  // Puts ch at the cursor: inserted (the last character falls off a full field) or over the
  // character there.
  auto insertChar = [&](char ch) {
    if (context_.insertMode) {
      if (text.size() >= max) text.pop_back();
    } else if (cur < text.size()) {
      text.erase(cur, 1);
    }
    text.insert(cur, 1, ch);
    ++cur;
    redraw();
  };

  do {
    screen.GotoCell(col + static_cast<int>(cur), row);
    uint8_t k = keys_.ReadFieldKey();
    bool extended = k == code::kExtended;
    if (extended) {
      k = KeyReader::TranslateCursor(KeyReader::TranslateExtended(keys_.ReadScan()));
    } else if (k == code::kTab) {
      k = code::kDown;
    }
    key = k;
    screen.popups().RestoreAlert();
    if (screen.popups().HelpBoxShown()) screen.popups().RemoveHelpBox();

    if (!extended && Typable(k)) {
      if ((numeric && !NumericChar(k)) || cur >= max) {
        screen.sound().ErrorBeep();
        keys_.EndPaste();  // what does not fit of a paste is dropped with this one beep
      } else {
        insertChar(k == code::kAlt4   ? kLeftGuillemet
                   : k == code::kAlt6 ? kRightGuillemet
                                      : static_cast<char>(k));
      }
    } else if (!extended && k == code::kFormFeed) {
      // A form feed only while typing straight to the printer.
      if (context_.printerTyping && cur < max) {
        insertChar('\f');
      } else {
        screen.sound().ErrorBeep();
      }
    } else if (!extended && (k == code::kBackspace || k == code::kRubout)) {
      if (cur > 0) {
        text.erase(cur - 1, 1);
        --cur;
        redraw();
      }
    } else if (!extended && Ignored(k) && !IsCtrlCode(k)) {
      key = code::kNoOp;
    } else if (extended || k == code::kEsc || IsCtrlCode(k)) {
      if (!extended && k == code::kEsc) {
        cur = 0;
        if (!text.empty()) {
          escBuffer = text;
          text.clear();
        } else {
          text = escBuffer;
        }
        redraw();
      } else if (!extended && k == code::kCtrlBracket) {
        cur = 0;
        text = entry;
        redraw();
      } else if (!extended && k == code::kCtrlY) {
        text.erase(std::min(cur, text.size()));
        redraw();
      } else if (!extended && k == code::kCtrlQ) {
        noRemember = true;
      } else if (!extended && k == code::kCtrlEnter) {
        std::optional<std::string> macro;
        if (hooks_.pickMacro) macro = hooks_.pickMacro(text, cur, col, row);
        cur = std::min(cur, text.size());
        if (macro) {
          // Characters the field cannot take are left out.
          std::erase_if(*macro, [numeric](char ch) {
            const uint8_t c = static_cast<uint8_t>(ch);
            return !Typable(c) || c == code::kAlt4 || c == code::kAlt6 ||
                   (numeric && !NumericChar(c));
          });
          if (!context_.insertMode) text.erase(cur, std::min(macro->size(), text.size() - cur));
          text.insert(cur, *macro);
          if (text.size() > max) text.resize(max);
          cur = std::min(cur + macro->size(), max);
        }
        redraw();
        key = code::kNoOp;
      } else if (extended && k == code::kLeft) {
        if (cur > 0) --cur;
      } else if (extended && k == code::kRight) {
        if (cur < text.size()) ++cur;
      } else if (extended && k == code::kHome) {
        cur = 0;
      } else if (extended && k == code::kEnd) {
        cur = text.size();
      } else if (extended && k == code::kCtrlLeft) {
        if (cur > 0 && isSpaceBefore(cur)) {
          while (cur > 1 && isSpaceBefore(cur)) --cur;
        }
        while (cur > 0 && !isSpaceBefore(cur)) --cur;
      } else if (extended && k == code::kCtrlRight) {
        if (cur < text.size()) {
          ++cur;
          while (cur < text.size() && !isSpaceBefore(cur)) ++cur;
        }
        while (cur < text.size() && text[cur] == ' ') ++cur;
      } else if (extended && k == code::kDel) {
        if (cur < text.size()) {
          text.erase(cur, 1);
          redraw();
        } else {
          screen.sound().ErrorBeep();
        }
      } else if (extended && (k == code::kAltF || k == code::kAltA)) {
        screen.popups().ShowHelpBox(k == code::kAltF ? 1 : 2, row);
      } else if (extended && k == code::kAltEquals) {
        if (numeric && text.empty() && hooks_.nextPersonNumber) {
          text = std::to_string(hooks_.nextPersonNumber());
          if (text.size() > max) text.resize(max);
          cur = text.size();
          redraw();
        }
      } else {
        hotKeys_.Dispatch(key);
      }
    } else if (!term[k]) {
      screen.sound().ErrorBeep();
    }
  } while (!term[key]);
  // A paste ends with the field it was pasted into: the rest never reaches the next one.
  if (keys_.LastKeyPasted() && keys_.EndPaste()) screen.sound().ErrorBeep();

  if (!context_.notesEditor && !context_.keepBlanks) text = Trim(text);
  if (text.empty()) {
    // an empty entry stays empty and leaves the ditto value alone
  } else if (masked_) {
    // A password field has no ditto: a lone " or ' is the password typed.
  } else if (text == "\"" || text == "'") {
    text = ditto.substr(0, max);
  } else if (numeric) {
    text = std::to_string(IntegerValue(text));
    if (text != "0") ditto = text;
  } else if (!noRemember) {
    ditto = text;
  }
  Draw(text, static_cast<int>(max), col, row, ' ');
}

void LineEditor::EditNumber(int& number, int& ditto, int width, int col, int row,
                            const KeySet& terminating, uint8_t& key) {
  std::string text = NumberText(number);
  std::string dittoText = NumberText(ditto);
  EditField(text, dittoText, std::min(width, 3), col, row, terminating, key, true);
  number = NumberValue(text);
  ditto = NumberValue(dittoText);
}

void LineEditor::PersonNumberPrompt(int& number, int col, int row, uint8_t& key) {
  Screen& s = keys_.screen();
  s.WriteText(Blanks(81 - col), col, row, s.machine().crt.TextAttr());
  s.WriteText("Person #", col - 8, row, s.Colour(colour::kNormal));
  int ditto = 0;
  EditNumber(number, ditto, FieldWidth(), col, row, MakeKeySet({code::kEnter, code::kF10}), key);
  if (number == 0 && key == code::kEnter && context_.personBrowsed) {
    number = context_.currentPerson;
  }
  key = code::kNoOp;
}

void LineEditor::LinkedPersonField(int& number, int& ditto, int nameWidth, int col, int row,
                                   const KeySet& terminating, uint8_t& key, uint8_t numberAttr,
                                   uint8_t nameAttr, bool selfAllowed) {
  Screen& s = keys_.screen();
  s.WriteText(Blanks(81 - col), col, row, s.machine().crt.TextAttr());
  const int width = FieldWidth();
  EditNumber(number, ditto, width, col, row, terminating, key);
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
  if ((s.popups().InsideWindow() && !context_.notesEditor) || context_.scratchPadOpen) return;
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
