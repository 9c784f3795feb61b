#include "kscrutil/publish/svg_text.h"

#include <cstdint>

namespace kscrutil {

namespace {

// Advance widths of DejaVu Sans in em, for the printable ASCII characters from the space.
constexpr double kAscii[95] = {
    0.318, 0.401, 0.460, 0.838, 0.636, 0.950, 0.780, 0.275, 0.390, 0.390,  //  !"#$%&'()
    0.500, 0.838, 0.318, 0.361, 0.318, 0.337, 0.636, 0.636, 0.636, 0.636,  // *+,-./0123
    0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.337, 0.337, 0.838, 0.838,  // 456789:;<=
    0.838, 0.531, 1.000, 0.684, 0.686, 0.698, 0.770, 0.632, 0.575, 0.775,  // >?@ABCDEFG
    0.752, 0.295, 0.295, 0.656, 0.557, 0.863, 0.748, 0.787, 0.603, 0.787,  // HIJKLMNOPQ
    0.695, 0.635, 0.611, 0.732, 0.684, 0.989, 0.685, 0.612, 0.685, 0.390,  // RSTUVWXYZ[
    0.337, 0.390, 0.838, 0.500, 0.500, 0.613, 0.635, 0.550, 0.635, 0.615,  // \]^_`abcde
    0.352, 0.635, 0.634, 0.278, 0.278, 0.579, 0.278, 0.974, 0.634, 0.612,  // fghijklmno
    0.635, 0.635, 0.411, 0.521, 0.392, 0.634, 0.592, 0.818, 0.592, 0.592,  // pqrstuvwxy
    0.525, 0.636, 0.337, 0.636, 0.838};                                    // z{|}~

// A character beyond ASCII: letters with marks are about as wide as the widest letters
// without; the wide signs (box drawing, the ellipsis) take a full em.
double CharWidth(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return kAscii[c - 0x20];
  if (c == 0x2026 || c >= 0x2500) return 1.0;
  return 0.80;
}

// The next character of utf8 from i, i moved past it.
char32_t NextChar(std::string_view utf8, size_t& i) {
  const auto b = static_cast<uint8_t>(utf8[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t c = b & (0x3F >> extra);
  for (; extra > 0 && i < utf8.size(); --extra) {
    c = (c << 6) | (static_cast<uint8_t>(utf8[i++]) & 0x3F);
  }
  return c;
}

constexpr double kMargin = 1.04;  // what a browser's hinting and kerning may add
constexpr char kEllipsis[] = "\u2026";

}  // namespace

std::string Escaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

double TextWidth(std::string_view utf8, double size) {
  double em = 0;
  for (size_t i = 0; i < utf8.size();) em += CharWidth(NextChar(utf8, i));
  return em * size * kMargin;
}

std::string FitText(std::string_view utf8, double width, double size) {
  if (TextWidth(utf8, size) <= width) return std::string(utf8);
  const double room = width - CharWidth(0x2026) * size * kMargin;
  double used = 0;
  size_t end = 0;
  for (size_t i = 0; i < utf8.size();) {
    used += CharWidth(NextChar(utf8, i)) * size * kMargin;
    if (used > room) break;
    end = i;
  }
  if (room < 0) return std::string();
  // No blank before the ellipsis.
  while (end > 0 && utf8[end - 1] == ' ') --end;
  return std::string(utf8.substr(0, end)) + kEllipsis;
}

}  // namespace kscrutil
