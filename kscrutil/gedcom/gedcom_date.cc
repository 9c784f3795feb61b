#include "kscrutil/gedcom/gedcom_date.h"

#include <cctype>
#include <optional>
#include <vector>

#include "kscrib/dates/format_date.h"
#include "kscrutil/gedcom/ascii_text.h"

namespace kscrutil {

using kscrib::DateQualifier;
using kscrib::StoredDate;

namespace {

// The order matters: index plus 1 is the month number, in both reading and writing.
constexpr std::string_view kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> words;
  size_t p = 0;
  while (p < s.size()) {
    size_t b = s.find_first_not_of(" \t", p);
    if (b == std::string_view::npos) break;
    size_t e = s.find_first_of(" \t", b);
    if (e == std::string_view::npos) e = s.size();
    std::string word = AsciiUpper(s.substr(b, e - b));
    // A calendar escape holds a space ("@#DFRENCH R@"): its words are one.
    if (word.size() > 2 && word.compare(0, 2, "@#") == 0 && word.back() != '@') {
      size_t close = s.find('@', e);
      if (close != std::string_view::npos) {
        word += AsciiUpper(s.substr(e, close + 1 - e));
        e = close + 1;
      }
    }
    words.push_back(word);
    p = e;
  }
  return words;
}

// A decimal number of 1 to 4 digits, or -1.
int Number(std::string_view s) {
  // The limit of four digits also keeps n from overflowing. Zero is a valid result, so callers
  // test for a negative one.
  if (s.empty() || s.size() > 4) return -1;
  int n = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The calendars of the date escapes; only Gregorian dates are held as standard dates.
enum class Calendar { kGregorian, kJulian, kFrench, kHebrew, kOther };

constexpr std::string_view kFrenchMonths[] = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV",
                                              "VENT", "GERM", "FLOR", "PRAI", "MESS",
                                              "THER", "FRUC", "COMP"};
constexpr std::string_view kHebrewMonths[] = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                              "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};

int MonthNumber(std::string_view s, Calendar calendar = Calendar::kGregorian) {
  auto find = [&](const auto& names) {
    for (size_t m = 0; m < std::size(names); ++m)
      if (s == names[m]) return static_cast<int>(m) + 1;
    return 0;
  };
  if (calendar == Calendar::kFrench) return find(kFrenchMonths);
  if (calendar == Calendar::kHebrew) return find(kHebrewMonths);
  return find(kMonths);
}

// One GEDCOM date: [@#Dcalendar@] [[day] month] year[/yy] [B.C.].
struct GDate {
  int day = 0, month = 0, year = 0;
  bool dual = false;
  bool bc = false;
  Calendar calendar = Calendar::kGregorian;
  bool holdable = true;  // Gregorian, A.D., within the stored years, a real day
};

// The Gregorian years a date lies in, first and last; nothing for a date before year 1.
std::optional<std::pair<int, int>> GregorianYears(const GDate& d) {
  if (d.bc || d.year < 1) return std::nullopt;
  switch (d.calendar) {
    case Calendar::kGregorian:
      return std::pair{d.year, d.year};
    case Calendar::kJulian:
      // Julian dates run at most 13 days behind: only the end of December can be in the
      // next Gregorian year.
      if (d.month >= 1 && d.month <= 11) return std::pair{d.year, d.year};
      if (d.month == 12 && d.day >= 1 && d.day <= 18) return std::pair{d.year, d.year};
      return std::pair{d.year, d.year + 1};
    case Calendar::kFrench:
      // Year n began in September 1791 + n; Nivose straddles the new year.
      if (d.month >= 1 && d.month <= 3) return std::pair{d.year + 1791, d.year + 1791};
      if (d.month >= 5) return std::pair{d.year + 1792, d.year + 1792};
      return std::pair{d.year + 1791, d.year + 1792};
    case Calendar::kHebrew:
      // Year n began in September or October of 3761 B.C. + n; Kislev and Tevet may reach
      // into January.
      if (d.year <= 3761) return std::nullopt;
      if (d.month == 1 || d.month == 2) return std::pair{d.year - 3761, d.year - 3761};
      if (d.month >= 5) return std::pair{d.year - 3760, d.year - 3760};
      return std::pair{d.year - 3761, d.year - 3760};
    case Calendar::kOther:
      break;
  }
  return std::nullopt;
}

// Reads words[from, to) as one date; nothing when they are not one.
std::optional<GDate> ReadDate(const std::vector<std::string>& words, size_t from, size_t to) {
  GDate d;
  if (from < to && words[from].size() > 3 && words[from].substr(0, 3) == "@#D") {
    const std::string& escape = words[from];
    if (escape == "@#DJULIAN@") d.calendar = Calendar::kJulian;
    else if (escape == "@#DFRENCH R@") d.calendar = Calendar::kFrench;
    else if (escape == "@#DHEBREW@") d.calendar = Calendar::kHebrew;
    else if (escape != "@#DGREGORIAN@") d.calendar = Calendar::kOther;
    if (escape.back() != '@') return std::nullopt;
    if (d.calendar != Calendar::kGregorian) d.holdable = false;
    ++from;
  }
  if (from < to && (words[to - 1] == "B.C." || words[to - 1] == "BC" || words[to - 1] == "(B.C.)")) {
    d.holdable = false;
    d.bc = true;
    --to;
  }
  const size_t n = to - from;
  if (n < 1 || n > 3) return std::nullopt;
  std::string_view yearWord = words[to - 1];
  size_t slash = yearWord.find('/');
  int year = Number(yearWord.substr(0, slash));
  if (year < 0) return std::nullopt;
  d.year = year;
  if (slash != std::string_view::npos) {
    std::string_view second = yearWord.substr(slash + 1);
    int yy = Number(second);
    if (yy < 0 || second.size() > 2 || second.empty()) return std::nullopt;
    if (d.calendar != Calendar::kGregorian && d.calendar != Calendar::kJulian &&
        d.calendar != Calendar::kOther)
      return std::nullopt;
    // The second year is the last digits of the year after: 1699/00, 1546/47, 1699/0.
    int modulus = second.size() == 1 ? 10 : 100;
    if ((year + 1) % modulus != yy) return std::nullopt;
    d.dual = true;
    d.year = year + 1;
  }
  if (n >= 2) {
    d.month = MonthNumber(words[to - 2], d.calendar);
    if (d.month == 0) return std::nullopt;
  }
  if (n == 3) {
    d.day = Number(words[from]);
    const int lastDay = d.calendar == Calendar::kFrench || d.calendar == Calendar::kHebrew ? 30 : 31;
    if (d.day < 1 || d.day > lastDay) return std::nullopt;
  }
  if (d.calendar != Calendar::kGregorian || !kscrib::IsValidDate(d.year, d.month, d.day))
    d.holdable = false;
  return d;
}

std::optional<size_t> Find(const std::vector<std::string>& words, std::string_view word,
                           size_t from) {
  for (size_t i = from; i < words.size(); ++i)
    if (words[i] == word) return i;
  return std::nullopt;
}

// The stored form of one holdable date with a qualifier, when it shows the date exactly.
std::optional<StoredDate> Store(const GDate& d, DateQualifier qualifier) {
  if (!d.holdable) return std::nullopt;
  StoredDate date = kscrib::EncodeDate(d.year, d.month, d.day, qualifier);
  if (d.dual) {
    // The stored form shows a dual year for 1 Jan to 24 Mar (or those months) before 1753.
    const int code = int((date.Value() >> 3) & 0x1FF);
    if (d.year >= 1753 || code < 33 || code > 123) return std::nullopt;
  }
  return date;
}

// Accepts more than can be stored, CAL and FROM ... TO among them. The original string is needed
// beside the words because the phrase after INT is free text.
bool IsGrammatical(const std::vector<std::string>& w, std::string_view whole) {
  const size_t n = w.size();
  if (n == 0) return false;
  const std::string& k = w[0];
  if (k == "ABT" || k == "CAL" || k == "EST" || k == "BEF" || k == "AFT" || k == "TO")
    return ReadDate(w, 1, n).has_value();
  if (k == "BET") {
    auto a = Find(w, "AND", 1);
    return a && ReadDate(w, 1, *a) && ReadDate(w, *a + 1, n);
  }
  if (k == "FROM") {
    auto t = Find(w, "TO", 1);
    // A period may have a start and no end.
    if (!t) return ReadDate(w, 1, n).has_value();
    return ReadDate(w, 1, *t) && ReadDate(w, *t + 1, n);
  }
  if (k == "INT") {
    size_t open = whole.find('(');
    if (open == std::string_view::npos || whole.back() != ')') return false;
    const std::vector<std::string> dateWords = Words(whole.substr(0, open));
    return ReadDate(dateWords, 1, dateWords.size()).has_value();
  }
  return ReadDate(w, 0, n).has_value();
}

// text cut at the last word boundary within the length of a text date, words dropped from
// its end while what is left would read as another GEDCOM date.
std::string CutText(std::string_view text) {
  std::string_view cut = text.substr(0, kscrib::kMaxTextDateLength);
  if (text.size() > cut.size() && text[cut.size()] != ' ' && text[cut.size()] != '\t') {
    const size_t space = cut.find_last_of(" \t");
    if (space != std::string_view::npos) cut = cut.substr(0, space);
  }
  cut = TrimSpaces(cut);
  while (!cut.empty() && IsGrammatical(Words(cut), cut)) {
    const size_t space = cut.find_last_of(" \t");
    cut = space == std::string_view::npos ? std::string_view() : TrimSpaces(cut.substr(0, space));
  }
  if (cut.empty()) {
    // No word boundary leaves a text that reads as no date ("1850 Averyveryverylongword"):
    // cut inside the long word, by characters, until it reads as none.
    cut = TrimSpaces(text.substr(0, kscrib::kMaxTextDateLength));
    while (cut.size() > 1 && IsGrammatical(Words(cut), cut)) cut = TrimSpaces(cut.substr(0, cut.size() - 1));
  }
  return std::string(cut);
}

GedcomDateImport TextDate(std::string_view text, bool grammatical) {
  GedcomDateImport out;
  out.kind = GedcomDateKind::kText;
  out.grammatical = grammatical;
  if (text.size() > kscrib::kMaxTextDateLength) {
    out.cut = true;
    out.grammatical = false;
    out.whole = std::string(text);
    out.text = CutText(text);
    return out;
  }
  out.text = std::string(text);
  return out;
}

// The years first..last as the nearest stored date holding them: the year alone (with the
// qualifier) or a range of whole years.
std::optional<StoredDate> YearsDate(int first, int last, DateQualifier qualifier) {
  if (first < kscrib::kMinDateYear || last > kscrib::kMaxDateYear || last < first)
    return std::nullopt;
  if (first == last) return kscrib::EncodeDate(first, 0, 0, qualifier);
  if (last - first > kscrib::kMaxRangeSpan) return std::nullopt;
  return kscrib::EncodeRange(first, last - first);
}

// The nearest stored date that holds the whole of a GEDCOM date the stored form cannot
// hold exactly: the Gregorian years it lies in.
std::optional<StoredDate> Widened(const std::vector<std::string>& w, std::string_view whole) {
  const size_t n = w.size();
  if (n == 0) return std::nullopt;
  const std::string& k = w[0];
  auto years = [&](size_t from, size_t to) -> std::optional<std::pair<int, int>> {
    auto d = ReadDate(w, from, to);
    if (!d) return std::nullopt;
    return GregorianYears(*d);
  };
  auto between = [&](size_t a) -> std::optional<StoredDate> {
    auto y1 = years(1, a), y2 = years(a + 1, n);
    if (!y1 || !y2) return std::nullopt;
    return YearsDate(y1->first, y2->second, DateQualifier::kExact);
  };
  if (k == "BET") {
    if (auto a = Find(w, "AND", 1)) return between(*a);
    return std::nullopt;
  }
  if (k == "FROM") {
    if (auto t = Find(w, "TO", 1)) return between(*t);
    auto y = years(1, n);  // from a date on: after the year before it
    if (!y || y->first <= kscrib::kMinDateYear) return std::nullopt;
    return kscrib::EncodeDate(y->first - 1, 0, 0, DateQualifier::kAfter);
  }
  if (k == "AFT") {
    auto y = years(1, n);
    if (!y || y->first <= kscrib::kMinDateYear) return std::nullopt;
    return kscrib::EncodeDate(y->first - 1, 0, 0, DateQualifier::kAfter);
  }
  if (k == "BEF" || k == "TO") {
    auto y = years(1, n);
    if (!y || y->second >= kscrib::kMaxDateYear) return std::nullopt;
    return kscrib::EncodeDate(y->second + 1, 0, 0, DateQualifier::kBefore);
  }
  if (k == "ABT" || k == "CAL" || k == "EST") {
    auto y = years(1, n);
    if (!y) return std::nullopt;
    return YearsDate(y->first, y->second,
                     k == "EST" ? DateQualifier::kRoughly : DateQualifier::kCirca);
  }
  if (k == "INT") {
    const size_t open = whole.find('(');
    if (open == std::string_view::npos) return std::nullopt;
    const std::vector<std::string> dw = Words(whole.substr(0, open));
    auto d = ReadDate(dw, 1, dw.size());
    auto y = d ? GregorianYears(*d) : std::nullopt;
    if (!y) return std::nullopt;
    return YearsDate(y->first, y->second, DateQualifier::kExact);
  }
  auto y = years(0, n);
  if (!y) return std::nullopt;
  return YearsDate(y->first, y->second, DateQualifier::kExact);
}

// The forms other programs write for about (Abt., c., ca., circa) and for before and after
// with a full stop, as the GEDCOM keyword; an ISO date (1946-07-08) as day, month and year.
std::vector<std::string> Lenient(std::vector<std::string> w) {
  if (w.empty()) return w;
  std::string& k = w[0];
  if (k == "ABT." || k == "ABOUT" || k == "C." || k == "C" || k == "CA." || k == "CA" ||
      k == "CIRCA" || k == "CIR.")
    k = "ABT";
  else if (k == "BEF." || k == "BEFORE") k = "BEF";
  else if (k == "AFT." || k == "AFTER") k = "AFT";
  else if (k == "EST.") k = "EST";
  const std::string& last = w.back();
  if (last.size() == 10 && last[4] == '-' && last[7] == '-') {
    const int y = Number(last.substr(0, 4)), m = Number(last.substr(5, 2)),
              d = Number(last.substr(8, 2));
    if (y >= 0 && m >= 1 && m <= 12 && d >= 1 && d <= 31) {
      w.pop_back();
      w.push_back(std::to_string(d));
      w.push_back(std::string(kMonths[m - 1]));
      w.push_back(std::to_string(y));
    }
  }
  return w;
}

GedcomDateImport Standard(StoredDate date) {
  GedcomDateImport out;
  out.kind = GedcomDateKind::kStandard;
  out.date = date;
  return out;
}

std::string DatePart(const kscrib::DateFields& f) {
  std::string out;
  if (!f.yearOnly) {
    if (f.day) out += std::to_string(f.day) + " ";
    out += std::string(kMonths[f.month - 1]) + " ";
  }
  // 1 January to 24 March before 1753 (and those months without a day) carry the dual
  // year: the year before, and the two last digits of the stored one.
  if (!f.yearOnly && f.year < 1753 && f.year > 1 && f.code >= 33 && f.code <= 123) {
    const int last = f.year % 100;
    return out + std::to_string(f.year - 1) + "/" + (last < 10 ? "0" : "") + std::to_string(last);
  }
  return out + std::to_string(f.year);
}

}  // namespace

