/*
 * Runs the life of an event form on the text screen, from saving the rows under it to handing a
 * key back. Run opens the rows, loads the person's record and loops on a menu whose keys add,
 * edit, delete or leave. RunEditor walks the fields in a ring until F10, or Enter on the last one,
 * then moves the person's location bits. The form keeps its rows, window and remembered locations
 * as members, so OpenRows must come before any redraw and CloseRows must end each opening.
 */
#include "kscrib/events/event_form.h"

#include <algorithm>

#include "kscrib/dates/date_field.h"
#include "kscrib/dates/format_date.h"
#include "kscrib/entry/key_sets.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

// Stands in for each character of a row-5 mark that is off.
constexpr char kDouble = '\xCD';

// The keys that end a field. Esc is not one of them, so it never leaves the editor; it stays with
// the line editor.
KeySet FieldExits() {
  return MakeKeySet({code::kEnter, code::kUp, code::kDown, code::kPgUp, code::kPgDn, code::kF10});
}

}  // namespace

// ---- rows and the mark ----

void EventFormKit::OpenRows(int top, int bottom, const uint8_t* templ) {
  // The old cells and window are read before the template and the new window replace them. There
  // is one save area, so a second OpenRows before CloseRows would lose the first rows. Rows 8 to
  // 14 take 7 * 160 = 1120 bytes, or 560 cells of two bytes.
  top_ = top;
  bottom_ = bottom;
  templ_ = templ;
  const int bytes = (bottom - top + 1) * 160;
  saved_.assign(static_cast<size_t>(bytes), 0);
  p_.screen.ReadCells(Screen::Offset(1, top), saved_.data(), bytes / 2);
  window_ = p_.screen.CurrentWindow();
  RedrawTemplate(top, bottom);
  p_.screen.SetWindow(WindowRect{1, top, 80, bottom});
  p_.subFormMark = true;
}

// Clips the range to the open form and starts at the matching template row: with the form at row
// 8, redrawing from row 9 skips 160 bytes.
void EventFormKit::RedrawTemplate(int from, int to) {
  from = std::max(from, top_);
  to = std::min(to, bottom_);
  if (templ_ == nullptr || from > to) return;
  p_.screen.PutCells(templ_ + (from - top_) * 160, Screen::Offset(1, from), (to - from + 1) * 80);
}

void EventFormKit::CloseRows() {
  if (!saved_.empty()) {
    p_.screen.PutCells(saved_.data(), Screen::Offset(1, top_), static_cast<int>(saved_.size() / 2));
  }
  saved_.clear();
  p_.screen.SetWindow(window_);
  p_.subFormMark = false;
}

// ---- fields ----

void EventFormKit::EditText(std::string& text, std::string& ditto, int max, int col, int row,
                            uint8_t& key) {
  // The text is written again padded to max, so nothing of a longer earlier value stays on the
  // screen.
  p_.editor.EditField(text, ditto, max, col, row, FieldExits(), key);
  p_.screen.WriteText(Padded(text, max), col, row, Attr(colour::kNormal));
}

void EventFormKit::EditLine(PoolKind kind, uint16_t& ref, std::string& ditto, int col, int row,
                            uint8_t& key) {
  p_.lineFields.EditTextLineField(kind == kCountyPool ? p_.countyPool : p_.linePool, kind, ref,
                                  ditto, col, row, FieldExits(), key);
}

void EventFormKit::ShowLine(PoolKind kind, uint16_t ref, int col, int row) {
  Blank(col, row, PoolMaxText(kind));
  p_.lineFields.ShowTextLine(kind == kCountyPool ? p_.countyPool : p_.linePool, ref, col, row);
}

void EventFormKit::EditDate(StoredDate& date, std::string& ditto, int col, int row,
                            uint8_t& key) {
  // The date editor's callback has no ditto argument, so the lambda captures ditto and passes it
  // to the line editor. The text and text record of the old date are taken before the edit
  // replaces it.
  DateFieldEditor editor(p_.screen, p_.textDates, p_.dateSettings,
                         [&](std::string& text, int max, int c, int r, const KeySet& exits,
                             uint8_t& k) { p_.editor.EditField(text, ditto, max, c, r, exits, k); });
  std::string text = editor.EditText(date);
  uint16_t textRecord = TextRecordOf(date);
  editor.EditDateField(text, date, textRecord, col, row, key, FieldExits());
}

