// ParseDate: turns the text typed into a date field into a StoredDate, or says that the text
// is not a standard date (the caller then keeps it verbatim as a text date).
//
// Accepted: an optional qualifier letter and a space ("B ", "? ", "C ", "L ", "R ", "A ",
// "- " for a range; "L" alone is today), then one to three fields split at spaces and
// , - . / : ("1946", "Jul 1946", "7/1946", "8 Jul 1946", "Jul 8 1946", "7/8/1946" = July 8),
// or the run-together form "8Jul1946". Month names are the three-letter abbreviations in any
// case. A range is "- 1850 1860" (at most 80 years).
#pragma once

#include <string>
#include <string_view>

#include "kscrib/dates/date_settings.h"
#include "kscrib/dates/stored_date.h"

namespace kscrib {

struct ParsedDate {
  bool standard = false;  // false: keep the text as a text date
  StoredDate date;        // meaningful only when standard
  // "This date is BEFORE the year ..." / "This date is AFTER ..." or empty. Only standard
  // dates get an alert; the date is stored in any case.
  std::string alert;
};

ParsedDate ParseDate(std::string_view text, const DateSettings& settings);

// The separator every typed separator becomes inside the parser: the double horizontal line
// of code page 437, which the keyboard cannot produce.
inline constexpr char kDateSeparator = '\xCD';

}  // namespace kscrib
