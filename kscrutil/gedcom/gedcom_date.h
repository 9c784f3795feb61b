// GEDCOM dates and the stored date form, both ways.
//
//   GEDCOM                      stored
//   8 JUL 1946, JUL 1946, 1946  exact date, month and year, year only
//   ABT d                       circa d
//   EST d                       roughly d
//   BEF d / AFT d               before d / after d
//   BET y1 AND y2               the range y1 to y2 (years only, 1 to 80 years apart)
//   INT d (?)                   d(?), uncertain
//   INT d (living)              living d
//   10 FEB 1699/00              10 Feb 1700 (the new-style year; the stored form shows the
//                               dual year itself for 1 Jan to 24 Mar before 1753, and
//                               export writes it)
//   Abt. d, c. d, ca. d, circa d  circa d;  1946-07-08: 8 Jul 1946
//   (phrase)                    text date holding the phrase
//   anything else               text date holding the value as it stands: CAL, FROM ... TO,
//                               BET with months or days, INT with another phrase, a dual
//                               year the stored form would not show, years beyond 1..2047,
//                               B.C., calendars other than the Gregorian, values outside
//                               the grammar
//
// A text date holds 23 characters. A longer GEDCOM date is stored as the nearest stored date
// that holds it (the Gregorian years it lies in, as one year or a range of whole years; the
// caller is told it was widened); a longer text that is no such date is cut at a word
// boundary, never so that the cut text reads as another date, and the caller is told, so
// that it can keep the whole text elsewhere. Julian, French Republican and Hebrew dates
// (@#DJULIAN@, @#DFRENCH R@, @#DHEBREW@) are GEDCOM dates. Keywords and months are read in
// any case. Export writes the table from right to left; a text date goes out as it stands
// when it is a GEDCOM date the stored form cannot hold (so it reads back as the same text
// date), and as a phrase "(text)" otherwise.
#pragma once

#include <string>
#include <string_view>

#include "kscrib/dates/stored_date.h"

namespace kscrutil {

// The text date of a death known without a date or place ("1 DEAT Y"); export writes it
// back as DEAT Y.
inline constexpr std::string_view kDeceasedText = "deceased";

enum class GedcomDateKind { kEmpty, kStandard, kText };

struct GedcomDateImport {
  GedcomDateKind kind = GedcomDateKind::kEmpty;
  kscrib::StoredDate date;  // kStandard
  std::string text;         // kText: at most 23 characters
  bool grammatical = false; // kText: the value is a GEDCOM date, not a phrase or other text
  bool cut = false;         // kText: the text was longer than 23 characters
  bool widened = false;     // kStandard: the nearest stored date that holds the value
  std::string whole;        // when cut or widened: the whole value
};

// value: the DATE value in code page 437 (GEDCOM dates are ASCII).
GedcomDateImport ImportGedcomDate(std::string_view value);

// The DATE value of a stored date; textDate is the text of a text date (ignored otherwise).
// Empty for the empty date.
std::string ExportGedcomDate(const kscrib::StoredDate& date, std::string_view textDate);

}  // namespace kscrutil
