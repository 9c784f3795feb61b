/*
 * Shows a stored date as text and turns edited text back into a date. EditDateField hands the text
 * to the line editor and, if it changed, clears the date, keeps the text in a record or stores a
 * parsed date, then redraws the field in every case. Date and text record change together, so that
 * no record is left without its date.
 */
#include "kscrib/dates/date_field.h"

#include "kscrib/dates/parse_date.h"

namespace kscrib {

std::string DateFieldEditor::EditText(const StoredDate& date) {
  return FormatDate(date, DateMode::kEdit, settings_, texts_);
}

void DateFieldEditor::FormatDateField(const StoredDate& date, int col, int row) {
  std::string text = FormatDate(date, DateMode::kFull, settings_, texts_);
  // Pads a short text, which wipes the remains of a longer one, and cuts whatever exceeds 23
  // characters.
  text.resize(kDateFieldWidth, ' ');
  screen_.WriteText(text, col, row, screen_.Colour(colour::kField));
}

void DateFieldEditor::ShowMessage(const std::string& text, bool centred) {
  // The message rows are saved once and put back by the line editor at the next key.
  screen_.popups().ShowAlertArea();
  uint8_t attr = screen_.Colour(colour::kMessageBox);
  if (centred) {
    screen_.WriteCentred(text, 3, attr);
  } else {
    screen_.WriteText(text, 15, 3, attr);
  }
}

void DateFieldEditor::EditDateField(std::string& text, StoredDate& date, uint16_t& textRecord,
                                    int col, int row, Key& key,
                                    const KeySet& terminating) {
  const std::string before = text;
  edit_(text, kDateFieldWidth, col, row, terminating, key);
  if (text.size() > kMaxTextDateLength) text.resize(kMaxTextDateLength);

  if (text != before) {
    if (text.empty()) {
      if (texts_.ValidRecord(textRecord)) texts_.DeleteText(textRecord);
      textRecord = 0;
      date = StoredDate{};
    } else {
      // A copy, because the settings are shared and const; only today is refreshed.
      DateSettings now = settings_;
      platform::DateTime clock = screen_.machine().clock.Now();
      now.today = {clock.year, clock.month, clock.day};
      ParsedDate parsed = ParseDate(text, now);
      if (!parsed.standard) {
        if (texts_.ValidRecord(textRecord)) {
          texts_.RewriteText(textRecord, text);
        } else {
          textRecord = texts_.AddText(text);
        }
        date = StoredDate::TextDate(textRecord);
        ShowMessage(kNonStandardDateMessage, false);
        screen_.sound().ErrorBeep();
      } else {
        // Must come before the number is cleared, or the record would stay in the file with no
        // owner.
        if (texts_.ValidRecord(textRecord)) texts_.DeleteText(textRecord);
        textRecord = 0;
        date = parsed.date;
        if (!parsed.alert.empty()) ShowMessage(parsed.alert, true);
      }
    }
    textRecord = TextRecordOf(date);
  }
  FormatDateField(date, col, row);
}

}  // namespace kscrib
