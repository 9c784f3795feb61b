/*
 * Turns the event records into fixed-size byte blocks and back. Each Encode clears its whole block
 * and then writes the fields at fixed offsets, and the matching Decode reads the same offsets, so
 * the two must change together, and any change makes stored files unreadable. Decode checks
 * nothing: the caller must know which kind of record the bytes hold.
 */
#include "kscrib/events/event_records.h"

#include <cstring>

#include "kscrib/text/record_bytes.h"

namespace kscrib {

namespace {

// Keeps the bit pattern, so a negative number survives the unsigned word: -1 is stored as 65535.
void PutInt(uint8_t* out, int at, int16_t v) { PutWord(out, at, static_cast<uint16_t>(v)); }

}  // namespace

void ChristeningRecord::Encode(uint8_t* out) const {
  // Bytes that no field covers are written as zeros and not as leftovers of the caller's buffer.
  std::memset(out, 0, kChristeningRecordSize);
  PutInt(out, 0, status);
  PutInt(out, 2, person);
  // A string takes one byte more than its longest text: the two-letter state fills bytes 4 to 6,
  // and the county starts at 7.
  PutString(out, 4, state, 2);
  PutWord(out, 7, county);
  PutWord(out, 9, place);
  PutWord(out, 11, note);
  date.Encode(out + 13);
}

ChristeningRecord ChristeningRecord::Decode(const uint8_t* in) {
  ChristeningRecord r;
  r.status = GetInt(in, 0);
  r.person = GetInt(in, 2);
  r.state = GetString(in, 4, 2);
  r.county = GetWord(in, 7);
  r.place = GetWord(in, 9);
  r.note = GetWord(in, 11);
  r.date = StoredDate::Decode(in + 13);
  return r;
}

void ImmigrationRecord::Encode(uint8_t* out) const {
  std::memset(out, 0, kImmigrationRecordSize);
  PutInt(out, 0, status);
  PutInt(out, 2, person);
  PutWord(out, 4, originCountry);
  PutWord(out, 6, originPlace);
  PutString(out, 8, state, 2);
  PutWord(out, 11, county);
  PutWord(out, 13, place);
  PutWord(out, 15, note);
  // A date takes three bytes, here 17 to 19.
  date.Encode(out + 17);
}

ImmigrationRecord ImmigrationRecord::Decode(const uint8_t* in) {
  ImmigrationRecord r;
  r.status = GetInt(in, 0);
  r.person = GetInt(in, 2);
  r.originCountry = GetWord(in, 4);
  r.originPlace = GetWord(in, 6);
  r.state = GetString(in, 8, 2);
  r.county = GetWord(in, 11);
  r.place = GetWord(in, 13);
  r.note = GetWord(in, 15);
  r.date = StoredDate::Decode(in + 17);
  return r;
}

void CemeteryRecord::Encode(uint8_t* out) const {
  std::memset(out, 0, kDeathsRecordSize);
  PutInt(out, 0, status);
  // Cemeteries and burials share one file and record size. A burial has its cemetery's number in
  // this word, so the marker must never equal a real cemetery number.
  PutInt(out, 2, kCemeteryMarker);
  PutString(out, 4, name, kMaxCemeteryName);
  PutString(out, 40, state, 2);
  PutWord(out, 43, county);
  PutWord(out, 45, place);
  PutWord(out, 47, note);
}

// The marker is not looked at, so a burial passed in here would decode into nonsense.
CemeteryRecord CemeteryRecord::Decode(const uint8_t* in) {
  CemeteryRecord r;
  r.status = GetInt(in, 0);
  r.name = GetString(in, 4, kMaxCemeteryName);
  r.state = GetString(in, 40, 2);
  r.county = GetWord(in, 43);
  r.place = GetWord(in, 45);
  r.note = GetWord(in, 47);
  return r;
}

void BurialRecord::Encode(uint8_t* out) const {
  std::memset(out, 0, kDeathsRecordSize);
  PutInt(out, 0, status);
  PutInt(out, 2, cemetery);
  // The name has bytes 4 to 39, up to the person at 40, just as a cemetery's name runs up to its
  // state.
  PutString(out, 4, name, kMaxTombstoneName);
  PutInt(out, 40, person);
  birth.Encode(out + 42);
  death.Encode(out + 45);
  PutWord(out, 48, inscription);
  PutWord(out, 50, note);
}

BurialRecord BurialRecord::Decode(const uint8_t* in) {
  BurialRecord r;
  r.status = GetInt(in, 0);
  r.cemetery = GetInt(in, 2);
  r.name = GetString(in, 4, kMaxTombstoneName);
  r.person = GetInt(in, 40);
  r.birth = StoredDate::Decode(in + 42);
  r.death = StoredDate::Decode(in + 45);
  r.inscription = GetWord(in, 48);
  r.note = GetWord(in, 50);
  return r;
}

void WillRecord::Encode(uint8_t* out) const {
  std::memset(out, 0, kWillRecordSize);
  PutInt(out, 0, status);
  PutInt(out, 2, person);
  date.Encode(out + 4);
  probate.Encode(out + 7);
  // A single byte between the probate date (7 to 9) and the state at 11.
  out[10] = kind;
  PutString(out, 11, state, 2);
  PutWord(out, 14, county);
  PutWord(out, 16, place);
  PutWord(out, 18, note);
}

WillRecord WillRecord::Decode(const uint8_t* in) {
  WillRecord r;
  r.status = GetInt(in, 0);
  r.person = GetInt(in, 2);
  r.date = StoredDate::Decode(in + 4);
  r.probate = StoredDate::Decode(in + 7);
  r.kind = in[10];  // a value above 2 reads as not stated where it is shown
  r.state = GetString(in, 11, 2);
  r.county = GetWord(in, 14);
  r.place = GetWord(in, 16);
  r.note = GetWord(in, 18);
  return r;
}

// A date without a code, or a code without a date, still counts as an entry.
bool Ordinance::Empty() const { return IsEmptyDate(date) && code.empty(); }

bool OrdinanceRecord::Empty() const {
  for (const Ordinance& o : ordinances) {
    if (!o.Empty()) return false;
  }
  return true;
}

void OrdinanceRecord::Encode(uint8_t* out) const {
  std::memset(out, 0, kOrdinanceRecordSize);
  // Slots of 7 bytes, three for the date and four for the code: the second has its date at 7 and
  // its code at 10. Unlike the other records, this one writes no status word.
  for (int i = 0; i < kOrdinances; ++i) {
    ordinances[i].date.Encode(out + 7 * i);
    PutString(out, 7 * i + 3, ordinances[i].code, kMaxOrdinanceCode);
  }
}

OrdinanceRecord OrdinanceRecord::Decode(const uint8_t* in) {
  OrdinanceRecord r;
  for (int i = 0; i < kOrdinances; ++i) {
    r.ordinances[i].date = StoredDate::Decode(in + 7 * i);
    r.ordinances[i].code = GetString(in, 7 * i + 3, kMaxOrdinanceCode);
  }
  return r;
}

void SourceRecord::Encode(uint8_t* out) const {
  std::memset(out, 0, kSourceRecordSize);
  PutInt(out, 0, status);
  PutInt(out, 2, next);
  for (int i = 0; i < kCitationsPerRecord; ++i) {
    const Citation& c = citations[i];
    // The text decides whether a slot is used, so a type without text is lost and comes back as
    // type 0.
    if (c.text.empty()) continue;  // an unused slot stays zeros
    // Slots are 62 bytes after the 4-byte head, one for the type and 61 for the text; the second
    // starts at 66.
    out[4 + 62 * i] = c.type;
    PutString(out, 5 + 62 * i, c.text, kMaxCitationText);
  }
}

SourceRecord SourceRecord::Decode(const uint8_t* in) {
  SourceRecord r;
  r.status = GetInt(in, 0);
  // The number of the record that continues the list.
  r.next = GetInt(in, 2);
  for (int i = 0; i < kCitationsPerRecord; ++i) {
    r.citations[i].type = in[4 + 62 * i];
    r.citations[i].text = GetString(in, 5 + 62 * i, kMaxCitationText);
  }
  return r;
}

const char* SourceTypeShortLabel(int type) {
  static const char* const kLabels[] = {"Nme..", "Bth..", "BPl..", "Dth..",
                                        "DPl..", "Fth..", "Mth..", "Oth.."};
  // Types count from 1 and the table from 0. A type out of range, such as the 0 of an unused slot,
  // gets the label of type kSourceTypes, so the table needs that many entries.
  return kLabels[(type >= 1 && type <= kSourceTypes ? type : kSourceTypes) - 1];
}

const char* SourceTypeLongLabel(int type) {
  static const char* const kLabels[] = {"Name....", "Birth...", "BPlace..", "Death...",
                                        "DPlace..", "Father..", "Mother..", "Other..."};
  // Same order and fallback as the short labels, with each label 8 characters wide instead of 5.
  return kLabels[(type >= 1 && type <= kSourceTypes ? type : kSourceTypes) - 1];
}

}  // namespace kscrib
