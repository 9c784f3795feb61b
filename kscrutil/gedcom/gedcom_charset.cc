#include "kscrutil/gedcom/gedcom_charset.h"

#include <cctype>

#include "kscrutil/gedcom/ascii_text.h"
#include "kscrutil/gedcom/cp437_text.h"
#include "platform/cp437.h"

namespace kscrutil {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 0x80-0x9F (0 where the code page defines nothing).
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

// ANSEL (ANSI/NISO Z39.47) 0xA0-0xFF with the GEDCOM additions (0xBE, 0xBF, 0xCD-0xCF,
// 0xFC) and the later MARC additions 0xC7 (eszett) and 0xC8 (euro). 0 = not defined.
constexpr char32_t kAnselHigh[96] = {
    // A0: -, Polish L, O stroke, D stroke, Thorn, AE, OE, soft sign, middle dot,
    //     flat, registered, plus-minus, O hook, U hook, alif
    0,      0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9,
    0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,
    // B0: ayn, polish l, o stroke, d stroke, thorn, ae, oe, hard sign, dotless i, pound,
    //     eth, -, o hook, u hook, empty box, black box
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,
    0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0,
    // C0: degree, script l, sound recording, copyright, sharp, inverted ?, inverted !,
    //     eszett, euro; CD-CF: midline e, midline o, eszett
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,
    0x20AC, 0,      0,      0,      0,      0x0065, 0x006F, 0x00DF,
    // D0-DF: not defined
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // E0: hook above, grave, acute, circumflex, tilde, macron, breve, dot above,
    //     diaeresis, caron, ring above, ligature left, ligature right, comma above right,
    //     double acute, candrabindu
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,
    // F0: cedilla, ogonek, dot below, double dot below, ring below, double underline,
    //     underline, comma below, right cedilla, half circle below, double tilde left,
    //     double tilde right, slash (GEDCOM), -, high comma centred, -
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,
    0x031C, 0x032E, 0xFE22, 0xFE23, 0x0338, 0,      0x0313, 0,
};

// Appends a letter, composing it with the marks that ANSEL gave before it.
void AppendMarked(std::string& out, char32_t base, std::u32string& marks) {
  if (marks.empty()) {
    platform::AppendUtf8(out, base);
    return;
  }
  out += ComposeMarks(std::u32string(1, base) + marks);
  marks.clear();
}

}  // namespace

std::string_view CharsetName(GedcomCharset charset) {
  switch (charset) {
    case GedcomCharset::kUtf8: return "UTF-8";
    case GedcomCharset::kUtf16Le:
    case GedcomCharset::kUtf16Be: return "UNICODE";
    case GedcomCharset::kAnsel: return "ANSEL";
    case GedcomCharset::kAnsi: return "ANSI";
    case GedcomCharset::kAscii: return "ASCII";
    case GedcomCharset::kIbmPc: return "IBMPC";
  }
  return "UTF-8";
}

std::optional<GedcomCharset> CharsetFromName(std::string_view name) {
  const std::string n = AsciiUpper(TrimSpaces(name));
  if (n == "UTF-8" || n == "UTF8") return GedcomCharset::kUtf8;
  if (n == "UNICODE" || n == "UTF-16" || n == "UTF-16LE") return GedcomCharset::kUtf16Le;
  if (n == "UTF-16BE") return GedcomCharset::kUtf16Be;
  if (n == "ANSEL") return GedcomCharset::kAnsel;
  if (n == "ANSI" || n == "WINDOWS-1252" || n == "CP1252" || n == "ISO-8859-1" ||
      n == "ISO8859-1" || n == "LATIN1")
    return GedcomCharset::kAnsi;
  if (n == "ASCII" || n == "US-ASCII") return GedcomCharset::kAscii;
  if (n == "IBMPC" || n == "IBM-PC" || n == "IBM PC" || n == "IBM WINDOWS" || n == "IBM DOS" ||
      n == "CP437")
    return GedcomCharset::kIbmPc;
  return std::nullopt;
}

CharsetGuess DetectCharset(std::string_view bytes) {
  CharsetGuess guess;
  auto starts = [&](std::string_view p) { return bytes.substr(0, p.size()) == p; };
  if (starts("\xEF\xBB\xBF")) return {GedcomCharset::kUtf8, 3, true, {}, 0};
  if (starts("\xFF\xFE")) return {GedcomCharset::kUtf16Le, 2, true, {}, 0};
  if (starts("\xFE\xFF")) return {GedcomCharset::kUtf16Be, 2, true, {}, 0};
  if (starts(std::string_view("0\0", 2))) return {GedcomCharset::kUtf16Le, 0, true, {}, 0};
  if (starts(std::string_view("\0" "0", 2))) return {GedcomCharset::kUtf16Be, 0, true, {}, 0};

  // The header's lines, up to the next level-0 line: the first "1 CHAR" names the set.
  size_t pos = 0;
  int line = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view text = bytes.substr(pos, end - pos);
    ++line;
    size_t b = text.find_first_not_of(" \t");
    if (b != std::string_view::npos) {
      text.remove_prefix(b);
      if (line > 1 && text.substr(0, 2) == "0 ") break;
      if (text.substr(0, 7) == "1 CHAR " || text == "1 CHAR") {
        std::string_view value = text.size() > 7 ? text.substr(7) : std::string_view();
        if (auto named = CharsetFromName(value)) {
          guess.charset = *named;
          guess.named = true;
        } else {
          guess.unknownName = AsciiUpper(TrimSpaces(value));
          guess.charLine = line;
        }
        return guess;
      }
    }
    pos = end;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return guess;
}

