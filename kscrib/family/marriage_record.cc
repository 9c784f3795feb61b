/*
 * Converts a marriage between its struct and its 22 bytes on file, and builds the index keys from
 * its persons and key date. Encode and Decode must use the same offsets, or existing records would
 * be misread.
 */
#include "kscrib/family/marriage_record.h"

#include "kscrib/persons/person_record.h"
#include "kscrib/text/record_bytes.h"

namespace kscrib {

void MarriageRecord::Encode(uint8_t* out) const {
  PutWord(out, 0, static_cast<uint16_t>(status));
  PutWord(out, 2, static_cast<uint16_t>(husband));
  PutWord(out, 4, static_cast<uint16_t>(wife));
  date.Encode(out + 6);
  secondDate.Encode(out + 9);
  out[12] = kind;
  PutString(out, 13, state, kMaxStateLength);
  PutWord(out, 16, county);
  PutWord(out, 18, place);
  PutWord(out, 20, remark);
}

MarriageRecord::Bytes MarriageRecord::Encode() const {
  Bytes b{};
  Encode(b.data());
  return b;
}

MarriageRecord MarriageRecord::Decode(const uint8_t* in) {
  MarriageRecord r;
  r.status = GetInt(in, 0);
  r.husband = GetInt(in, 2);
  r.wife = GetInt(in, 4);
  r.date = StoredDate::Decode(in + 6);
  r.secondDate = StoredDate::Decode(in + 9);
  r.kind = in[12];
  r.state = GetString(in, 13, kMaxStateLength);
  r.county = GetWord(in, 16);
  r.place = GetWord(in, 18);
  r.remark = GetWord(in, 20);
  return r;
}

StoredDate MarriageRecord::KeyDate() const { return IsEmptyDate(date) ? secondDate : date; }

int MarriageRecord::SpouseOf(int person) const {
  // Without this test an incomplete record, with 0 on one side, would name its other person as the
  // spouse of nobody.
  if (person == 0) return 0;
  if (husband == person) return wife;
  if (wife == person) return husband;
  return 0;
}

std::string MarriageKey(int p, int q, const StoredDate& keyDate) {
  std::string key = PersonKey(p);
  // Byte 2 goes first so that it weighs most when keys are compared; this gives the date order
  // among one person's keys.
  key += static_cast<char>(keyDate.bytes[2]);
  key += static_cast<char>(keyDate.bytes[1]);
  key += static_cast<char>(keyDate.bytes[0]);
  return key + PersonKey(q);
}

}  // namespace kscrib
