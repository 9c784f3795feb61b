#include "kscrib/text/text.h"

#include <algorithm>
#include <array>

namespace kscrib {

namespace {
// MonthName returns views into this table, so it has to live as long as the program.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

std::string_view MonthName(int month) {
  if (month < 1 || month > 12) return "???";
  return kMonths[month - 1];
}

std::string MonthNameCaps(int month) { return UpperCase(MonthName(month)); }

// The unsigned copy lets codes above 127 match the cases even where char is signed. Accented
// capitals lie at no fixed distance, so each pair is listed.
char UpperChar(char c) {
  auto u = static_cast<uint8_t>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  switch (u) {
    case 129: return static_cast<char>(154);  // u umlaut
    case 130: return static_cast<char>(144);  // e acute
    case 132: return static_cast<char>(142);  // a umlaut
    case 134: return static_cast<char>(143);  // a ring
    case 135: return static_cast<char>(128);  // c cedilla
    case 145: return static_cast<char>(146);  // ae
    case 148: return static_cast<char>(153);  // o umlaut
    case 164: return static_cast<char>(165);  // n tilde
    default: return c;
  }
}

// The result holds at most 80 characters; the rest of a longer text is dropped.
std::string UpperCase(std::string_view s) {
  std::string out(s.substr(0, 80));
  for (char& c : out) c = UpperChar(c);
  return out;
}

std::string Repeat(char ch, int count) {
  // A negative count turned into size_t would become a huge length, so it is raised to 0 first.
  if (count < 0) count = 0;
  if (count > 255) count = 255;
  return std::string(static_cast<size_t>(count), ch);
}

namespace {
std::string Run(char ch, int n) {
  if (n < 0) n = 0;
  if (n > 80) n = 80;
  return std::string(static_cast<size_t>(n), ch);
}
}  // namespace

std::string Blanks(int n) { return Run(' ', n); }
std::string SingleRules(int n) { return Run(kSingleRule, n); }
std::string DoubleRules(int n) { return Run(kDoubleRule, n); }
std::string Underscores(int n) { return Run('_', n); }

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  // A text of blanks has no first character to cut from, so it ends here, before the length is
  // worked out.
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string LettersOnly(std::string_view s) {
  std::string out;
  for (char c : s) {
    // The limit counts the letters kept, not the characters read. Accented letters are dropped
    // too.
    if (out.size() >= 60) break;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out.push_back(UpperChar(c));
  }
  return out;
}

std::string NumberToText(int64_t value) {
  if (value < 0 || value > 9999999) return "0";
  return std::to_string(value);
}

int64_t IntegerValue(std::string_view s) {
  if (s.empty()) return 0;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
    // Checking after each digit keeps v far below the 64-bit limit, however long the text is.
    if (v > 2147483647) return 0;
  }
  return v;
}

int TextToNumber(std::string_view s) {
  std::string t = Trim(s);
  if (t.empty()) return 0;
  size_t i = 0;
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
  }
  // A sign with no digits after it is not a number.
  if (i == t.size()) return 0;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return 0;
    v = v * 10 + (t[i] - '0');
    if (v > 32767) return 0;  // not a 16-bit value
  }
  // A minus sign is read but its value is refused, so "-5" gives 0 just as "abc" does.
  if (negative || v == 0 || v == 32767) return 0;
  return static_cast<int>(v);
}

std::string NumberedTag(int value) {
  if (value == 0) return {};
  // At most six characters remain, the "#" included: 123456 gives "#12345".
  return ("#" + std::to_string(value)).substr(0, 6);
}

// With the high byte first, codes compared as strings sort in the order of their numbers.
std::string TwoCharCode(uint16_t value) {
  std::string s(2, '\0');
  s[0] = static_cast<char>(value >> 8);
  s[1] = static_cast<char>(value & 0xFF);
  return s;
}

uint16_t FromTwoCharCode(std::string_view code) {
  // Without the unsigned cast a byte above 127 could turn negative and spoil the other half.
  uint16_t hi = code.size() > 0 ? static_cast<uint8_t>(code[0]) : 0;
  uint16_t lo = code.size() > 1 ? static_cast<uint8_t>(code[1]) : 0;
  return static_cast<uint16_t>((hi << 8) | lo);
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }

std::string RemoveChar(std::string_view s, char ch) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != ch) out.push_back(c);
  }
  return out;
}

std::string Padded(std::string s, int width) {
  // Cutting here leaves no "+", unlike CutToWidth.
  s.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return s;
}

std::string CutToWidth(std::string_view s, int width) {
  if (width < 0) width = 0;
  if (static_cast<int>(s.size()) <= width) return std::string(s);
  std::string out(s.substr(0, static_cast<size_t>(width)));
  // The mark replaces a character, so the result is exactly width long; at width 0 there is none
  // to replace.
  if (!out.empty()) out.back() = '+';
  return out;
}

std::string TodayString(const platform::DateTime& now) {
  // "22 Dec 2026" fills all 11 characters; a longer year would lose its end.
  return (std::to_string(now.day) + " " + std::string(MonthName(now.month)) + " " +
          std::to_string(now.year))
      .substr(0, 11);
}

}  // namespace kscrib
