// The event records a person points at, each in a data file of its own (record 0 is the
// header of every file). Integers are 16-bit little-endian; a string is a length byte and
// its maximum of characters, the unused bytes written as zeros.
//
// ChristeningRecord, CHRISTEN.DAT, 16 bytes (the file also holds the parent records, which
// have 0 where a christening has its person):
//   0  2  status (0 = in use)          7  2  county (county pool)
//   2  2  person christened            9  2  place line (line pool)
//   4  3  state code, up to 2          11 2  note line (line pool)
//                                      13 3  date (StoredDate)
//
// ImmigrationRecord, MIGRATE.DAT, 20 bytes:
//   0  2  status                       11 2  destination county (county pool)
//   2  2  person                       13 2  destination place line
//   4  2  country of origin (county)   15 2  note line
//   6  2  place of origin (line pool)  17 3  date
//   8  3  destination state code
//
// DEATHS.DAT, 52 bytes, two kinds told apart by offset 2: -1 a CemeteryRecord, else the
// cemetery's record number in a BurialRecord.
//   CemeteryRecord                     BurialRecord
//   0  2  status                       0  2  status
//   2  2  -1                           2  2  cemetery record number
//   4  36 name, up to 35, not empty    4  36 tombstone name: surname, separator, given
//   40 3  state code                   40 2  person buried
//   43 2  county (county pool)         42 3  tombstone date of birth
//   45 2  place line                   45 3  tombstone date of death
//   47 2  note line                    48 2  inscription (line pool)
//   49 3  0                            50 2  tombstone note line (line pool)
//
// WillRecord, WILLS.DAT, 20 bytes:
//   0  2  status                       11 3  state code
//   2  2  person                       14 2  county (county pool)
//   4  3  date of the will or estate   16 2  place line
//   7  3  probate date                 18 2  note line
//   10 1  kind: 0 not stated, 1 will, 2 estate
//
// OrdinanceRecord, LDS.DAT, 28 bytes, no status word: four times a date (3) and a code
// (length byte and up to 3 characters): sealing to parents, baptism, endowment, sealing to
// spouse.
//
// SourceRecord, SOURCES.DAT, 190 bytes:
//   0  2  status                       4  62 citation 1: type byte 1..8, then a length
//   2  2  next record of the chain,    66 62 citation 2  byte and up to 60 characters
//         0 = last                     128 62 citation 3
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kscrib/dates/stored_date.h"
#include "kscrib/text/little_endian.h"

namespace kscrib {

inline constexpr int kChristeningRecordSize = 16;
inline constexpr int kImmigrationRecordSize = 20;
inline constexpr int kDeathsRecordSize = 52;
inline constexpr int kWillRecordSize = 20;
inline constexpr int kOrdinanceRecordSize = 28;
inline constexpr int kSourceRecordSize = 190;

inline constexpr int kMaxCemeteryName = 35;
inline constexpr int kMaxTombstoneName = 35;
inline constexpr int16_t kCemeteryMarker = -1;

struct ChristeningRecord {
  int16_t status = 0;
  int16_t person = 0;
  std::string state;
  uint16_t county = 0, place = 0, note = 0;
  StoredDate date;

  void Encode(uint8_t* out) const;
  static ChristeningRecord Decode(const uint8_t* in);
  bool operator==(const ChristeningRecord&) const = default;
};

struct ImmigrationRecord {
  int16_t status = 0;
  int16_t person = 0;
  uint16_t originCountry = 0, originPlace = 0;
  std::string state;
  uint16_t county = 0, place = 0, note = 0;
  StoredDate date;

  void Encode(uint8_t* out) const;
  static ImmigrationRecord Decode(const uint8_t* in);
  bool operator==(const ImmigrationRecord&) const = default;
};

struct CemeteryRecord {
  int16_t status = 0;
  std::string name;
  std::string state;
  uint16_t county = 0, place = 0, note = 0;

  void Encode(uint8_t* out) const;
  static CemeteryRecord Decode(const uint8_t* in);
  bool operator==(const CemeteryRecord&) const = default;
};

struct BurialRecord {
  int16_t status = 0;
  int16_t cemetery = 0;
  std::string name;  // tombstone name
  int16_t person = 0;
  StoredDate birth, death;
  uint16_t inscription = 0, note = 0;

  void Encode(uint8_t* out) const;
  static BurialRecord Decode(const uint8_t* in);
  bool operator==(const BurialRecord&) const = default;
};

// The kind word of a DEATHS.DAT record.
inline int16_t DeathsKind(const uint8_t* in) {
  return GetInt(in, 2);
}

enum WillKind : uint8_t { kWillNotStated = 0, kWill = 1, kEstate = 2 };

struct WillRecord {
  int16_t status = 0;
  int16_t person = 0;
  StoredDate date, probate;
  uint8_t kind = kWillNotStated;
  std::string state;
  uint16_t county = 0, place = 0, note = 0;

  void Encode(uint8_t* out) const;
  static WillRecord Decode(const uint8_t* in);
  bool operator==(const WillRecord&) const = default;
};

struct Ordinance {
  StoredDate date;
  std::string code;  // up to 3 characters
  bool Empty() const;
  bool operator==(const Ordinance&) const = default;
};

inline constexpr int kOrdinances = 4;
inline constexpr int kMaxOrdinanceCode = 3;

struct OrdinanceRecord {
  std::array<Ordinance, kOrdinances> ordinances{};  // parents, baptism, endowment, spouse

  bool Empty() const;
  void Encode(uint8_t* out) const;
  static OrdinanceRecord Decode(const uint8_t* in);
  bool operator==(const OrdinanceRecord&) const = default;
};

inline constexpr int kCitationsPerRecord = 3;
inline constexpr int kMaxCitations = 21;
inline constexpr int kMaxSourceRecords = 23;
inline constexpr int kMaxCitationText = 60;
inline constexpr int kSourceTypes = 8;

struct Citation {
  uint8_t type = 0;  // 1..8, 0 only in an unused slot
  std::string text;  // empty: the slot is unused
  bool operator==(const Citation&) const = default;
};

struct SourceRecord {
  int16_t status = 0;
  int16_t next = 0;
  std::array<Citation, kCitationsPerRecord> citations{};

  void Encode(uint8_t* out) const;
  static SourceRecord Decode(const uint8_t* in);
  bool operator==(const SourceRecord&) const = default;
};

// The labels of the source types 1..8 (anything else reads as 8).
const char* SourceTypeShortLabel(int type);
const char* SourceTypeLongLabel(int type);

}  // namespace kscrib
