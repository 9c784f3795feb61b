/*
 * Splits, shortens and encodes names held in one string as surname, separator, given names, with a
 * particle optionally enclosed in « » marks. The display functions drop the marks and fit the name
 * to a width, while the key functions move particles to the end and pack characters into 5-bit
 * codes for the index. Cemetery names and three-byte numbers have their own helpers at the end.
 */
#include "kscrib/text/names.h"

#include <algorithm>

#include "kscrib/text/text.h"

namespace kscrib {

namespace {
// The « » marks of a particle are not shown.
void DropParticleMarks(std::string& s) {
  s.erase(std::remove_if(s.begin(), s.end(),
                         [](char c) { return c == kParticleOpen || c == kParticleClose; }),
          s.end());
}
}  // namespace

// Split like a real name, so that the swap in DisplayName reads "PERSON NOT YET ENTERED".
const std::string& NotYetEnteredName() {
  static const std::string name = std::string("YET ENTERED") + kNameSeparator + "PERSON NOT";
  return name;
}
const std::string& DeletedPersonName() {
  static const std::string name = std::string("PERSON") + kNameSeparator + "DELETED";
  return name;
}

std::string GivenPart(std::string_view name) {
  size_t sep = name.find(kNameSeparator);
  if (sep == std::string_view::npos) return {};
  if (sep + 1 == name.size()) return "???";
  return std::string(name.substr(sep + 1));
}

std::string SurnamePart(std::string_view name) {
  size_t sep = name.find(kNameSeparator);
  if (sep == std::string_view::npos) return {};
  if (sep == 0) return "???";
  return std::string(name.substr(0, sep));
}

std::string WithoutParticle(std::string_view text) {
  size_t open = text.find(kParticleOpen);
  size_t close = text.find(kParticleClose);
  if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
    std::string out(text.substr(0, open));
    out += text.substr(close + 1);
    return Trim(out);
  }
  return Trim(text);
}

// The two leading blanks set the particle apart when SortingForm appends it. An unpaired or
// reversed mark gives an empty string.
std::string Particle(std::string_view text) {
  size_t open = text.find(kParticleOpen);
  size_t close = text.find(kParticleClose);
  if (open == std::string_view::npos || close == std::string_view::npos || open > close) return {};
  return "  " + Trim(text.substr(open + 1, close - open - 1));
}

// Surname "«VON»BERG" with given name "KARL" becomes surname "BERG" and given part "KARL  VON", so
// the name sorts under B and the particle only separates otherwise equal names.
std::string SortingForm(std::string_view name) {
  std::string surname = SurnamePart(name);
  std::string given = GivenPart(name);
  std::string after = WithoutParticle(given);
  size_t lead = after.find_first_not_of(' ');
  after = lead == std::string::npos ? std::string() : after.substr(lead);
  return WithoutParticle(surname) + kNameSeparator + after + Particle(surname) + Particle(given);
}

namespace {

bool IsPlaceholder(std::string_view name) {
  return name == NotYetEnteredName() || name == DeletedPersonName();
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::string DisplayName(std::string_view name, int width, bool capitals, bool surnameFirst) {
  const int w = std::clamp(width, 1, 60);
  std::string s = name.empty() ? std::string(" ") + kNameSeparator + " " : std::string(name);
  const bool placeholder = IsPlaceholder(s);

  size_t sep = s.find(kNameSeparator);
  if (capitals) {
    size_t end = sep == std::string::npos ? s.size() : sep;
    size_t open = s.find(kParticleOpen);
    size_t close = s.find(kParticleClose);
    // A missing mark is npos, the largest value, so either comparison fails when one is absent.
    // Only a particle inside the surname keeps its case.
    bool particle = open < close && close < end;
    for (size_t i = 0; i < end; ++i) {
      if (!particle || i <= open || i >= close) s[i] = UpperChar(s[i]);
    }
  }
  // The marks go only now because the loop above needs their positions. Erasing them shifts the
  // text, so the separator is looked up again.
  DropParticleMarks(s);
  sep = s.find(kNameSeparator);

  if (surnameFirst && !placeholder) {
    if (sep != std::string::npos) {
      s[sep] = ',';
      s.insert(sep + 1, " ");
    }
    if (static_cast<int>(s.size()) > w) {
      // Back to the last blank at or before position w, but not below position 3.
      int cut = -1;
      // p counts from 1. "SMITH, JOHN" at width 10 finds the blank at p = 7 and becomes "SMITH,".
      for (int p = w; p >= 3; --p) {
        if (s[static_cast<size_t>(p - 1)] == ' ') {
          cut = p;
          break;
        }
      }
      s = cut > 0 ? TrimRight(s.substr(0, static_cast<size_t>(cut))) : s.substr(0, static_cast<size_t>(w));
    }
    return s;
  }

  // The cut is made in stored order, so given names are lost before the surname. With surname
  // "SMITH", given names "JOHN PAUL" and width 12, the cut falls inside "PAUL", the partial word
  // is dropped and "JOHN SMITH" is shown.
  if (static_cast<int>(s.size()) > w) {
    size_t len = static_cast<size_t>(w);
    if (s[len - 1] == ' ') --len;
    bool midWord = s[len] != ' ';
    std::string cut = s.substr(0, len);
    size_t cutSep = cut.find(kNameSeparator);
    if (cutSep != std::string::npos && midWord) {
      size_t back = cut.find_last_of(std::string(" ") + kNameSeparator);
      cut = cut.substr(0, back + 1);
    }
    cut = TrimRight(cut);
    if (!cut.empty() && cut.back() == kNameSeparator) cut.pop_back();
    if (cut.find(kNameSeparator) == std::string::npos) {
      // No given name is left, so a plus sign replaces the last character to show the cut: "SMITH"
      // with "JOHN" at width 8 gives "SMIT+".
      if (!cut.empty()) cut.back() = '+';
      return cut;
    }
    s = cut;
  }
  if (s.find(kNameSeparator) == std::string::npos) return s;
  // The "???" that stands for an empty part can make the result longer than the width.
  std::string shown = GivenPart(s) + " " + SurnamePart(s);
  if (static_cast<int>(shown.size()) > w) shown = CutToWidth(shown, w);
  return shown;
}

std::string NameWithNumber(std::string_view name, int width, bool capitals, bool surnameFirst,
                           bool idNumbersSuppressed, int personNumber) {
  if (idNumbersSuppressed) {
    if (personNumber == 0) return "UNKNOWN";
    return DisplayName(name, width, capitals, surnameFirst);
  }
  if (personNumber == 0) return "UNKNOWN (#0)";
  std::string number = std::to_string(personNumber);
  // The 4 covers " (#" and ")". Width 30 with number 125 leaves 23 for the name. DisplayName
  // raises a result below 1 to 1, so a very small width can be exceeded.
  int w = std::min(width, 60) - static_cast<int>(number.size()) - 4;
  std::string out = DisplayName(name, w, capitals, surnameFirst) + " (#" + number + ")";
  return out.substr(0, 74);
}

uint8_t NameKeyCode(char ch) {
  auto c = static_cast<uint8_t>(ch);
  if (c == 0) return 0;
  if (c == ' ') return 1;
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + 3);
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 3);
  // Digits share codes 3 to 12 with the letters A to J, and case is lost above, so equal keys do
  // not prove equal names.
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0' + 3);
  if ((c >= 33 && c <= 47) || (c >= 58 && c <= 125)) return 2;
  if ((c >= 128 && c <= 167) || (c >= 224 && c <= 239)) return 29;
  if (c == 255) return 31;
  return 30;
}

