// Date fields on the entry screens: editing a date through the line editor, its ownership of
// a text-date record, the messages in rows 2-4, and the redisplay in full mode.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kscrib/dates/date_settings.h"
#include "kscrib/dates/format_date.h"
#include "kscrib/dates/stored_date.h"
#include "kscrib/dates/text_date_store.h"
#include "kscrib/screen/keys.h"
#include "kscrib/screen/screen.h"

namespace kscrib {

inline constexpr int kDateFieldWidth = 23;

inline constexpr const char* kNonStandardDateMessage =
    "This date has been stored in a non-standard format.";

// The line editor as a date field calls it: edits text in place at column, row with at most
// maxLength characters until a key of the terminating set, which is left in key.
using DateLineEditor = std::function<void(std::string& text, int maxLength, int col, int row,
                                          const KeySet& terminating, Key& key)>;

class DateFieldEditor {
 public:
  DateFieldEditor(Screen& screen, TextDateStore& texts, const DateSettings& settings,
                  DateLineEditor lineEditor)
      : screen_(screen), texts_(texts), settings_(settings), edit_(std::move(lineEditor)) {}

  // The text a field's buffer starts from: the edit form, or a text date's stored text.
  std::string EditText(const StoredDate& date);

  // The date in full mode padded to 23 characters at the field's place, in the field colour.
  void FormatDateField(const StoredDate& date, int col, int row);

  // Edits the field. text holds the field's text on entry (EditText of the date); date and
  // textRecord are the field's date and the COUNTY.DAT record its text date owns (0 if
  // none). An unchanged text changes nothing; an emptied one empties the date and deletes
  // the record; a standard date deletes the record; any other text is kept verbatim in the
  // field's record (rewritten in place, or added when it has none). The field is redisplayed.
  // "L" alone takes today's date from the machine's clock.
  void EditDateField(std::string& text, StoredDate& date, uint16_t& textRecord, int col,
                     int row, Key& key, const KeySet& terminating);

 private:
  void ShowMessage(const std::string& text, bool centred);

  Screen& screen_;
  TextDateStore& texts_;
  const DateSettings& settings_;
  DateLineEditor edit_;
};

}  // namespace kscrib
