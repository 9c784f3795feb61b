// PersonRecord: one record of PERSONS.DAT, 112 bytes. The record number is the person number
// (1..500) that every other record and index uses to refer to the person.
//
//   offset size field
//   0      2    status: 0 while the person exists; the free-list link once deleted
//   2      1    bits 0-1 sex (0 not given, 1 male, 3 female; 2 never written),
//               bits 2-7 child number within the family, 1..62, 63 = not given
//   3      61   name: length byte + up to 60 characters: surname, separator 0, given names
//   64     3    birth date (StoredDate)
//   67     3    birth state: length byte + up to 2 characters ("X" outside the country)
//   70     2    birth county (county pool reference)
//   72     2    birth place (line pool reference)
//   74     2    christening: CHRISTEN.DAT record, 0 if none
//   76     3    death date (StoredDate)
//   79     3    death state
//   82     2    death county
//   84     2    death place
//   86     2    will: WILLS.DAT record, 0 if none
//   88     2    burial: DEATHS.DAT record, 0 if none
//   90     2    occupation (line pool reference)
//   92     2    father: person number, 0 if none
//   94     2    mother: person number, 0 if none
//   96     2    spouse: person number, 0 if none
//   98     2    note (line pool reference)
//   100    2    immigration: MIGRATE.DAT record, 0 if none
//   102    2    flags: bit 0 father uncertain, bit 1 mother uncertain, bit 2 spouse uncertain,
//               bit 3 has a history note file, bit 4 has parent records
//   104    2    ordinances: LDS.DAT record, 0 if none
//   106    2    sources: first SOURCES.DAT record of the person's chain, 0 if none
//   108    4    reserved, 0
//
// Integers are 16-bit little-endian. The bytes of a string beyond its length are not
// interpreted; they are written as zeros.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kscrib/dates/stored_date.h"

namespace kscrib {

inline constexpr int kPersonRecordSize = 112;
inline constexpr int kMaxPersons = 500;
inline constexpr int kMaxNameLength = 60;
inline constexpr int kMaxStateLength = 2;
inline constexpr int kChildNumberNotGiven = 63;
inline constexpr int kMaxChildNumber = 62;

// Sex bits.
inline constexpr uint8_t kSexNotGiven = 0, kSexMale = 1, kSexFemale = 3;

// Flag bits.
namespace person_flag {
inline constexpr uint16_t kFatherUncertain = 1, kMotherUncertain = 2, kSpouseUncertain = 4,
                          kHistoryNote = 8, kParentRecords = 16;
}

struct PersonRecord {
  int16_t status = 0;
  uint8_t sex = kSexNotGiven;                  // bits 0-1 of byte 2
  uint8_t childNumber = kChildNumberNotGiven;  // bits 2-7 of byte 2
  std::string name;                            // at most 60 characters
  StoredDate birthDate;
  std::string birthState;  // at most 2 characters
  uint16_t birthCounty = 0;
  uint16_t birthPlace = 0;
  int16_t christening = 0;
  StoredDate deathDate;
  std::string deathState;
  uint16_t deathCounty = 0;
  uint16_t deathPlace = 0;
  int16_t will = 0;
  int16_t burial = 0;
  uint16_t occupation = 0;
  int16_t father = 0;
  int16_t mother = 0;
  int16_t spouse = 0;
  uint16_t note = 0;
  int16_t immigration = 0;
  uint16_t flags = 0;
  int16_t ordinances = 0;
  int16_t sources = 0;
  std::array<uint8_t, 4> reserved{};

  using Bytes = std::array<uint8_t, kPersonRecordSize>;
  void Encode(uint8_t* out) const;
  Bytes Encode() const;
  // Reads a record as stored. A string length beyond its field (a damaged record) is cut
  // to the field.
  static PersonRecord Decode(const uint8_t* in);

  // A new person: zeros, the name the separator alone, sex not given, child number 63.
  static PersonRecord NewPerson();

  bool operator==(const PersonRecord&) const = default;
};

// The 2-character key of a person number, high byte first, by which every person-keyed
// index refers to a person; and back (missing bytes count as 0).
std::string PersonKey(int number);
int PersonFromKey(std::string_view key, size_t at = 0);

// The name field: surname, separator, given names.
// Surname: before the separator; "???" when the name begins with it; empty without one.
std::string Surname(std::string_view name);
// Given names: after the separator; "???" when the separator is last; empty without one.
std::string GivenNames(std::string_view name);
// Surname + separator + given names, cut to 60 characters.
std::string ComposeName(std::string_view surname, std::string_view givenNames);
// The parts as the edit form takes them: the "???" readings count as empty.
std::string SurnameForEdit(std::string_view name);
std::string GivenNamesForEdit(std::string_view name);

// The Person.IXC keys of a child: (father, mother, n) when there is a father and
// (mother, father, n) when there is a mother. n is 1..63.
std::string ChildKey(int parent1, int parent2, int childNumber);

}  // namespace kscrib