void EventFormKit::ShowDate(const StoredDate& date, int col, int row) {
  const std::string text = FormatDate(date, DateMode::kFull, p_.dateSettings, p_.textDates);
  p_.screen.WriteText(Padded(text, kDateFieldWidth), col, row, Attr(colour::kNormal));
}

void EventFormKit::EditState(std::string& state, std::string& ditto, int labelCol, int row,
                             uint8_t& key) {
  // Edits a copy, since what is typed is normalised before it becomes the state; the ditto is not
  // normalised here.
  std::string text = state;
  p_.editor.EditField(text, ditto, kMaxStateLength, labelCol + 7, row, FieldExits(), key);
  state = NormaliseStateCode(text);
  ShowState(state, labelCol, row);
}

void EventFormKit::ShowState(const std::string& state, int labelCol, int row) {
  p_.screen.WriteText(StateLabelText(state), labelCol, row, Attr(colour::kHighlight));
  if (StateShownAfterLabel(state)) {
    p_.screen.WriteText(Padded(NormaliseStateCode(state), 2), labelCol + 7, row,
                        Attr(colour::kNormal));
  }
}

void EventFormKit::ShowDitto(const std::string& value, int col, int row, int width) {
  p_.screen.WriteText(Padded(value.substr(0, static_cast<size_t>(width)), width), col, row,
                      Attr(colour::kNormal));
}

// Stops at column 80: from column 54 at most 81 - 54 = 27 blanks are written, whatever the width.
void EventFormKit::Blank(int col, int row, int width) {
  p_.screen.WriteText(Blanks(std::min(width, 81 - col)), col, row, Attr(colour::kNormal));
}

void EventFormKit::Write(const std::string& text, int col, int row) {
  p_.screen.WriteText(text, col, row, Attr(colour::kNormal));
}

bool EventFormKit::YesNo(const std::string& question, int col, int row) {
  uint8_t key = 0;
  p_.prompts.Prompt(question, col, row, MakeKeySet({'Y', 'N'}), key);
  return key == 'Y';
}

void EventFormKit::PopupSetting(const std::string& what, const std::string& after,
                                uint8_t flipKey, AutoForm form, uint8_t& key) {
  Screen& s = p_.screen;
  // Three rows of 80 cells, two bytes each, kept to be put back when the message goes.
  std::array<uint8_t, 480> rows{};
  s.HideCursor();
  s.ReadCells(Screen::Offset(1, 11), rows.data(), 240);
  s.PutCells(s.popups().MessageBoxImage().data(), Screen::Offset(1, 11), 240);
  const auto on = [&]() -> bool {
    switch (form) {
      case AutoForm::kBurial: return p_.settings.options().burialFormAuto;
      case AutoForm::kChristening: return p_.settings.options().christeningFormAuto;
      case AutoForm::kMarriage: return p_.settings.options().marriageFormAuto;
      default: return p_.settings.options().childOrderFormAuto;
    }
  };
  while (true) {
    // Both wordings are 14 characters long, so a flip overwrites the other one completely.
    s.WriteText(what + (on() ? "automatically." : "manually.     ") + after, 3, 12,
                Attr(colour::kMessageBox));
    uint8_t k = p_.keys.ReadCommandCode();
    if (k == code::kExtended) {
      // An extended key takes two reads. The scan code is consumed even when it is not the flip
      // key, so it can't turn up later as a key of its own.
      k = p_.keys.ReadScan();
      if (KeyReader::TranslateExtended(k) == flipKey) {
        p_.settings.SetAutoForm(form, !on());
        continue;
      }
    }
    break;
  }
  s.PutCells(rows.data(), Screen::Offset(1, 11), 240);
  s.ShowCursor();
  p_.keys.EmptyKeyboard(key);
}