GedcomDateImport ImportGedcomDate(std::string_view value) {
  const std::string_view whole = TrimSpaces(value);
  if (whole.empty()) return {};
  if (whole.front() == '(' && whole.back() == ')') {
    std::string_view phrase = TrimSpaces(whole.substr(1, whole.size() - 2));
    if (phrase.empty()) return {};
    return TextDate(phrase, false);
  }
  const std::vector<std::string> original = Words(whole);
  const std::vector<std::string> w = Lenient(original);
  const size_t n = w.size();
  const std::string& k = w[0];
  std::optional<StoredDate> stored;
  auto qualified = [&](DateQualifier q) {
    if (auto d = ReadDate(w, 1, n)) stored = Store(*d, q);
  };
  if (k == "ABT") {
    qualified(DateQualifier::kCirca);
  } else if (k == "EST") {
    qualified(DateQualifier::kRoughly);
  } else if (k == "BEF") {
    qualified(DateQualifier::kBefore);
  } else if (k == "AFT") {
    qualified(DateQualifier::kAfter);
  } else if (k == "BET") {
    auto a = Find(w, "AND", 1);
    if (a) {
      auto d1 = ReadDate(w, 1, *a), d2 = ReadDate(w, *a + 1, n);
      if (d1 && d2 && d1->holdable && d2->holdable && d1->month == 0 && d2->month == 0 &&
          !d1->dual && !d2->dual && d2->year > d1->year &&
          d2->year - d1->year <= kscrib::kMaxRangeSpan) {
        stored = kscrib::EncodeRange(d1->year, d2->year - d1->year);
      }
    }
  } else if (k == "INT") {
    size_t open = whole.find('(');
    if (open != std::string_view::npos && whole.back() == ')') {
      const std::string phrase = AsciiUpper(TrimSpaces(whole.substr(open + 1, whole.size() - open - 2)));
      const std::vector<std::string> dw = Words(whole.substr(0, open));
      auto d = ReadDate(dw, 1, dw.size());
      if (d && phrase == "?") stored = Store(*d, DateQualifier::kUncertain);
      if (d && phrase == "LIVING") stored = Store(*d, DateQualifier::kLiving);
    }
  } else if (k != "CAL" && k != "FROM" && k != "TO") {
    if (auto d = ReadDate(w, 0, n)) stored = Store(*d, DateQualifier::kExact);
  }
  if (stored) return Standard(*stored);
  if (whole.size() > kscrib::kMaxTextDateLength) {
    if (std::optional<StoredDate> wide = Widened(original, whole)) {
      GedcomDateImport out = Standard(*wide);
      out.widened = true;
      out.whole = std::string(whole);
      return out;
    }
  }
  return TextDate(whole, IsGrammatical(original, whole));
}