// Packs 5 bits a character, high bit first, so comparing keys as unsigned bytes follows the code
// order. "AB" has codes 3 and 4, bits 00011 00100, stored as 0x19 0x00. The limit of 24 characters
// gives 15 bytes, the longest key an index item holds.
std::string NameKey(std::string_view name) {
  std::string sorting =
      name.find(kParticleOpen) != std::string_view::npos ? SortingForm(name) : std::string(name);
  if (sorting.size() > 24) sorting.resize(24);
  std::string key((5 * sorting.size() + 7) / 8, '\0');
  size_t bit = 0;
  for (char c : sorting) {
    uint8_t code = NameKeyCode(c);
    for (int b = 4; b >= 0; --b, ++bit) {
      if ((code >> b) & 1) key[bit / 8] = static_cast<char>(key[bit / 8] | (0x80 >> (bit % 8)));
    }
  }
  return key;
}

bool NameKeyPrefixMatches(std::string_view probe, int probeChars, std::string_view stored) {
  if (probe.empty()) return true;
  if (stored.size() < probe.size()) return false;
  size_t last = probe.size() - 1;
  if (probe.substr(0, last) != stored.substr(0, last)) return false;
  // Counts the unused low bits in the probe's last byte, where a longer stored key has its next
  // characters. Two characters fill 10 of 16 bits: 3 * 2 = 6 bits are ignored and the mask is
  // 0xC0. probeChars must be the number of characters packed into probe.
  int ignored = (3 * probeChars) % 8;
  auto mask = static_cast<uint8_t>(0xFF << ignored);
  return (static_cast<uint8_t>(probe[last]) & mask) == (static_cast<uint8_t>(stored[last]) & mask);
}

// The top five bits are the first character's code, and NameKeyCode gives 31 to byte 255 alone.
bool IsCemeteryKey(std::string_view key) {
  return !key.empty() && (static_cast<uint8_t>(key[0]) >> 3) == 31;
}

std::string CemeteryName(std::string_view name, int width) {
  if (name.find(kParticleOpen) != std::string_view::npos ||
      name.find(kParticleClose) != std::string_view::npos) {
    std::string shown(name);
    DropParticleMarks(shown);
    return CutToWidth(shown, width);
  }
  // Four characters are kept back for " Cem"; a name with particle marks is shown without that
  // ending.
  return CutToWidth(name, width - 4) + " Cem";
}

std::string CemeteryNameFull(std::string_view name) {
  std::string out = CemeteryName(name, 50);
  // The 50 applies before this lengthening, so the full form can run 5 characters past it.
  if (out.ends_with(" Cem")) out += "etery";
  return out;
}

std::string HistoryNoteFileName(int noteNumber) {
  return "HISTORY\\K" + std::to_string(noteNumber) + ".KSN";
}

uint32_t ThreeByteValue(const ThreeByte& t) {
  return static_cast<uint32_t>(t[0]) | (static_cast<uint32_t>(t[1]) << 8) |
         (static_cast<uint32_t>(t[2]) << 16);
}

// Bits above the 24th are dropped: incrementing 0xFFFFFF wraps to 0, and a left shift loses the
// top bit.
ThreeByte ThreeByteFrom(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16)};
}

void ThreeByteShiftLeft(ThreeByte& t) { t = ThreeByteFrom(ThreeByteValue(t) << 1); }
void ThreeByteIncrement(ThreeByte& t) { t = ThreeByteFrom(ThreeByteValue(t) + 1); }
bool ThreeByteIsZero(const ThreeByte& t) { return ThreeByteValue(t) == 0; }
bool ThreeByteEqual(const ThreeByte& a, const ThreeByte& b) { return a == b; }

}  // namespace kscrib