char32_t AnselToUnicode(uint8_t byte) {
  if (byte < 0x80) return byte;
  if (byte < 0xA0) return 0;
  return kAnselHigh[byte - 0xA0];
}

char32_t NextUtf8(std::string_view text, size_t* pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const size_t p = *pos;
  const uint8_t b0 = byte(p);
  if (b0 < 0x80) {
    *pos = p + 1;
    return b0;
  }
  int n = 0;
  char32_t cp = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) n = 1, cp = b0 & 0x1F, min = 0x80;
  else if ((b0 & 0xF0) == 0xE0) n = 2, cp = b0 & 0x0F, min = 0x800;
  else if ((b0 & 0xF8) == 0xF0) n = 3, cp = b0 & 0x07, min = 0x10000;
  if (n == 0 || p + n >= text.size()) {
    *pos = p + 1;
    return kReplacement;
  }
  for (int i = 1; i <= n; ++i) {
    if ((byte(p + i) & 0xC0) != 0x80) {
      *pos = p + 1;
      return kReplacement;
    }
    cp = (cp << 6) | (byte(p + i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    *pos = p + 1;
    return kReplacement;
  }
  *pos = p + n + 1;
  return cp;
}

DecodedText DecodeGedcomBytes(std::string_view bytes, GedcomCharset charset) {
  DecodedText out;
  out.utf8.reserve(bytes.size() + bytes.size() / 8);
  auto put = [&](char32_t cp) {
    if (cp == kReplacement) ++out.undefined;
    platform::AppendUtf8(out.utf8, cp);
  };
  switch (charset) {
    case GedcomCharset::kUtf8:
      for (size_t pos = 0; pos < bytes.size();) {
        size_t ascii = pos;  // a run of ASCII is its own UTF-8
        while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
        out.utf8.append(bytes.substr(pos, ascii - pos));
        pos = ascii;
        if (pos < bytes.size()) put(NextUtf8(bytes, &pos));
      }
      break;
    case GedcomCharset::kUtf16Le:
    case GedcomCharset::kUtf16Be: {
      const bool le = charset == GedcomCharset::kUtf16Le;
      auto unit = [&](size_t i) {
        const auto a = static_cast<uint8_t>(bytes[i]), b = static_cast<uint8_t>(bytes[i + 1]);
        return le ? char32_t(a | (b << 8)) : char32_t((a << 8) | b);
      };
      size_t i = 0;
      for (; i + 1 < bytes.size(); i += 2) {
        char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
          char32_t low = unit(i + 2);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            put(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            i += 2;
            continue;
          }
        }
        put(u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
      }
      if (i < bytes.size()) put(kReplacement);  // an odd byte at the end
      break;
    }
    case GedcomCharset::kAnsel: {
      std::u32string marks;
      for (unsigned char b : bytes) {
        char32_t cp = AnselToUnicode(b);
        if (cp == 0 && b != 0) cp = kReplacement;
        if (IsCombiningMark(cp)) {
          marks.push_back(cp);
          continue;
        }
        if (cp == kReplacement) ++out.undefined;
        if (cp < 0x20) {  // a mark before a line end or control byte marks nothing
          for (char32_t m : marks) put(m);
          marks.clear();
          put(cp);
        } else {
          AppendMarked(out.utf8, cp, marks);
        }
      }
      for (char32_t m : marks) put(m);
      break;
    }
    case GedcomCharset::kAnsi:
      for (unsigned char b : bytes) {
        char32_t cp = b;
        if (b >= 0x80 && b < 0xA0) cp = kWindows1252High[b - 0x80] ? kWindows1252High[b - 0x80]
                                                                   : kReplacement;
        put(cp);
      }
      break;
    case GedcomCharset::kAscii:
      for (unsigned char b : bytes) put(b < 0x80 ? char32_t(b) : kReplacement);
      break;
    case GedcomCharset::kIbmPc:
      for (unsigned char b : bytes) put(b < 0x80 ? char32_t(b) : platform::kCp437ToUnicode[b]);
      break;
  }
  return out;
}

}  // namespace kscrutil