std::string ExportGedcomDate(const StoredDate& date, std::string_view textDate) {
  if (kscrib::IsEmptyDate(date)) return {};
  if (date.IsTextDate()) {
    const std::string_view text = TrimSpaces(textDate);
    if (text.empty()) return {};
    // Text goes out bare only if importing it would give the same grammatical text again. A text
    // date "1850" would come back as a standard date, so it is written as (1850).
    const GedcomDateImport back = ImportGedcomDate(text);
    if (back.kind == GedcomDateKind::kText && back.grammatical && !back.cut && back.text == text)
      return std::string(text);
    return "(" + std::string(text) + ")";
  }
  const kscrib::DateFields f = kscrib::DecodeDate(date);
  if (f.qualifier == DateQualifier::kRange) {
    // Such a range cannot be written as two rising years, so its displayed form goes out as a
    // phrase.
    if (f.year < 1 || f.span < 1)
      return "(" + kscrib::FormatStandardDate(date, kscrib::DateMode::kFull, {}) + ")";
    return "BET " + std::to_string(f.year) + " AND " + std::to_string(f.year + f.span);
  }
  // For a date with just a year, zeros are passed so that the month and day fields are not judged.
  if (!kscrib::IsValidDate(f.year, f.yearOnly ? 0 : f.month, f.yearOnly ? 0 : f.day))
    return "(" + kscrib::FormatStandardDate(date, kscrib::DateMode::kFull, {}) + ")";
  const std::string d = DatePart(f);
  // The mirror of the keywords in ImportGedcomDate: a qualifier changed on one side must be
  // changed on the other.
  switch (f.qualifier) {
    case DateQualifier::kBefore: return "BEF " + d;
    case DateQualifier::kUncertain: return "INT " + d + " (?)";
    case DateQualifier::kCirca: return "ABT " + d;
    case DateQualifier::kExact: return d;
    case DateQualifier::kLiving: return "INT " + d + " (living)";
    case DateQualifier::kRoughly: return "EST " + d;
    case DateQualifier::kAfter: return "AFT " + d;
    // Ranges have returned above.
    case DateQualifier::kRange: break;
  }
  return d;
}

}  // namespace kscrutil
