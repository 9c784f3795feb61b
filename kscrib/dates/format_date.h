// Writing dates back as text, in three modes:
//   full     for forms and reports: "before 8 Jul 1946", "1850(?)", "1850 to 1860", and the
//            dual year before 1753 ("10 Feb 1699/0");
//   compact  for lists and columns: "b 8 Jul 1946", "1850?", long text dates cut with "+";
//   edit     what the field editor starts from and the parser reads back: "B 8 Jul 1946"
//            style with lower-case letters, ranges as "- 1850-1860".
#pragma once

#include <string>

#include "kscrib/dates/date_settings.h"
#include "kscrib/dates/stored_date.h"
#include "kscrib/dates/text_date_store.h"

namespace kscrib {

enum class DateMode { kFull, kCompact, kEdit };

inline constexpr size_t kMaxDateText = 23;
inline constexpr size_t kDateColumnWidth = 12;

// A standard date as text (empty for the empty date; a text date's record is not read, so
// it also gives the empty text).
std::string FormatStandardDate(const StoredDate& date, DateMode mode,
                               const DateSettings& settings);

// Any date as text, at most 23 characters; text dates are read from the store.
std::string FormatDate(const StoredDate& date, DateMode mode, const DateSettings& settings,
                       TextDateStore& texts);

// The compact form cut to 12 characters and right-aligned in 12, for lists and charts.
std::string FormatDateColumn(const StoredDate& date, const DateSettings& settings,
                             TextDateStore& texts);

}  // namespace kscrib
