/*
 * Converts date values between GEDCOM text and the stored form, in both directions. On import the
 * value is split into upper-case words, the first word picks the qualifier, ReadDate parses the
 * rest, and Store encodes it if the stored form can show it exactly. Whatever does not fit is kept
 * as text, marked with whether it follows the GEDCOM grammar. Export decodes the stored fields,
 * and for a text date it runs the import on the text to decide whether parentheses are needed, so
 * the two directions must be changed together.
 */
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

// Upper-casing here is what makes keywords and months match in any case: "abt  1850" gives ABT and
// 1850.
std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> words;
  size_t p = 0;
  while (p < s.size()) {
    size_t b = s.find_first_not_of(" \t", p);
    if (b == std::string_view::npos) break;
    size_t e = s.find_first_of(" \t", b);
    if (e == std::string_view::npos) e = s.size();
    words.push_back(AsciiUpper(s.substr(b, e - b)));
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

int MonthNumber(std::string_view s) {
  for (int m = 0; m < 12; ++m)
    if (s == kMonths[m]) return m + 1;
  // Zero is free to mean no month, as real months start at 1.
  return 0;
}

// One GEDCOM date: [@#DGREGORIAN@] [[day] month] year[/yy] [B.C.].
struct GDate {
  // A day or month of 0 means that it was not given.
  int day = 0, month = 0, year = 0;
  bool dual = false;
  bool holdable = true;  // Gregorian, A.D., within the stored years, a real day
};

// Reads words[from, to) as one date; nothing when they are not one.
std::optional<GDate> ReadDate(const std::vector<std::string>& words, size_t from, size_t to) {
  GDate d;
  // Another calendar still parses but is not holdable, so the value ends up as grammatical text
  // instead of being stored as a Gregorian date.
  if (from < to && words[from].size() > 3 && words[from].substr(0, 3) == "@#D") {
    if (words[from] != "@#DGREGORIAN@") d.holdable = false;
    if (words[from].back() != '@') return std::nullopt;
    ++from;
  }
  if (from < to && (words[to - 1] == "B.C." || words[to - 1] == "BC" || words[to - 1] == "(B.C.)")) {
    d.holdable = false;
    --to;
  }
  // What remains after the escape and the B.C. mark is read from the end: year last, month before
  // it, day first.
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
    // The second year is the last digits of the year after: 1699/00, 1546/47, 1699/0.
    int modulus = second.size() == 1 ? 10 : 100;
    if ((year + 1) % modulus != yy) return std::nullopt;
    d.dual = true;
    // The later year is the one kept: 1545/46 gives 1546 with dual set.
    d.year = year + 1;
  }
  if (n >= 2) {
    d.month = MonthNumber(words[to - 2]);
    if (d.month == 0) return std::nullopt;
  }
  if (n == 3) {
    d.day = Number(words[from]);
    if (d.day < 1 || d.day > 31) return std::nullopt;
  }
  // An impossible day such as 30 FEB is still well formed, so it is not rejected here but just
  // barred from the stored form.
  if (!kscrib::IsValidDate(d.year, d.month, d.day)) d.holdable = false;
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

GedcomDateImport TextDate(std::string_view text, bool grammatical) {
  GedcomDateImport out;
  out.kind = GedcomDateKind::kText;
  out.grammatical = grammatical;
  // The full text is kept in whole when the stored text is shortened, so nothing is lost to the
  // caller. Trimming again removes a space left at the cut.
  if (text.size() > kscrib::kMaxTextDateLength) {
    out.cut = true;
    out.whole = std::string(text);
    text = TrimSpaces(text.substr(0, kscrib::kMaxTextDateLength));
  }
  out.text = std::string(text);
  return out;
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
    // The month is used as an index and must be 1 to 12 here. ExportGedcomDate checks the date
    // before it calls this.
    out += std::string(kMonths[f.month - 1]) + " ";
  }
  return out + std::to_string(f.year);
}

}  // namespace

GedcomDateImport ImportGedcomDate(std::string_view value) {
  const std::string_view whole = TrimSpaces(value);
  if (whole.empty()) return {};
  // A value in parentheses is a free phrase, even if its words would read as a date: (1850) stays
  // text.
  if (whole.front() == '(' && whole.back() == ')') {
    std::string_view phrase = TrimSpaces(whole.substr(1, whole.size() - 2));
    if (phrase.empty()) return {};
    return TextDate(phrase, false);
  }
  const std::vector<std::string> w = Words(whole);
  const size_t n = w.size();
  const std::string& k = w[0];
  std::optional<StoredDate> stored;
  // Leaves stored empty if the words are no date or cannot be held, which leads to the text
  // fallback at the end.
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
      // A stored range is a first year and a span, so just two plain, rising years qualify: BET
      // 1850 AND 1860 becomes 1850 with a span of 10. With a month in either date, or too long a
      // span, the value stays text.
      if (d1 && d2 && d1->holdable && d2->holdable && d1->month == 0 && d2->month == 0 &&
          !d1->dual && !d2->dual && d2->year > d1->year &&
          d2->year - d1->year <= kscrib::kMaxRangeSpan) {
        stored = kscrib::EncodeRange(d1->year, d2->year - d1->year);
      }
    }
  } else if (k == "INT") {
    size_t open = whole.find('(');
    if (open != std::string_view::npos && whole.back() == ')') {
      // Takes what is between the opening parenthesis and the last character: "INT 1850 (?)" has
      // 12 characters with the parenthesis at 9, which leaves 12 - 9 - 2 = 1, the question mark.
      const std::string phrase = AsciiUpper(TrimSpaces(whole.substr(open + 1, whole.size() - open - 2)));
      const std::vector<std::string> dw = Words(whole.substr(0, open));
      auto d = ReadDate(dw, 1, dw.size());
      // These two phrases are the ones ExportGedcomDate writes. With any other phrase the value is
      // kept as text.
      if (d && phrase == "?") stored = Store(*d, DateQualifier::kUncertain);
      if (d && phrase == "LIVING") stored = Store(*d, DateQualifier::kLiving);
    }
  } else if (k != "CAL" && k != "FROM" && k != "TO") {
    // A value without a keyword is an exact date. CAL, FROM and TO are kept out of this branch
    // because they have no stored qualifier.
    if (auto d = ReadDate(w, 0, n)) stored = Store(*d, DateQualifier::kExact);
  }
  if (stored) return Standard(*stored);
  return TextDate(whole, IsGrammatical(w, whole));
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
