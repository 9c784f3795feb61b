// The character sets a GEDCOM file comes in, and their decoding into UTF-8, the form every
// value has inside the reader.
//
//   UTF-8       with or without the byte-order mark EF BB BF
//   UNICODE     UTF-16 with its byte-order mark (FF FE little-endian, FE FF big-endian), or
//               without one when the first character "0" shows the byte order
//   ANSEL       ASCII plus the ANSEL letters 0xA1-0xCF and the combining diacritics
//               0xE0-0xFE, which stand BEFORE the letter they mark (Unicode puts them after);
//               a letter and its mark are composed where Unicode has the precomposed letter
//   ANSI        Windows-1252
//   ASCII       7-bit; bytes above 127 are not characters
//   IBMPC       code page 437 (also named IBM WINDOWS, IBM-PC, IBM DOS)
//
// The set is named by "1 CHAR" in the header; a file without it is ANSEL, the GEDCOM
// default. A byte or sequence the set does not define becomes U+FFFD and is counted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kscrutil {

enum class GedcomCharset { kUtf8, kUtf16Le, kUtf16Be, kAnsel, kAnsi, kAscii, kIbmPc };

// The name HEAD.CHAR gives for a set ("UTF-8", "ANSEL", ...), as export writes it.
std::string_view CharsetName(GedcomCharset charset);

// The set a CHAR value names (case and surrounding spaces ignored), or nothing.
std::optional<GedcomCharset> CharsetFromName(std::string_view name);

struct CharsetGuess {
  GedcomCharset charset = GedcomCharset::kAnsel;
  size_t skip = 0;          // bytes of the byte-order mark
  bool named = false;       // a CHAR line named the set (or a byte-order mark showed it)
  std::string unknownName;  // a CHAR value that names no set we read
  int charLine = 0;         // the line of that CHAR value
};

// The set of a file, from its byte-order mark or else from the CHAR line of its header.
CharsetGuess DetectCharset(std::string_view bytes);

struct DecodedText {
  std::string utf8;
  size_t undefined = 0;  // bytes or sequences that became U+FFFD
};

// The bytes (after the byte-order mark) in UTF-8.
DecodedText DecodeGedcomBytes(std::string_view bytes, GedcomCharset charset);

// One ANSEL byte: the Unicode character, or 0 when the byte is not defined. The combining
// diacritics give their Unicode combining marks.
char32_t AnselToUnicode(uint8_t byte);

// Reads one UTF-8 character from text at *pos and moves *pos past it; a malformed sequence
// gives U+FFFD and moves one byte.
char32_t NextUtf8(std::string_view text, size_t* pos);

}  // namespace kscrutil
