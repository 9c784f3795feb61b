/*
 * Turns stored dates into text. A standard date is decoded, its day, month and year are laid out
 * by the display format, and the qualifier is added around them by mode; a text date is read from
 * the store instead. FormatDate chooses between the two, and FormatDateColumn builds on its
 * compact form. Results are cut to fixed widths.
 */
#include "kscrib/dates/format_date.h"

namespace kscrib {
namespace {

// Upper case of the date text; it holds only month names, digits and punctuation, so the
// letters a-z are all there is to convert.
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return s;
}

bool IsParserSeparator(char c) {
  return c == ' ' || c == ',' || c == '-' || c == '.' || c == '/' || c == ':';
}

char NumericSeparator(const DateSettings& settings) {
  // A separator the parser would not split at cannot give an editable text.
  return IsParserSeparator(settings.numericSeparator)
             ? settings.numericSeparator
             : DefaultNumericSeparator(settings.displayFormat);
}

// Day, month and year by the display format (not for the year alone).
std::string DayMonthYear(const DateFields& f, const std::string& year, DateMode mode,
                         const DateSettings& settings) {
  int format = settings.displayFormat;
  // After this the default branch below is reached only by formats 8, 9 and 10.
  if (format < 0 || format >= kDateFormatCount) format = 0;
  std::string month(DateMonthName(f.month));
  std::string day = std::to_string(f.day);
  bool withDay = f.day != 0;
  std::string text;
  switch (format) {
    case 0:
    case 1:
      text = withDay ? day + " " + month + " " + year : month + " " + year;
      break;
    case 2:
    case 3:
      text = withDay ? month + " " + day + " " + year : month + " " + year;
      break;
    case 4:
    case 5: {
      // Compact drops the blank so that Sep 12,1946 takes 11 characters and a qualifier letter
      // still fits the 12 of a column.
      std::string comma = mode == DateMode::kCompact ? "," : ", ";
      text = withDay ? month + " " + day + comma + year : month + comma + year;
      break;
    }
    case 6:
    case 7:
      text = withDay ? day + month + year : month + year;
      break;
    default: {
      std::string sep(1, NumericSeparator(settings));
      std::string m = std::to_string(f.month);
      text = withDay ? m + sep + day + sep + year : m + sep + year;
      break;
    }
  }
  // Odd formats up to 7 are the upper-case twins; the qualifier word is added later and stays in
  // lower case.
  if (format <= 7 && format % 2 == 1) text = Upper(text);
  return text;
}

// FormatStandardDate handles ranges before it asks for a letter and, in compact mode, uncertain
// dates too, so '?' leads only in edit text.
char QualifierLetter(DateQualifier q) {
  switch (q) {
    case DateQualifier::kBefore: return 'b';
    case DateQualifier::kUncertain: return '?';
    case DateQualifier::kCirca: return 'c';
    case DateQualifier::kLiving: return 'L';
    case DateQualifier::kRange: return '-';
    case DateQualifier::kRoughly: return 'r';
    case DateQualifier::kAfter: return 'a';
    default: return ' ';
  }
}

// An uncertain date or a range gets no word here, as full mode marks them after the date.
const char* QualifierWord(DateQualifier q) {
  switch (q) {
    case DateQualifier::kBefore: return "before ";
    case DateQualifier::kCirca: return "circa ";
    case DateQualifier::kLiving: return "living ";
    case DateQualifier::kRoughly: return "roughly ";
    case DateQualifier::kAfter: return "after ";
    default: return "";
  }
}

std::string Cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

}  // namespace

char DefaultNumericSeparator(int displayFormat) {
  switch (displayFormat) {
    case 9: return '-';
    case 10: return ' ';
    default: return '/';
  }
}

// A step up from 1800 gives 1900, and the next returns to 1000.
int RaiseAlertYear(int alertYear) { return alertYear >= 1900 ? 1000 : alertYear + 100; }
int LowerAlertYear(int alertYear) { return alertYear <= 1000 ? 1900 : alertYear - 100; }

std::string FormatStandardDate(const StoredDate& date, DateMode mode,
                               const DateSettings& settings) {
  if (IsEmptyDate(date) || date.IsTextDate()) return {};
  DateFields f = DecodeDate(date);
  bool range = f.qualifier == DateQualifier::kRange;

  std::string year = std::to_string(f.year);
  // Before the calendar change of 1752 the year began on 25 March: in full mode 1 January
  // to 24 March (and the months January to March without a day) show both years.
  if (mode == DateMode::kFull && !range && f.year < 1753 && f.code >= 33 && f.code <= 123) {
    year = std::to_string(f.year - 1) + "/" + std::to_string(f.year % 10);
  }
  std::string text = f.yearOnly ? year : DayMonthYear(f, year, mode, settings);

  std::string secondYear = std::to_string(f.year + f.span);
  switch (mode) {
    case DateMode::kFull:
      if (f.qualifier == DateQualifier::kUncertain) {
        text += "(?)";
      } else if (range) {
        text += " to " + secondYear;
      } else {
        text = QualifierWord(f.qualifier) + text;
      }
      break;
    case DateMode::kCompact:
      if (f.qualifier == DateQualifier::kUncertain) {
        text += "?";
      } else if (range) {
        text += " to " + secondYear;
      } else if (f.qualifier != DateQualifier::kExact) {
        std::string lead(1, QualifierLetter(f.qualifier));
        // A 10-character date such as 8 Jul 1946 takes the letter and a blank to make 12; 12 Jul
        // 1946 has 11, so the letter joins on directly.
        text = lead + (text.size() <= 10 ? " " : "") + text;
      }
      break;
    case DateMode::kEdit:
      if (range) {
        text = "- " + std::to_string(f.year) + "-" + secondYear;
      } else if (f.qualifier != DateQualifier::kExact) {
        // Edit text keeps the blank whatever the length, unlike compact.
        text = std::string(1, QualifierLetter(f.qualifier)) + " " + text;
      }
      break;
  }
  return Cut(text, kMaxDateText);
}

std::string FormatDate(const StoredDate& date, DateMode mode, const DateSettings& settings,
                       TextDateStore& texts) {
  if (!date.IsTextDate()) return FormatStandardDate(date, mode, settings);
  std::string text = Cut(texts.ReadText(date.TextRecord()), kMaxDateText);
  if (mode == DateMode::kCompact && text.size() > kDateColumnWidth) {
    // 11 characters and the plus sign fill the column: "in the spring of 1850" becomes "in the
    // spri+".
    text = text.substr(0, kDateColumnWidth - 1) + "+";
  }
  return text;
}

std::string FormatDateColumn(const StoredDate& date, const DateSettings& settings,
                             TextDateStore& texts) {
  // The cut must come first: the subtraction below is unsigned and would wrap for a text over 12
  // characters.
  std::string text = Cut(FormatDate(date, DateMode::kCompact, settings, texts),
                         kDateColumnWidth);
  return std::string(kDateColumnWidth - text.size(), ' ') + text;
}

}  // namespace kscrib
