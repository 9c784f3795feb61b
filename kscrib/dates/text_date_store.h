// Where the text of a text date lives: one record per text date, owned by exactly one date
// field. In the database this is COUNTY.DAT (CountyTextDates); tests may use a map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kscrib/dates/stored_date.h"

namespace kscrib {

inline constexpr size_t kMaxTextDateLength = 23;

class TextDateStore {
 public:
  virtual ~TextDateStore() = default;

  // True when record is a record of the file (0 < record < record count).
  virtual bool ValidRecord(uint16_t record) = 0;
  // The text of a record; an empty text when the record number is not valid.
  virtual std::string ReadText(uint16_t record) = 0;
  // Overwrites a valid record with text (cut to 23 characters).
  virtual void RewriteText(uint16_t record, std::string_view text) = 0;
  // Adds a record holding text (cut to 23 characters) and returns its number.
  virtual uint16_t AddText(std::string_view text) = 0;
  // Deletes a valid record.
  virtual void DeleteText(uint16_t record) = 0;
};

// Gives up the text-date record of a date whose record is being deleted: the record goes
// when the date is a text date with a valid record number.
void ReleaseTextDate(const StoredDate& date, TextDateStore& texts);

}  // namespace kscrib
