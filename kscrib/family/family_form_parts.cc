/*
 * Supplies the pieces that the family forms build on: rows saved and restored, moves between
 * fields, linked person fields and single-key prompts. A form edits a field, gets the ending key
 * back and passes it to NextFormField, where 0 means the form is done. EditLinkedPerson ends by
 * calling ShowLinkedPerson, so the name beside a number follows the value just stored. The pop-up
 * setting is read from and written to the shared Settings, with no copy kept here.
 */
#include "kscrib/family/family_form_parts.h"

#include <algorithm>

#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

// A row is 80 cells of two bytes, so rows 11 to 13 take 480 bytes and 240 cells. The calls count
// cells, hence the division by 2.
SavedRows::SavedRows(Screen& screen, int top, int bottom)
    : screen_(screen), top_(top), cells_(static_cast<size_t>((bottom - top + 1) * 160)) {
  screen_.ReadCells(Screen::Offset(1, top_), cells_.data(), static_cast<int>(cells_.size() / 2));
}

// Restoring happens at the end of the scope, so the screen must outlive this object and anything
// drawn on these rows before then is lost.
SavedRows::~SavedRows() {
  screen_.PutCells(cells_.data(), Screen::Offset(1, top_), static_cast<int>(cells_.size() / 2));
}

KeySet FormFieldExits() {
  return MakeKeySet({code::kEnter, code::kUp, code::kDown, code::kPgUp, code::kPgDn, code::kF10});
}

int NextFormField(int field, int last, uint8_t key) {
  switch (key) {
    case code::kEnter:
      return field >= last ? 0 : field + 1;
    case code::kDown:
    case code::kTab:
      return field >= last ? 1 : field + 1;
    case code::kUp:
      return field <= 1 ? last : field - 1;
    case code::kPgDn:
      return last;
    case code::kPgUp:
      return 1;
    case code::kF10:
      return 0;
    // Any other key moves on like Down, so an unexpected exit key cannot end the form.
    default:
      return field >= last ? 1 : field + 1;
  }
}

void ShowLinkedPerson(const FamilyFormParts& p, int number, int col, int row) {
  const uint8_t attr = p.screen.Colour(colour::kField);
  const int width = std::min(p.persons.NumberWidth(), 3);
  // Blanking first removes a longer old name and leaves the field empty for number 0.
  p.screen.WriteText(Blanks(80 - col), col, row, attr);
  if (number == 0) return;
  std::string digits = NumberToText(number);
  digits.resize(static_cast<size_t>(width), ' ');
  p.screen.WriteText(digits, col, row, attr);
  if (!p.persons.IsPerson(number)) p.screen.sound().ErrorBeep();
  // With col 14 and width 3 the number fills columns 14 to 16, the name starts at 18 and may take
  // 62 columns, up to 79.
  const int nameCol = col + width + 1;
  const int nameWidth = std::max(1, 80 - nameCol);
  std::string name = DisplayName(p.persons.NameOf(number), nameWidth,
                                 p.screen.names().capitalsOnScreen, p.screen.names().surnameFirst);
  p.screen.WriteText(name.substr(0, static_cast<size_t>(nameWidth)), nameCol, row, attr);
}

void EditLinkedPerson(const FamilyFormParts& p, int16_t& number, int& ditto, int col, int row,
                      uint8_t& key) {
  int value = number;
  p.screen.WriteText(Blanks(80 - col), col, row, p.screen.Colour(colour::kField));
  p.editor.EditNumber(value, ditto, std::min(p.persons.NumberWidth(), 3), col, row,
                      FormFieldExits(), key);
  // Out-of-range numbers become 0, no person, before the narrowing to 16 bits. A number in range
  // that is not a person is kept; ShowLinkedPerson only beeps for it.
  if (value < 0 || value > kMaxPersons) value = 0;
  number = static_cast<int16_t>(value);
  ShowLinkedPerson(p, value, col, row);
}

bool PopupSetting(const Settings& settings, AutoForm form) {
  const Options& o = settings.options();
  switch (form) {
    case AutoForm::kBurial: return o.burialFormAuto;
    case AutoForm::kChristening: return o.christeningFormAuto;
    case AutoForm::kMarriage: return o.marriageFormAuto;
    case AutoForm::kChildOrder: return o.childOrderFormAuto;
  }
  return false;
}

void PopupSettingMessage(const FamilyFormParts& p, AutoForm form, const std::string& lead,
                         const std::string& onText, const std::string& offText,
                         const std::string& tail, uint8_t toggleKey, int col) {
  SavedRows row12(p.screen, 12, 12);
  const uint8_t attr = p.screen.Colour(colour::kNotice);
  for (;;) {
    // The setting is read anew on each pass, so the text shows the value the last toggle stored.
    const std::string text = lead + (PopupSetting(p.settings, form) ? onText : offText) + tail;
    if (col == 0) {
      p.screen.WriteCentred(text, 12, attr);
    } else {
      p.screen.WriteText(text, col, 12, attr);
    }
    uint8_t key = p.keys.ReadCommandCode();
    // An extended key arrives in two parts, and the second replaces the marker before the
    // comparison. The key that ends the loop is dropped, not handed to the caller.
    if (key == code::kExtended) p.keys.ReadExtended(key);
    if (key != toggleKey) break;
    p.settings.SetAutoForm(form, !PopupSetting(p.settings, form));
  }
}

FormCommand ReadFormCommand(const FamilyFormParts& p, const std::string& prompt, int col,
                            int row) {
  KeySet all;
  all.set();
  FormCommand c;
  p.prompts.Prompt(prompt, col, row, all, c.key);
  if (c.key == code::kExtended) {
    c.extended = true;
    p.keys.ReadExtendedCursor(c.key);
  }
  // This comes after the extended read, so a Tab from either path turns into Down.
  if (c.key == code::kTab) c.key = code::kDown;
  return c;
}

bool AskDeleteRecord(const FamilyFormParts& p, int col, int row) {
  uint8_t key = 0;
  p.prompts.Prompt("Delete this record (Y/N)", col, row, MakeKeySet({'Y', 'N'}), key);
  return key == 'Y';
}

}  // namespace kscrib
