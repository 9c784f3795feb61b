/*
 * Turns dates and host paths into short texts for file names and the screen. Paths are converted
 * to one byte per character first, so later lengths and cuts count screen cells.
 */
#include "kscrib/frame/day_files.h"

#include "kscrib/text/text.h"
#include "platform/cp437.h"

namespace kscrib {

namespace {

// A host name (UTF-8) as screen text: each character as its code-page byte, '?' for one the
// code page lacks or a byte that does not decode.
std::string ScreenSpelling(const std::string& host) {
  std::string out;
  for (size_t i = 0; i < host.size();) {
    const unsigned char c = static_cast<unsigned char>(host[i]);
    size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    // For C3 A9, len is 2, the mask 0x1F leaves 3, and the loop gives 3 * 64 + 0x29 = 0xE9.
    char32_t cp = c < 0x80 ? c : c & (0x7F >> len);
    bool whole = len != 0 && i + len <= host.size();
    for (size_t k = 1; whole && k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(host[i + k]);
      whole = (d & 0xC0) == 0x80;
      cp = (cp << 6) | (d & 0x3F);
    }
    const int b = !whole ? -1 : cp < 0x80 ? static_cast<int>(cp) : platform::UnicodeToCp437(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
    // A bad sequence skips one byte only, so a good character right after it is still read.
    i += whole ? len : 1;
  }
  return out;
}

}  // namespace

std::string TodayStem(const platform::DateTime& now) {
  std::string year = NumberToText(now.year % 100);
  if (year.size() < 2) year = "0" + year;
  return NumberToText(now.day) + MonthNameCaps(now.month) + year;
}

std::string ShortenedPath(const std::string& dataDirectory) {
  std::string path = ScreenSpelling(dataDirectory);
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  if (path.size() > 44) path = path.substr(0, 19) + " ... " + path.substr(path.size() - 20);
  return path;
}

std::string FitToRow(const std::string& name) {
  const std::string shown = ScreenSpelling(name);
  // Passes name, not shown: a second conversion would turn a byte such as 0x82 into '?'.
  return shown.size() <= 80 ? shown : ShortenedPath(name);
}

}  // namespace kscrib
