/*
 * Packs dates into the 24-bit stored value, takes them apart again and checks calendar validity.
 * The encoders do no checking of their own, so values must pass IsValidDate, or the range checks
 * in ParseDate, before they are packed. DecodeDate is more lenient and turns an impossible
 * day-month code into a year-only date. These functions keep no state.
 */
#include "kscrib/dates/stored_date.h"

namespace kscrib {

bool IsEmptyDate(const StoredDate& date) {
  return date.bytes[0] == 0 && date.bytes[1] == 0 && date.bytes[2] == 0;
}

bool SameDate(const StoredDate& a, const StoredDate& b) { return a.bytes == b.bytes; }

// 0 can stand for "no record" because record numbers start at 1.
uint16_t TextRecordOf(const StoredDate& date) {
  return date.IsTextDate() ? date.TextRecord() : 0;
}

DateFields DecodeDate(const StoredDate& date) {
  uint32_t v = date.Value();
  DateFields f;
  // The qualifier comes first because it decides whether the bits above it hold a span or a
  // day-month code.
  f.qualifier = DateQualifier(v & 7);
  f.year = int((v >> 12) & 0x7FF);
  if (f.qualifier == DateQualifier::kRange) {
    f.span = int((v >> 3) & 0xFF);
    f.code = f.span;
    f.yearOnly = true;
    return f;
  }
  f.code = int((v >> 3) & 0x1FF);
  if (f.code == kYearOnlyCode || f.code == kAfterYearOnlyCode) {
    f.yearOnly = true;
    return f;
  }
  // Code 263, "after July", gives month 7 and remainder 32, which the mask turns into day 0. Real
  // days stay below 32 and pass through unchanged.
  f.month = f.code / 33;
  f.day = (f.code % 33) & ~32;  // the day 32 of an after-month code reads as no day
  // Codes no entry produces (below January, or a month beyond December) read as the year
  // alone rather than as a month that does not exist.
  f.yearOnly = f.month < 1 || f.month > 12;
  if (f.yearOnly) f.month = f.day = 0;
  return f;
}

// The after codes fill gaps in the numbering: 31 July is 262, "after July" 263 and August 264.
// "After December" is 428, just below the year-only 429.
StoredDate EncodeDate(int year, int month, int day, DateQualifier qualifier) {
  int code;
  if (qualifier == DateQualifier::kAfter && day == 0) {
    code = month == 0 ? kAfterYearOnlyCode : month * 33 + 32;
  } else {
    code = month == 0 ? kYearOnlyCode : month * 33 + day;
  }
  // The largest code, 429, fits the nine bits below the year, so the parts cannot carry into each
  // other.
  return StoredDate::FromValue(uint32_t(year) * 4096 + uint32_t(code) * 8 +
                               uint32_t(qualifier));
}

// For 1850 to 1860 the low bits are 10 * 8 + 5 = 0x55.
StoredDate EncodeRange(int year1, int span) {
  return StoredDate::FromValue(uint32_t(year1) * 4096 + uint32_t(span) * 8 +
                               uint32_t(DateQualifier::kRange));
}

std::string_view DateMonthName(int month) {
  static constexpr std::string_view kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? kNames[month - 1] : "???";
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// ParseDate passes -1 for a part it could not read; a negative day falls through every test here
// and ends as false.
bool IsValidDate(int year, int month, int day) {
  if (year < kMinDateYear || year > kMaxDateYear) return false;
  if (day == 0 && month == 0) return true;
  if (month < 1 || month > 12) return false;
  if (day >= 0 && day <= 28) return true;
  if ((day == 29 || day == 30) && month != 2) return true;
  if (day == 31) {
    return month == 1 || month == 3 || month == 5 || month == 7 || month == 8 ||
           month == 10 || month == 12;
  }
  return day == 29 && month == 2 && IsLeapYear(year);
}

}  // namespace kscrib