void EventFormKit::Mark(bool on, const std::string& text, int col) {
  p_.screen.WriteText(on ? text : std::string(text.size(), kDouble), col, 5,
                      Attr(colour::kNormal));
}

// ---- moves and the key handed back ----

int EventFormKit::NextField(int field, uint8_t key, int last) {
  // RunEditor asks EndsEditor first, so there Enter never wraps from the last field to 1; Down
  // does.
  switch (key) {
    case code::kUp: return field <= 1 ? last : field - 1;
    case code::kPgDn: return last;
    case code::kPgUp: return 1;
    default: return field >= last ? 1 : field + 1;  // Enter, Down
  }
}

bool EventFormKit::EndsEditor(int field, uint8_t key, int last) {
  return key == code::kF10 || (key == code::kEnter && field == last);
}

uint8_t EventFormKit::HandBack(uint8_t key, OpenedBy by, uint8_t ledIn) {
  if (by == OpenedBy::kAltKey) return code::kNoOp;
  if (key == code::kUp || key == code::kDown) return key;
  return ledIn;
}

// ---- the single-record forms ----

void SingleRecordForm::Run(PersonRecord& person, int number, uint8_t& key, OpenedBy by) {
  // Kept now because the prompts overwrite key, and HandBack may need it.
  const uint8_t ledIn = key;
  const Shape shape = FormShape();
  OpenRows(shape.top, shape.bottom, shape.templ);
  AfterOpen();
  int16_t& ref = Reference(person);
  bool exists = Load(ref, number);
  if (!exists) ref = 0;  // a reference that is no such record counts as none
  remembered_ = exists ? Locations() : std::vector<std::pair<std::string, int>>{};
  if (exists) Show();
  while (true) {
    p_.prompts.RecordPrompt(exists ? "record" : "", shape.promptRow, key);
    // Store(0) makes a new record and returns its number, which goes straight into the person
    // through ref. The remembered locations are emptied first, so the editor sets bits without
    // moving any from a former record.
    if (key == 'A' && !exists) {
      Clear();
      remembered_.clear();
      RunEditor(number);
      ref = static_cast<int16_t>(Store(0));
      exists = true;
    } else if (key == 'E' && exists) {
      // Read again, so the edit starts from what is stored.
      Load(ref, number);
      RunEditor(number);
      Store(ref);
    } else if (key == 'd' && exists) {
      // YesNo reads into a key of its own. This branch moves no location bits itself; that is left
      // to Delete.
      if (YesNo(shape.deleteQuestion, 4, shape.promptRow)) {
        Delete(ref, number);
        RedrawTemplate(shape.fieldTop, shape.fieldBottom);
        exists = false;
      }
    } else if (key == 'Q' || key == code::kEsc || key == code::kF10 || key == code::kUp ||
               key == code::kDown) {
      break;
    } else {
      OwnKey(key);
    }
  }
  BeforeClose();
  CloseRows();
  key = HandBack(key, by, ledIn);
  AfterClose(person);
}

void SingleRecordForm::RunEditor(int person) {
  const Shape shape = FormShape();
  p_.screen.PaintAttributes(78, 2, shape.promptRow, Attr(colour::kStatusRow));
  // Clear leaves a new record without its person, so the number is set before Store can write it.
  SetPerson(person);
  int field = 1;
  uint8_t key = code::kEnter;
  while (true) {
    EditField(field, key);
    if (EndsEditor(field, key, shape.lastField)) break;
    if (key == code::kEnter || key == code::kDown || key == code::kUp || key == code::kPgUp ||
        key == code::kPgDn) {
      field = NextField(field, key, shape.lastField);
    }
  }
  // Each location bit goes to where the record now is; what was stored is remembered, so a
  // later edit moves from there.
  const auto now = Locations();
  // Old and new locations are paired by index, so Locations must return the same entries in the
  // same order each time. After an add, the old key is empty.
  for (size_t i = 0; i < now.size(); ++i) {
    const std::string before = i < remembered_.size() ? remembered_[i].first : std::string();
    if (before != now[i].first) {
      p_.records.persons().MoveLocationBit(before, now[i].first, person, now[i].second);
    }
  }
  remembered_ = now;
}

}  // namespace kscrib
