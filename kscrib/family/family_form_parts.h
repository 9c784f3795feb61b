// What the family forms (marriages, parent records, child order, tags) and the Find
// dialogue work with, and the small pieces they share: the rows they save, the linked
// person fields, the moves between fields and the pop-up setting message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kscrib/dates/date_settings.h"
#include "kscrib/dates/text_date_store.h"
#include "kscrib/entry/hot_keys.h"
#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/family/marriages.h"
#include "kscrib/family/parent_records.h"
#include "kscrib/persons/person_services.h"
#include "kscrib/persons/persons.h"
#include "kscrib/screen/keys.h"
#include "kscrib/screen/screen.h"
#include "kscrib/settings/settings.h"

namespace kscrib {

struct FamilyFormParts {
  Screen& screen;
  KeyReader& keys;
  LineEditor& editor;
  Prompts& prompts;
  HotKeys& hotKeys;
  TextLines& lines;        // the pool fields and texts
  FamilyLines& released;   // gives up the lines a dropped record made
  Persons& persons;
  Marriages& marriages;
  ParentRecords& parents;
  Settings& settings;
  const DateSettings& dateSettings;
  TextDateStore& textDates;
};

// Screen rows saved on opening a form and put back on closing.
class SavedRows {
 public:
  SavedRows(Screen& screen, int top, int bottom);
  ~SavedRows();
  SavedRows(const SavedRows&) = delete;
  SavedRows& operator=(const SavedRows&) = delete;

 private:
  Screen& screen_;
  int top_;
  std::vector<uint8_t> cells_;
};

// The field keys of the family forms: Enter, Up, Down (and Tab), PgUp, PgDn, F10.
KeySet FormFieldExits();

// The next field after a field of 1..last ended with key: Enter, Down and Tab go on (from
// the last to the first; Enter on the last ends), Up goes back (from the first to the
// last), PgDn goes to the last, PgUp to the first, F10 ends. 0 ends the form.
int NextFormField(int field, int last, uint8_t key);

// A person number field (at most 3 digits) and the person shown after it: the number, then
// the name up to column 79, with the error beep for a number that is not a person.
void ShowLinkedPerson(const FamilyFormParts& p, int number, int col, int row);
void EditLinkedPerson(const FamilyFormParts& p, int16_t& number, int& ditto, int col, int row,
                      uint8_t& key);

// The pop-up setting of a form: lead + onText or offText + tail at col of row 12 (centred
// when col is 0) until a key other than toggleKey; each toggleKey flips the setting and the
// message is shown anew. Row 12 is put back.
void PopupSettingMessage(const FamilyFormParts& p, AutoForm form, const std::string& lead,
                         const std::string& onText, const std::string& offText,
                         const std::string& tail, uint8_t toggleKey, int col);
bool PopupSetting(const Settings& settings, AutoForm form);

// A key read at a form's prompt. Extended keys come translated with the cursor keys (Up 5,
// Down 24, PgUp 11, PgDn 10, F10 26), Tab as Down; a key that moves the person form is
// marked so, and an extended code never reads as a letter.
struct FormCommand {
  uint8_t key = code::kNoOp;
  bool extended = false;
  bool Letter(char c) const { return !extended && key == static_cast<uint8_t>(c); }
  bool Is(uint8_t code) const { return key == code; }
};
FormCommand ReadFormCommand(const FamilyFormParts& p, const std::string& prompt, int col,
                            int row);

// "Delete this record (Y/N)" at col, row until Y or N; true for Y.
bool AskDeleteRecord(const FamilyFormParts& p, int col, int row);

}  // namespace kscrib
