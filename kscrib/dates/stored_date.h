// Folder kscrib/dates/: the date model (library kscrib_date_model: StoredDate, parsing,
// formats, COUNTY.DAT's text dates) below the date fields of the forms (library
// kscrib_dates).
//
// StoredDate: every date of the database as three bytes, read as one 24-bit value
// V = byte0 + 256 * byte1 + 65536 * byte2 (low byte first).
//
//   all three bytes 0          empty date
//   byte 2 == 0x80 exactly     text date: bytes 0-1 are a COUNTY.DAT record number (low byte
//                              first) whose record holds the text as typed
//   otherwise                  standard date:
//
//   bits of V   width  meaning
//   0-2         3      qualifier 0..7 (DateQualifier)
//   3-11        9      day-month code: month * 33 + day; month * 33 for month and year only;
//                      32 for the year only; with the qualifier after and no day,
//                      month * 33 + 32, or 429 (= 13 * 33) for the year only.
//                      For a range, bits 3-10 hold the span (second year - first year) and
//                      bit 11 is 0.
//   12-22       11     year 1..2047, as entered (46 is the year 46)
//   23          1      0
//
// Read as numbers, standard dates order by year, then month and day, then qualifier; a
// year-only date sorts before January of its year and the after codes after every day of
// their month or year.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kscrib {

enum class DateQualifier : uint8_t {
  kBefore = 0,
  kUncertain = 1,
  kCirca = 2,
  kExact = 3,
  kLiving = 4,
  kRange = 5,
  kRoughly = 6,
  kAfter = 7,
};

inline constexpr int kMinDateYear = 1;
inline constexpr int kMaxDateYear = 2047;
inline constexpr int kMaxRangeSpan = 80;
inline constexpr int kYearOnlyCode = 32;
inline constexpr int kAfterYearOnlyCode = 429;
inline constexpr uint8_t kTextDateMark = 0x80;

struct StoredDate {
  std::array<uint8_t, 3> bytes{};

  uint32_t Value() const { return bytes[0] | (bytes[1] << 8) | (uint32_t{bytes[2]} << 16); }
  static StoredDate FromValue(uint32_t v) {
    return StoredDate{{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)}};
  }

  bool IsTextDate() const { return bytes[2] == kTextDateMark; }
  uint16_t TextRecord() const { return uint16_t(bytes[0] | (bytes[1] << 8)); }
  static StoredDate TextDate(uint16_t record) {
    return StoredDate{{uint8_t(record), uint8_t(record >> 8), kTextDateMark}};
  }

  // The three bytes as they lie in a record, and back.
  void Encode(uint8_t* out) const { out[0] = bytes[0], out[1] = bytes[1], out[2] = bytes[2]; }
  static StoredDate Decode(const uint8_t* in) { return StoredDate{{in[0], in[1], in[2]}}; }

  bool operator==(const StoredDate&) const = default;
};

bool IsEmptyDate(const StoredDate& date);
bool SameDate(const StoredDate& a, const StoredDate& b);

// The COUNTY.DAT record a date field owns: the record number of a text date, else 0.
uint16_t TextRecordOf(const StoredDate& date);

// A standard date taken apart. month and day are 0 when not known; for a range, year is the
// first year and span the distance to the second.
struct DateFields {
  int year = 0;
  int month = 0;
  int day = 0;
  DateQualifier qualifier = DateQualifier::kExact;
  int span = 0;         // ranges only
  bool yearOnly = true;
  int code = 0;         // the day-month code as stored (ranges: the span)
};

DateFields DecodeDate(const StoredDate& date);

// Builds a standard date from values the caller has checked (year 1..2047, a real day of the
// month or day 0, month 0..12).
StoredDate EncodeDate(int year, int month, int day, DateQualifier qualifier);
// A range from year1 to year1 + span (span 1..80).
StoredDate EncodeRange(int year1, int span);

// "Jan" .. "Dec" for 1..12; "???" for anything else.
std::string_view DateMonthName(int month);

bool IsLeapYear(int year);
// True when day/month/year names a date the stored form can hold: year 1..2047 with day 0
// and month 0, or month 1..12 and day 0 or a day of that month.
bool IsValidDate(int year, int month, int day);

}  // namespace kscrib
