#include "kscrib/dates/parse_date.h"

#include <array>

namespace kscrib {
namespace {

constexpr int kNoValue = -1;
// Values of more digits than any date part are read as this, which no check accepts.
constexpr int kTooLarge = 99999;

bool IsTypedSeparator(char c) {
  return c == ' ' || c == ',' || c == '-' || c == '.' || c == '/' || c == ':';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The field as a decimal integer when the whole field is digits, else -1.
int IntegerValue(std::string_view field) {
  if (field.empty()) return kNoValue;
  int value = 0;
  for (char c : field) {
    if (!IsDigit(c)) return kNoValue;
    if (value < kTooLarge) value = value * 10 + (c - '0');
  }
  return value < kTooLarge ? value : kTooLarge;
}

// 1..12 when the field is a three-letter month name in any case, else -1.
int MonthNameValue(std::string_view field) {
  if (field.size() != 3) return kNoValue;
  for (int m = 1; m <= 12; ++m) {
    std::string_view name = DateMonthName(m);
    bool same = true;
    for (int i = 0; i < 3; ++i) same = same && AsciiUpper(field[i]) == AsciiUpper(name[i]);
    if (same) return m;
  }
  return kNoValue;
}

struct Fields {
  std::array<std::string_view, 3> field;
  size_t count = 0;
  bool extra = false;  // text remains after the third field
};

// Splits the working text into at most three fields and notes whether more text follows.
Fields TakeFields(std::string_view work) {
  Fields fields;
  size_t i = 0;
  auto skipSeparators = [&] {
    while (i < work.size() && work[i] == kDateSeparator) ++i;
  };
  for (;;) {
    skipSeparators();
    if (i >= work.size()) break;
    if (fields.count == 3) {
      fields.extra = true;
      break;
    }
    size_t start = i;
    while (i < work.size() && work[i] != kDateSeparator) ++i;
    fields.field[fields.count++] = work.substr(start, i - start);
  }
  return fields;
}

DateQualifier QualifierOfLetter(char letter) {
  switch (letter) {
    case 'B': return DateQualifier::kBefore;
    case '?': return DateQualifier::kUncertain;
    case 'C': return DateQualifier::kCirca;
    case 'L': return DateQualifier::kLiving;
    case '-': return DateQualifier::kRange;
    case 'R': return DateQualifier::kRoughly;
    case 'A': return DateQualifier::kAfter;
    default: return DateQualifier::kExact;
  }
}

std::string AlertFor(int year, const DateSettings& settings) {
  if (year < settings.alertYear) {
    return "This date is BEFORE the year " + std::to_string(settings.alertYear) + ".";
  }
  if (year > settings.clockYear) {
    return "This date is AFTER " + std::to_string(settings.clockYear) +
           ", the year set on your computer clock.";
  }
  return {};
}

}  // namespace

ParsedDate ParseDate(std::string_view text, const DateSettings& settings) {
  ParsedDate result;
  std::string work(text);

  // The qualifier: a letter followed by a space ("L" may also stand alone).
  char letter = 0;
  if (!work.empty()) {
    work[0] = AsciiUpper(work[0]);
    char first = work[0];
    bool spaced = work.size() >= 2 && work[1] == ' ';
    bool qualifies = (first == '-' || first == '?' || first == 'A' || first == 'B' ||
                      first == 'C' || first == 'R') && spaced;
    if (first == 'L' && (spaced || work.size() == 1)) qualifies = true;
    if (qualifies) {
      letter = first;
      work.erase(0, std::min<size_t>(2, work.size()));
    }
  }
  DateQualifier qualifier = QualifierOfLetter(letter);

  for (char& c : work) {
    if (IsTypedSeparator(c)) c = kDateSeparator;
  }

  // Run-together form ("8Jul1946"): positions count from 1. The scan passes digits and
  // separators while the position is below length - 5; where it stops on anything else, a
  // separator goes in, and another one four positions on, so a month word of three letters
  // becomes a field of its own.
  {
    int length = int(work.size());
    int pos = 1;
    while (pos < length - 5 && (IsDigit(work[pos - 1]) || work[pos - 1] == kDateSeparator)) {
      ++pos;
    }
    if (pos < length - 5) {
      work.insert(size_t(pos - 1), 1, kDateSeparator);
      work.insert(size_t(pos + 3), 1, kDateSeparator);
    }
  }

  Fields taken = TakeFields(work);
  const auto& fields = taken.field;
  size_t count = taken.count;
  if (taken.extra) return result;
  if (!((count >= 1 && count <= 3) || (count == 0 && qualifier == DateQualifier::kLiving))) {
    return result;
  }

  if (qualifier == DateQualifier::kRange) {
    // A range takes exactly two years; a third field would be dropped unseen, so such a
    // text stays a text date.
    if (count != 2) return result;
    int year1 = IntegerValue(fields[0]);
    int year2 = IntegerValue(fields[1]);
    if (year1 < kMinDateYear || year1 > kMaxDateYear || year2 < kMinDateYear ||
        year2 > kMaxDateYear || year1 >= year2 || year2 - year1 > kMaxRangeSpan) {
      return result;
    }
    result.standard = true;
    result.date = EncodeRange(year1, year2 - year1);
    result.alert = AlertFor(year1, settings);
    return result;
  }

  int year = kNoValue, month = 0, day = 0;
  switch (count) {
    case 0:
      year = settings.today.year;
      month = settings.today.month;
      day = settings.today.day;
      break;
    case 1:
      year = IntegerValue(fields[0]);
      break;
    case 2:
      month = IntegerValue(fields[0]);
      if (month == kNoValue) month = MonthNameValue(fields[0]);
      year = IntegerValue(fields[1]);
      break;
    default:
      if (IntegerValue(fields[0]) == kNoValue) {
        month = MonthNameValue(fields[0]);  // "Jul 8 1946"
        day = IntegerValue(fields[1]);
      } else if (IntegerValue(fields[1]) == kNoValue) {
        day = IntegerValue(fields[0]);  // "8 Jul 1946"
        month = MonthNameValue(fields[1]);
      } else {
        month = IntegerValue(fields[0]);  // "7/8/1946": month first
        day = IntegerValue(fields[1]);
      }
      year = IntegerValue(fields[2]);
      break;
  }

  if (!IsValidDate(year, month, day)) return result;
  result.standard = true;
  result.date = EncodeDate(year, month, day, qualifier);
  result.alert = AlertFor(year, settings);
  return result;
}

}  // namespace kscrib
