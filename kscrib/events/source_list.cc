/*
 * Runs the full-screen citation editor as one loop. Run copies the stored chain into rows_, lets
 * EditType and EditText change the rows, and picks the next field from the exit key. The editing
 * methods keep nextFree_ and changed_ up to date, and Run steers and stores by these two. The
 * screen and entry settings changed at the start are put back at the end.
 */
#include "kscrib/events/source_list.h"

#include "kscrib/entry/key_sets.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr int kLastField = 2 * kMaxCitations + 1;  // 43, the text of row 21

KeySet FieldExits() {
  return MakeKeySet({code::kEnter, code::kUp, code::kDown, code::kPgUp, code::kPgDn, code::kF10});
}

}  // namespace

void SourceList::Run(PersonRecord& person, uint8_t& key) {
  Screen& s = p_.screen;
  if (s.popups().InsideWindow()) {
    key = code::kNoOp;
    return;
  }
  ScreenBuffer saved{};
  s.SaveScreen(saved);
  const WindowRect window = s.CurrentWindow();
  const uint8_t fieldColour = s.Colour(colour::kField);
  s.SetColour(colour::kField, s.Colour(colour::kFrame));
  p_.subFormMark = true;
  const bool keptBlanks = p_.entry.keepBlanks;
  p_.entry.keepBlanks = true;  // a citation keeps its leading and trailing blanks

  const SourceChain chain = p_.records.ReadSources(person.sources);
  // Clearing the reference lets a later store start a new chain, and keeps the "S" mark off if
  // nothing is stored.
  if (chain.records.empty()) person.sources = 0;  // a reference that is no source record
  rows_ = {};
  int r = 1;
  for (const Citation& c : chain.citations) rows_[r++] = c;
  // A full list leaves r at 22, so the limit makes row 21 both the last used row and the "next
  // free" one.
  nextFree_ = std::min(r, kMaxCitations);
  changed_ = false;
  Draw();

  int field = 2;
  key = code::kEnter;
  while (true) {
    const int row = field / 2;
    const bool text = field % 2 == 1;
    if (text) {
      EditText(row, key);
    } else {
      EditType(row, key);
    }
    if (key == code::kF10) break;
    int next = field;
    bool end = false;
    switch (key) {
      // Up from the first field wraps to the text of the next free row: with nextFree_ at 5 that
      // is field 11.
      case code::kUp: next = field == 2 ? NextFreeTextField() : field - 1; break;
      case code::kPgUp: next = 2; break;
      case code::kPgDn:
        if (rows_[nextFree_].type != 0) {
          next = NextFreeTextField();
        } else {
          next = 2 * nextFree_;
          s.PaintAttributes(8, 10, nextFree_ + 2, Attr(colour::kStatusRow));
        }
        break;
      default:  // Enter, Down
        // Enter on the empty text of the free row closes the list, while Down goes on to the next
        // type field.
        if (text && row == nextFree_ && rows_[row].text.empty()) {
          end = key == code::kEnter;
          next = field + 1;
        } else if ((text && row == nextFree_) || field == kLastField) {
          next = 2;
          end = key == code::kEnter;
        } else {
          next = field + 1;
        }
        break;
    }
    if (end) break;
    field = std::clamp(next, 2, kLastField);
  }

  if (changed_) {
    std::vector<Citation> citations;
    for (int i = 1; i <= kMaxCitations; ++i) {
      // A row without text is dropped, even when it has a type.
      if (!rows_[i].text.empty()) citations.push_back(rows_[i]);
    }
    p_.records.StoreSources(person.sources, chain, citations);
  }
  s.RestoreScreen(saved);
  s.SetWindow(window);
  s.PaintAttributes(80, 1, 25, Attr(colour::kTitle));
  p_.subFormMark = false;
  p_.entry.keepBlanks = keptBlanks;
  s.SetColour(colour::kField, fieldColour);
  p_.editor.ShowInsertIndicator();
  // The mark must follow both the store, which can change person.sources, and RestoreScreen, which
  // would paint the old picture over it.
  Mark(person.sources != 0, "S", 12);
  key = code::kNoOp;
}

