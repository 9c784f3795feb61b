// Person names: the stored form (surname, separator 0, given names; a particle between
// « and » kept in displays and moved to the end for sorting), their display in either order
// with capitals, names with person numbers, the packed name key of Person.IXN and its prefix
// test, cemetery names, history-note file names and three-byte numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kscrib {

inline constexpr char kNameSeparator = '\0';
inline constexpr char kParticleOpen = static_cast<char>(174);   // «
inline constexpr char kParticleClose = static_cast<char>(175);  // »

// The names shown for a person number that is not a record, and for a deleted person.
const std::string& NotYetEnteredName();  // "YET ENTERED" + separator + "PERSON NOT"
const std::string& DeletedPersonName();  // "PERSON" + separator + "DELETED"

// The name options of the settings that displays follow (kept current by the settings owner).
struct NameOptions {
  bool capitalsOnScreen = true;
  bool capitalsOnPrinter = true;
  bool surnameFirst = false;
  bool idNumbersSuppressed = false;
};

// Given names: after the separator; empty without one; "???" when the separator is last.
std::string GivenPart(std::string_view name);
// Surname: before the separator; empty without one; "???" when the name begins with it.
std::string SurnamePart(std::string_view name);
// Removes the first «...» (marks included) when « comes before », then trims.
std::string WithoutParticle(std::string_view text);
// Two blanks and the trimmed text between « and »; empty when there is none.
std::string Particle(std::string_view text);
// Surname and given names without particles, then the two particles.
std::string SortingForm(std::string_view name);

// The name as shown: given names first or surname first, at most width (1..60) characters.
std::string DisplayName(std::string_view name, int width, bool capitals, bool surnameFirst);
// The display name followed by " (#n)", or "UNKNOWN (#0)" for person 0; without the number
// when ID numbers are suppressed. At most 74 characters.
std::string NameWithNumber(std::string_view name, int width, bool capitals, bool surnameFirst,
                           bool idNumbersSuppressed, int personNumber);

// Packed name key (up to 15 bytes) of Person.IXN: 5-bit codes of the first 24 characters of
// the sorting name.
std::string NameKey(std::string_view name);
// The 5-bit code of one character in a name key.
uint8_t NameKeyCode(char c);
// True when stored begins with the key probe of the first probeChars characters of a name.
bool NameKeyPrefixMatches(std::string_view probe, int probeChars, std::string_view stored);
// Cemetery keys (first character 255) sort after every person.
bool IsCemeteryKey(std::string_view key);

// Cemetery names: marks removed and cut to width when the name has them, otherwise cut to
// width - 4 and " Cem" appended. The full form uses width 50 and spells out " Cemetery".
std::string CemeteryName(std::string_view name, int width);
std::string CemeteryNameFull(std::string_view name);

// "HISTORY\K<n>.KSN"
std::string HistoryNoteFileName(int noteNumber);

// Three-byte numbers: unsigned 24-bit values, low byte first.
using ThreeByte = std::array<uint8_t, 3>;
uint32_t ThreeByteValue(const ThreeByte& t);
ThreeByte ThreeByteFrom(uint32_t value);  // the low 24 bits
void ThreeByteShiftLeft(ThreeByte& t);
void ThreeByteIncrement(ThreeByte& t);
bool ThreeByteIsZero(const ThreeByte& t);
bool ThreeByteEqual(const ThreeByte& a, const ThreeByte& b);

}  // namespace kscrib
