/*
 * Converts between text and the forms the calculator needs: numbers to text and back, and UTF-8
 * drawings to the one-byte CP437 characters of the screen.
 */
#include "ancalc/text.h"

#include <array>
#include <utility>

namespace ancalc {

// The blank stands where a minus sign would be: 42 gives " 42" and -7 gives "-7".
std::string NumText(int64_t n) {
  std::string s = std::to_string(n);
  return n >= 0 ? " " + s : s;
}

namespace {

// The non-ASCII code points the calculator's drawings use, with their CP437 bytes.
constexpr std::array<std::pair<char32_t, uint8_t>, 48> kCp437 = {{
    {U'░', 176}, {U'▒', 177}, {U'▓', 178}, {U'│', 179}, {U'┤', 180}, {U'╡', 181},
    {U'╢', 182}, {U'╖', 183}, {U'╕', 184}, {U'╣', 185}, {U'║', 186}, {U'╗', 187},
    {U'╝', 188}, {U'╜', 189}, {U'╛', 190}, {U'┐', 191}, {U'└', 192}, {U'┴', 193},
    {U'┬', 194}, {U'├', 195}, {U'─', 196}, {U'┼', 197}, {U'╞', 198}, {U'╟', 199},
    {U'╚', 200}, {U'╔', 201}, {U'╩', 202}, {U'╦', 203}, {U'╠', 204}, {U'═', 205},
    {U'╬', 206}, {U'╧', 207}, {U'╨', 208}, {U'╤', 209}, {U'╥', 210}, {U'╙', 211},
    {U'╘', 212}, {U'╒', 213}, {U'╓', 214}, {U'╫', 215}, {U'╪', 216}, {U'┘', 217},
    {U'┌', 218}, {U'█', 219}, {U'▄', 220}, {U'▀', 223}, {U'·', 250}, {U'°', 248},
}};

uint8_t ToCp437(char32_t cp) {
  if (cp < 0x80) return static_cast<uint8_t>(cp);
  if (cp == U'½') return 171;
  if (cp == U'¼') return 172;
  if (cp == U'♦') return 4;
  if (cp == U'►') return 16;
  if (cp == U'◄') return 17;
  if (cp == U'↔') return 29;
  for (const auto& [code, byte] : kCp437) {
    if (code == cp) return byte;
  }
  // A character without an entry still yields one byte, so the columns after it stay aligned.
  return '?';
}

}  // namespace

// Expects UTF-8. Text already converted must not be passed again: a frame byte such as 0xC9 would
// be taken for the start of a two-byte sequence.
std::string Cp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    char32_t cp = b;
    int extra = 0;
    // The lead byte tells how many bytes follow, each adding six bits. For ½, bytes C2 BD: 0xC2 &
    // 0x1F = 2, then 2 << 6 | 0x3D = 0xBD, which maps to 171.
    if (b >= 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else if (b >= 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if (b >= 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    }
    ++i;
    // The length check ends a sequence that is cut off at the end of the text.
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    out += static_cast<char>(ToCp437(cp));
  }
  return out;
}

// Removes blanks but not tabs. The result is a view into the caller's text and must not outlive
// it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

ParsedNumber ParseNumber(std::string_view text) {
  // Values this large are out of every range the calculator asks for.
  constexpr int64_t kClamp = 1'000'000'000'000'000;
  ParsedNumber r;
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  size_t i = 0;
  int64_t v = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    digits = true;
    // Checking before multiplying keeps v below 10^16, well inside 64 bits; later digits are still
    // read but no longer added.
    if (v < kClamp) {
      v = v * 10 + (text[i] - '0');
    } else {
      r.huge = true;
    }
  }
  bool fraction = false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      digits = true;
      // Only a nonzero decimal makes a fraction: "5.0" is whole, while "5.5" is not and has the
      // value 5.
      if (text[i] != '0') fraction = true;
    }
  }
  // Refuses text without a digit, such as "." or "-", and anything left over, as in "12a". ".5"
  // and "5." are accepted.
  if (!digits || i != text.size()) return ParsedNumber{};
  if (v >= kClamp) {
    v = kClamp;
    r.huge = true;
  }
  r.isNumber = true;
  r.whole = !fraction;
  r.value = negative ? -v : v;
  return r;
}

int64_t ValueOrZero(std::string_view text) {
  ParsedNumber n = ParseNumber(text);
  // A result of 0 can mean a typed 0, a fraction such as "2.5" or no number at all.
  return n.isNumber && n.whole ? n.value : 0;
}

}  // namespace ancalc