void SourceList::Draw() {
  Screen& s = p_.screen;
  const uint8_t frame = Attr(colour::kFrame);
  s.ClearRows(1, 25);
  s.WriteText("\xC9" + std::string(78, '\xCD') + "\xBB", 1, 1, frame);
  for (int row = 2; row <= 23; ++row) {
    s.WriteText("\xBA", 1, row, frame);
    s.WriteText("\xBA", 80, row, frame);
  }
  s.WriteText("\xC8" + std::string(78, '\xCD') + "\xBC", 1, 24, frame);
  s.WriteText(" SOURCE LIST ", 34, 1, frame);
  s.WriteText(" F10 to Exit ", 65, 1, Attr(colour::kNormal));
  s.PaintAttributes(80, 1, 25, Attr(colour::kStatusRow));
  s.SetWindow(WindowRect{1, 1, 79, 23});
  s.WriteText("TYPES     1-Name 2-Birth 3-Place 4-Death 5-Place 6-Father 7-Mother 8-Other", 3, 2,
              Attr(colour::kHighlight));
  // The free row is drawn only when it holds text, which is the case of a full list.
  for (int r = 1; r < nextFree_ || (r == nextFree_ && !rows_[r].text.empty()); ++r) ShowRow(r);
}

void SourceList::ShowRow(int r) {
  Screen& s = p_.screen;
  s.WriteText(":", 4, r + 2, Attr(colour::kHighlight));
  s.WriteText(rows_[r].type == 0 ? " " : NumberToText(rows_[r].type), 5, r + 2,
              Attr(colour::kNormal));
  s.WriteText("Source :", 10, r + 2, Attr(colour::kHighlight));
  std::string text = rows_[r].text;
  text.resize(kMaxCitationText, ' ');
  s.WriteText(text, 18, r + 2, Attr(colour::kNormal));
}

void SourceList::EditType(int r, uint8_t& key) {
  Screen& s = p_.screen;
  s.WriteText(":", 4, r + 2, Attr(colour::kHighlight));
  while (true) {
    std::string text = rows_[r].type == 0 ? std::string() : NumberToText(rows_[r].type);
    // Set afresh on each pass, so a rejected entry never becomes the ditto.
    std::string ditto = "8";
    p_.editor.EditField(text, ditto, 1, 5, r + 2, FieldExits(), key, true);
    const int type = static_cast<int>(IntegerValue(text));
    if (type >= 0 && type <= kSourceTypes) {
      if (type != rows_[r].type) changed_ = true;
      rows_[r].type = static_cast<uint8_t>(type);
      break;
    }
    s.sound().ErrorBeep();
  }
  s.WriteText(rows_[r].type == 0 ? " " : NumberToText(rows_[r].type), 5, r + 2,
              Attr(colour::kNormal));
}

void SourceList::EditText(int r, uint8_t& key) {
  Screen& s = p_.screen;
  s.WriteText("Source :", 10, r + 2, Attr(colour::kHighlight));
  std::string text = rows_[r].text;
  p_.editor.EditField(text, textDitto_, kMaxCitationText, 18, r + 2, FieldExits(), key);
  // The flag stays set even if a later edit brings the old text back.
  if (text != rows_[r].text) changed_ = true;
  rows_[r].text = text;
  if (r == nextFree_ && !text.empty()) nextFree_ = std::min(nextFree_ + 1, kMaxCitations);
  // Text without a type counts as 8, "Other".
  if (!text.empty() && rows_[r].type == 0) {
    rows_[r].type = kSourceTypes;
    s.WriteText("8", 5, r + 2, Attr(colour::kNormal));
  }
  std::string shown = text;
  shown.resize(kMaxCitationText, ' ');
  s.WriteText(shown, 18, r + 2, Attr(colour::kNormal));
}

}  // namespace kscrib
