/*
 * Packs a person into the fixed 112-byte record and back, and builds the short binary keys that
 * the indexes hold. Encode and Decode use the same offsets in the same order, so a change to one
 * needs the same change in the other. The helpers at the top fix the byte order and the string
 * layout for both. The name functions split and join the one name field around its separator, and
 * the key functions write numbers so that keys compare in number order.
 */
#include "kscrib/persons/person_record.h"

#include <algorithm>

#include "kscrib/text/names.h"

namespace kscrib {

namespace {

// Low byte first: 500 is 0x01F4 and is stored as F4 01.
void PutWord(uint8_t* out, int at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
uint16_t GetWord(const uint8_t* in, int at) {
  return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}
// The cast restores the sign, so FF FF reads as -1, as a free-list link may be.
int16_t GetInt(const uint8_t* in, int at) { return static_cast<int16_t>(GetWord(in, at)); }

// A length byte and max characters; the unused part is written as zeros.
void PutString(uint8_t* out, int at, std::string_view s, int max) {
  // A longer string is cut here, as its extra characters would run into the next field.
  const int n = std::min<int>(static_cast<int>(s.size()), max);
  out[at] = static_cast<uint8_t>(n);
  // The loop covers the whole field, so bytes of an earlier, longer string in the buffer do not
  // remain.
  for (int i = 0; i < max; ++i) out[at + 1 + i] = i < n ? static_cast<uint8_t>(s[i]) : 0;
}
std::string GetString(const uint8_t* in, int at, int max) {
  const int n = std::min<int>(in[at], max);
  return std::string(reinterpret_cast<const char*>(in + at + 1), n);
}

}  // namespace

void PersonRecord::Encode(uint8_t* out) const {
  PutWord(out, 0, static_cast<uint16_t>(status));
  // Both values share one byte. Female (3) with child number 2 gives 3 + 8 = 11. The masks keep a
  // value that is too large from spilling into its neighbour.
  out[2] = static_cast<uint8_t>((sex & 0x03) | ((childNumber & 0x3F) << 2));
  PutString(out, 3, name, kMaxNameLength);
  birthDate.Encode(out + 64);
  PutString(out, 67, birthState, kMaxStateLength);
  PutWord(out, 70, birthCounty);
  PutWord(out, 72, birthPlace);
  PutWord(out, 74, static_cast<uint16_t>(christening));
  deathDate.Encode(out + 76);
  PutString(out, 79, deathState, kMaxStateLength);
  PutWord(out, 82, deathCounty);
  PutWord(out, 84, deathPlace);
  PutWord(out, 86, static_cast<uint16_t>(will));
  PutWord(out, 88, static_cast<uint16_t>(burial));
  PutWord(out, 90, occupation);
  PutWord(out, 92, static_cast<uint16_t>(father));
  PutWord(out, 94, static_cast<uint16_t>(mother));
  PutWord(out, 96, static_cast<uint16_t>(spouse));
  PutWord(out, 98, note);
  PutWord(out, 100, static_cast<uint16_t>(immigration));
  PutWord(out, 102, flags);
  PutWord(out, 104, static_cast<uint16_t>(ordinances));
  PutWord(out, 106, static_cast<uint16_t>(sources));
  std::copy(reserved.begin(), reserved.end(), out + 108);
}

PersonRecord::Bytes PersonRecord::Encode() const {
  Bytes b{};
  Encode(b.data());
  return b;
}

PersonRecord PersonRecord::Decode(const uint8_t* in) {
  PersonRecord r;
  r.status = GetInt(in, 0);
  r.sex = in[2] & 0x03;
  r.childNumber = static_cast<uint8_t>(in[2] >> 2);
  r.name = GetString(in, 3, kMaxNameLength);
  r.birthDate = StoredDate::Decode(in + 64);
  r.birthState = GetString(in, 67, kMaxStateLength);
  r.birthCounty = GetWord(in, 70);
  r.birthPlace = GetWord(in, 72);
  r.christening = GetInt(in, 74);
  r.deathDate = StoredDate::Decode(in + 76);
  r.deathState = GetString(in, 79, kMaxStateLength);
  r.deathCounty = GetWord(in, 82);
  r.deathPlace = GetWord(in, 84);
  r.will = GetInt(in, 86);
  r.burial = GetInt(in, 88);
  r.occupation = GetWord(in, 90);
  r.father = GetInt(in, 92);
  r.mother = GetInt(in, 94);
  r.spouse = GetInt(in, 96);
  r.note = GetWord(in, 98);
  r.immigration = GetInt(in, 100);
  r.flags = GetWord(in, 102);
  r.ordinances = GetInt(in, 104);
  r.sources = GetInt(in, 106);
  // The reserved bytes are carried along, so reading and writing back a record keeps them.
  std::copy(in + 108, in + 112, r.reserved.begin());
  return r;
}

PersonRecord PersonRecord::NewPerson() {
  PersonRecord r;
  r.name = std::string(1, kNameSeparator);
  return r;
}

// With the high byte first, 255 becomes 00 FF and 256 becomes 01 00, so comparing keys as strings
// follows the numbers. The result is two bytes long even when one is zero.
std::string PersonKey(int number) {
  const auto v = static_cast<uint16_t>(number);
  return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}

int PersonFromKey(std::string_view key, size_t at) {
  const auto byte = [&](size_t i) {
    return i < key.size() ? static_cast<uint8_t>(key[i]) : uint8_t{0};
  };
  return static_cast<int16_t>((byte(at) << 8) | byte(at + 1));
}

std::string Surname(std::string_view name) { return SurnamePart(name); }
std::string GivenNames(std::string_view name) { return GivenPart(name); }

std::string ComposeName(std::string_view surname, std::string_view givenNames) {
  std::string name(surname);
  name += kNameSeparator;
  name += givenNames;
  // The cut falls at the end: a surname of 40 characters and the separator leave room for 19
  // characters of given names.
  if (name.size() > static_cast<size_t>(kMaxNameLength)) name.resize(kMaxNameLength);
  return name;
}

// A name without a separator (not written by this program) is taken whole as the surname,
// so that editing such a record does not lose its text.
std::string SurnameForEdit(std::string_view name) {
  size_t sep = name.find(kNameSeparator);
  return std::string(name.substr(0, sep));
}

std::string GivenNamesForEdit(std::string_view name) {
  size_t sep = name.find(kNameSeparator);
  // When the separator is last, sep + 1 equals the size, for which substr gives an empty string.
  return sep == std::string_view::npos ? std::string() : std::string(name.substr(sep + 1));
}

// The child number comes last, so a search by the first two bytes finds the children of one
// parent, and by four bytes those of a couple, in child-number order.
std::string ChildKey(int parent1, int parent2, int childNumber) {
  return PersonKey(parent1) + PersonKey(parent2) + static_cast<char>(childNumber);
}

}  // namespace kscrib
