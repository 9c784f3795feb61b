/*
 * Converts a parent record to and from its sixteen stored bytes, and gives the child number in the
 * form the child keys use.
 */
#include "kscrib/family/parent_record.h"

#include <algorithm>

#include "kscrib/persons/person_record.h"
#include "kscrib/text/record_bytes.h"

namespace kscrib {

void ParentRecord::Encode(uint8_t* out) const {
  PutWord(out, 0, static_cast<uint16_t>(status));
  PutWord(out, 2, static_cast<uint16_t>(reserved));
  PutWord(out, 4, static_cast<uint16_t>(father));
  PutWord(out, 6, static_cast<uint16_t>(mother));
  PutWord(out, 8, static_cast<uint16_t>(child));
  out[10] = childNumber;
  PutWord(out, 11, note);
  // Carried over as read, so decoding and encoding a record gives back the same bytes.
  std::copy(tail.begin(), tail.end(), out + 13);
}

ParentRecord::Bytes ParentRecord::Encode() const {
  Bytes b{};
  Encode(b.data());
  return b;
}

ParentRecord ParentRecord::Decode(const uint8_t* in) {
  ParentRecord r;
  r.status = GetInt(in, 0);
  r.reserved = GetInt(in, 2);
  r.father = GetInt(in, 4);
  r.mother = GetInt(in, 6);
  r.child = GetInt(in, 8);
  r.childNumber = in[10];
  r.note = GetWord(in, 11);
  std::copy(in + 13, in + 16, r.tail.begin());
  return r;
}

// A stored 0 gives 63, and so does a damaged 200, so a bad byte never reaches a key.
int ParentRecord::KeyChildNumber() const {
  return childNumber >= 1 && childNumber <= kMaxChildNumber ? childNumber
                                                            : kChildNumberNotGiven;
}

}  // namespace kscrib
