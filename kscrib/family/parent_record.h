// ParentRecord: a further pair of parents of a person, one 16-byte record of CHRISTEN.DAT
// (sharing the file and its free list with the christening records; a parent record is
// reached only through Parent.IX#).
//
//   offset size field
//   0      2    status: 0 while in use; the free-list link once deleted
//   2      2    reserved, 0 (a christening record has its person number here)
//   4      2    father: person number, 0 if none
//   6      2    mother: person number, 0 if none
//   8      2    child: the person the record belongs to
//   10     1    child number: 1..62, or 0 when not given
//   11     2    note (line pool reference)
//   13     3    reserved, 0
//
// Integers are 16-bit little-endian. A record is stored only when a father or a mother is
// given. Parent.IX# (key 2 bytes, duplicates allowed, data reference = the CHRISTEN.DAT
// record) holds PersonKey(child) for each parent record of that child.
#pragma once

#include <array>
#include <cstdint>

namespace kscrib {

inline constexpr int kParentRecordSize = 16;

struct ParentRecord {
  int16_t status = 0;
  int16_t reserved = 0;
  int16_t father = 0;
  int16_t mother = 0;
  int16_t child = 0;
  uint8_t childNumber = 0;  // 0 not given
  uint16_t note = 0;
  std::array<uint8_t, 3> tail{};

  using Bytes = std::array<uint8_t, kParentRecordSize>;
  void Encode(uint8_t* out) const;
  Bytes Encode() const;
  static ParentRecord Decode(const uint8_t* in);

  bool HasParent() const { return father != 0 || mother != 0; }
  // The child-number byte of the record's Person.IXC keys: the number, 63 when not given.
  int KeyChildNumber() const;

  bool operator==(const ParentRecord&) const = default;
};

}  // namespace kscrib
