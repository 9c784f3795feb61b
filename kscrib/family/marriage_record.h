// MarriageRecord: one record of MARRY.DAT, 22 bytes, joining two persons.
//
//   offset size field
//   0      2    status: 0 while in use; the free-list link once deleted
//   2      2    husband: person number
//   4      2    wife: person number
//   6      3    date (StoredDate)
//   9      3    second date (StoredDate): shown in parentheses after the date, and taking
//               its place as the key date when the date is empty
//   12     1    kind: 0 marriage, 1 divorce
//   13     3    state: length byte + up to 2 characters
//   16     2    county (county pool reference)
//   18     2    place (line pool reference)
//   20     2    remark (line pool reference)
//
// Integers are 16-bit little-endian. A record is stored only when both persons are given and
// differ.
//
// Marry.IXN (key 7 bytes, duplicates allowed, data reference = the MARRY.DAT record) holds
// two keys per record joining p and q with key date d:
//   PersonKey(p) + d byte 2, byte 1, byte 0 + PersonKey(q)
//   PersonKey(q) + the same three bytes     + PersonKey(p)
// so the keys beginning with PersonKey(p) list p's marriages in date order, and characters
// 6-7 of each key name the other spouse.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kscrib/dates/stored_date.h"

namespace kscrib {

inline constexpr int kMarriageRecordSize = 22;
inline constexpr uint8_t kMarriageKind = 0, kDivorceKind = 1;

struct MarriageRecord {
  int16_t status = 0;
  int16_t husband = 0;
  int16_t wife = 0;
  StoredDate date;
  StoredDate secondDate;
  uint8_t kind = kMarriageKind;
  std::string state;  // at most 2 characters
  uint16_t county = 0;
  uint16_t place = 0;
  uint16_t remark = 0;

  using Bytes = std::array<uint8_t, kMarriageRecordSize>;
  void Encode(uint8_t* out) const;
  Bytes Encode() const;
  static MarriageRecord Decode(const uint8_t* in);

  bool Divorce() const { return kind == kDivorceKind; }
  // Both persons given and different: the only records that are stored.
  bool Complete() const { return husband != 0 && wife != 0 && husband != wife; }
  // The date, or the second date when the date is empty.
  StoredDate KeyDate() const;
  // The other person of the record, 0 when person is neither.
  int SpouseOf(int person) const;

  bool operator==(const MarriageRecord&) const = default;
};

// The Marry.IXN key of p's side of a record with q.
std::string MarriageKey(int p, int q, const StoredDate& keyDate);

}  // namespace kscrib
