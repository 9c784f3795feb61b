/*
 * Reads, writes and deletes event records together with what hangs on them: location bits, index
 * entries, pooled text lines and text dates. Reads check a reference before handing out a record,
 * and the deletions make such checks too, so a reference that fails them is zeroed and no record
 * is touched. Number 0 stands for no record and makes a store add one instead of rewriting.
 * Cemeteries and burials share one data file and are joined by the cemetery's number, so a
 * cemetery is stored before its burial. The delete mode flag changes how the deletions clear
 * location bits.
 */
#include "kscrib/events/event_store.h"

#include <algorithm>
#include <array>
#include <set>

#include "kscrib/persons/location_key.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr int kCemeteryKeyChars = 24;

template <int N>
using Bytes = std::array<uint8_t, N>;

}  // namespace

std::string CemeteryKey(std::string_view name) {
  // The leading character 255 marks cemetery keys within the name index they share with other
  // entries, and it counts towards the 24. "Oak Hill" gives 255 and OAKHILL, 8 characters.
  std::string text = "\xFF" + LettersOnly(name);
  if (text.size() > kCemeteryKeyChars) text.resize(kCemeteryKeyChars);
  return NameKey(text);
}

int CemeteryKeyChars(std::string_view name) {
  // Must count as CemeteryKey does, marker included. A typed name without letters gives 1, so the
  // search compares the marker alone and matches every cemetery.
  return std::min<int>(1 + static_cast<int>(LettersOnly(name).size()), kCemeteryKeyChars);
}

std::string CemeteryIndexKey(int cemetery) { return PersonKey(cemetery); }

std::string TombstoneName(std::string_view surname, std::string_view givenNames) {
  std::string s(surname.substr(0, kMaxTombstoneName - 1));
  // A 10-character surname leaves 24 for the given names, 35 with the separator. A surname cut to
  // 34 leaves 0, and the result ends with the separator.
  const size_t room = kMaxTombstoneName - 1 - s.size();
  return s + kNameSeparator + std::string(givenNames.substr(0, room));
}

// ---- checked reads ----

bool EventRecords::ReadChristening(int record, int person, ChristeningRecord& out) {
  Bytes<kChristeningRecordSize> b{};
  if (!RecordInUse(files_.christenings, record, b.data())) return false;
  ChristeningRecord r = ChristeningRecord::Decode(b.data());
  if (r.person == 0) return false;  // a parent record has 0 here
  if (person != kAnyPerson && r.person != person) return false;
  out = r;
  return true;
}

bool EventRecords::ReadImmigration(int record, int person, ImmigrationRecord& out) {
  Bytes<kImmigrationRecordSize> b{};
  if (!RecordInUse(files_.migrations, record, b.data())) return false;
  ImmigrationRecord r = ImmigrationRecord::Decode(b.data());
  if (person != kAnyPerson && r.person != person) return false;
  out = r;
  return true;
}

bool EventRecords::ReadWill(int record, int person, WillRecord& out) {
  Bytes<kWillRecordSize> b{};
  if (!RecordInUse(files_.wills, record, b.data())) return false;
  WillRecord r = WillRecord::Decode(b.data());
  if (person != kAnyPerson && r.person != person) return false;
  out = r;
  return true;
}

bool EventRecords::ReadCemetery(int record, CemeteryRecord& out) {
  Bytes<kDeathsRecordSize> b{};
  if (!RecordInUse(files_.deaths, record, b.data())) return false;
  // Burials sit in the same file, so being in use is not enough: without the marker a burial's
  // bytes would be decoded as a cemetery.
  if (DeathsKind(b.data()) != kCemeteryMarker) return false;
  out = CemeteryRecord::Decode(b.data());
  return true;
}

bool EventRecords::ReadBurial(int record, int person, BurialRecord& out, CemeteryRecord* cemetery) {
  Bytes<kDeathsRecordSize> b{};
  if (!RecordInUse(files_.deaths, record, b.data())) return false;
  BurialRecord r = BurialRecord::Decode(b.data());
  // The test for a positive number also turns away cemetery records, which hold -1 at this offset.
  // A burial whose cemetery can't be read fails as a whole, so callers get both records or
  // neither.
  if (r.cemetery <= 0 || (person != kAnyPerson && r.person != person)) return false;
  CemeteryRecord c;
  if (!ReadCemetery(r.cemetery, c)) return false;
  out = r;
  if (cemetery) *cemetery = c;
  return true;
}

bool EventRecords::ReadOrdinances(int record, OrdinanceRecord& out) {
  if (!files_.ordinances.ValidRecordNumber(record)) return false;
  Bytes<kOrdinanceRecordSize> b{};
  files_.ordinances.Get(record, b.data());
  out = OrdinanceRecord::Decode(b.data());
  return true;
}

// ---- locations ----

std::string EventRecords::LocationOf(const ChristeningRecord& r) {
  return LocationKey(r.state, r.county);
}
std::string EventRecords::DestinationOf(const ImmigrationRecord& r) {
  return LocationKey(r.state, r.county);
}
std::string EventRecords::OriginOf(const ImmigrationRecord& r) {
  // The country of origin is a county pool reference, so its key is built like a county's under
  // the foreign state code.
  return r.originCountry == 0 ? std::string() : LocationKey(kForeignState, r.originCountry);
}
std::string EventRecords::LocationOf(const WillRecord& r) { return LocationKey(r.state, r.county); }
std::string EventRecords::LocationOf(const CemeteryRecord& r) {
  return LocationKey(r.state, r.county);
}

void EventRecords::RemoveLocationEntry(const std::string& locationKey, int person) {
  // An index entry is deleted by its data and key together, and the data here is the bit set, so
  // the current bits must be looked up first. Zero means there is no entry to delete.
  const int bits = persons_.LocationBits(locationKey, person);
  if (bits != 0) persons_.files().locations.DeleteKey(bits, locationKey + PersonKey(person));
}

void EventRecords::ClearEventBit(const std::string& locationKey, int person, int bit) {
  // In delete mode the first event at a place takes the whole entry, with the bits of the person's
  // other events there; a later deletion at that place then finds no bits and does nothing.
  if (deleteMode_) {
    RemoveLocationEntry(locationKey, person);
  } else {
    persons_.ClearLocationBit(locationKey, person, bit);
  }
}

// ---- writing ----

int EventRecords::Store(RecordFile& file, int number, const uint8_t* bytes) {
  if (number == 0) return file.Add(bytes);
  file.Put(number, bytes);
  return number;
}

int EventRecords::StoreChristening(int number, const ChristeningRecord& r) {
  Bytes<kChristeningRecordSize> b{};
  r.Encode(b.data());
  return Store(files_.christenings, number, b.data());
}

int EventRecords::StoreImmigration(int number, const ImmigrationRecord& r) {
  Bytes<kImmigrationRecordSize> b{};
  r.Encode(b.data());
  return Store(files_.migrations, number, b.data());
}

int EventRecords::StoreWill(int number, const WillRecord& r) {
  Bytes<kWillRecordSize> b{};
  r.Encode(b.data());
  return Store(files_.wills, number, b.data());
}

void EventRecords::StoreOrdinances(int16_t& number, const OrdinanceRecord& r) {
  // A number that is no record of the file is treated as none, so a bad reference leads to a new
  // record and not to a write or deletion at a wrong position.
  if (!files_.ordinances.ValidRecordNumber(number)) number = 0;
  if (r.Empty()) {
    if (number != 0) files_.ordinances.Delete(number);
    number = 0;
    return;
  }
  Bytes<kOrdinanceRecordSize> b{};
  r.Encode(b.data());
  number = static_cast<int16_t>(Store(files_.ordinances, number, b.data()));
}

// ---- deletions ----

void EventRecords::DeleteChristening(int16_t& number, int person) {
  ChristeningRecord r;
  if (ReadChristening(number, person, r)) {
    // The location, dates and lines are known just from the record, so they are released from the
    // copy read above before the record itself goes. The number is zeroed even when the read
    // fails, which drops a bad reference from the person.
    ClearEventBit(LocationOf(r), person, location_bit::kChristening);
    ReleaseTextDate(r.date, dates_);
    ReleaseLine(kCountyPool, r.county);
    ReleaseLine(kLinePool, r.place);
    ReleaseLine(kLinePool, r.note);
    files_.christenings.Delete(number);
  }
  number = 0;
}

void EventRecords::DeleteImmigration(int16_t& number, int person) {
  ImmigrationRecord r;
  if (ReadImmigration(number, person, r)) {
    ClearEventBit(DestinationOf(r), person, location_bit::kDestination);
    // Without a country the origin key is empty, and no origin bit is cleared.
    if (r.originCountry != 0) ClearEventBit(OriginOf(r), person, location_bit::kOrigin);
    ReleaseTextDate(r.date, dates_);
    ReleaseLine(kCountyPool, r.originCountry);
    ReleaseLine(kCountyPool, r.county);
    ReleaseLine(kLinePool, r.originPlace);
    ReleaseLine(kLinePool, r.place);
    ReleaseLine(kLinePool, r.note);
    files_.migrations.Delete(number);
  }
  number = 0;
}

void EventRecords::DeleteWill(int16_t& number, int person) {
  WillRecord r;
  if (ReadWill(number, person, r)) {
    ClearEventBit(LocationOf(r), person, location_bit::kWill);
    ReleaseTextDate(r.date, dates_);
    ReleaseTextDate(r.probate, dates_);
    ReleaseLine(kCountyPool, r.county);
    ReleaseLine(kLinePool, r.place);
    ReleaseLine(kLinePool, r.note);
    files_.wills.Delete(number);
  }
  number = 0;
}

void EventRecords::DeleteBurial(int16_t& number, int person) {
  Bytes<kDeathsRecordSize> b{};
  // ReadBurial is not used here because it fails when the cemetery can't be read. Such a burial is
  // still deleted with its index entry, lines and dates; just the location bit, whose key comes
  // from the cemetery, is skipped.
  if (RecordInUse(files_.deaths, number, b.data())) {
    const BurialRecord r = BurialRecord::Decode(b.data());
    // A cemetery or another person's burial is not this person's to delete.
    if (r.cemetery > 0 && r.person == person) {
      // Burials of one cemetery share the same key, so the burial's number is needed to pick out
      // its entry.
      files_.deathIndex.DeleteKey(number, CemeteryIndexKey(r.cemetery));
      CemeteryRecord c;
      if (ReadCemetery(r.cemetery, c)) ClearEventBit(LocationOf(c), person, location_bit::kBurial);
      ReleaseTextDate(r.birth, dates_);
      ReleaseTextDate(r.death, dates_);
      ReleaseLine(kLinePool, r.inscription);
      ReleaseLine(kLinePool, r.note);
      files_.deaths.Delete(number);
    }
  }
  number = 0;
}

void EventRecords::DeleteOrdinances(int16_t& number) {
  OrdinanceRecord r;
  if (ReadOrdinances(number, r)) {
    for (const Ordinance& o : r.ordinances) ReleaseTextDate(o.date, dates_);
    files_.ordinances.Delete(number);
  }
  number = 0;
}

void EventRecords::DeleteSources(int16_t& first) {
  // The whole chain is read before anything is deleted, because the links to the next records are
  // stored in the records themselves.
  const SourceChain chain = ReadSources(first);
  for (int record : chain.records) files_.sources.Delete(record);
  first = 0;
}

// ---- cemeteries and burials ----

std::vector<int> EventRecords::CemeteriesMatching(std::string_view typed, size_t max) {
  std::vector<int> found;
  if (files_.deaths.RecordCount() <= 1) return found;
  const std::string probe = CemeteryKey(typed);
  const int chars = CemeteryKeyChars(typed);
  KeyIndex& names = persons_.files().names;
  std::string key = probe;
  int data = 0;
  bool ok = names.Search(data, key);
  // Steps count the entries walked, not the cemeteries found, so entries that fail the check below
  // also use up the limit.
  for (size_t steps = 0; ok && steps < kMaxBurialWalk && found.size() < max; ++steps) {
    // Search and Next put the key they reached into key. Keys come in order, so the first one that
    // no longer matches the prefix ends the walk.
    if (!NameKeyPrefixMatches(probe, chars, key)) break;
    CemeteryRecord c;
    if (IsCemeteryKey(key) && ReadCemetery(data, c)) found.push_back(data);
    ok = names.Next(data, key);
  }
  names.ClearPosition();
  return found;
}

std::vector<int> EventRecords::BurialsIn(int cemetery, size_t max) {
  std::vector<int> found;
  const std::string wanted = CemeteryIndexKey(cemetery);
  std::string key = wanted;
  int data = 0;
  bool ok = files_.deathIndex.Search(data, key);
  for (size_t steps = 0; ok && key == wanted && steps < kMaxBurialWalk && found.size() < max;
       ++steps) {
    Bytes<kDeathsRecordSize> b{};
    // An index entry counts when its record is in use and names this cemetery, and a burial listed
    // twice is returned once.
    if (RecordInUse(files_.deaths, data, b.data()) &&
        BurialRecord::Decode(b.data()).cemetery == cemetery &&
        std::find(found.begin(), found.end(), data) == found.end()) {
      found.push_back(data);
    }
    ok = files_.deathIndex.Next(data, key);
  }
  files_.deathIndex.ClearPosition();
  return found;
}

void EventRecords::StoreBurial(BurialEdit& edit, int16_t& personBurial, int person) {
  const std::string location = LocationOf(edit.cemetery);
  Bytes<kDeathsRecordSize> b{};
  edit.cemetery.status = 0;
  edit.cemetery.Encode(b.data());
  // The cemetery gets its number here, before the burial is encoded, because both the burial
  // record and its index key carry that number.
  if (edit.newCemetery || edit.cemeteryNumber == 0) {
    persons_.SetLocationBit(location, person, location_bit::kBurial);
    edit.cemeteryNumber = files_.deaths.Add(b.data());
    persons_.files().names.AddKey(edit.cemeteryNumber, CemeteryKey(edit.cemetery.name));
  } else {
    files_.deaths.Put(edit.cemeteryNumber, b.data());
    // The location bits of a burial follow its cemetery, so a changed state or county affects
    // everyone buried there. The burials come from the index; a new burial is not listed yet and
    // gets its bit at the new location further down.
    if (location != edit.cemeteryLocation) {
      for (int burial : BurialsIn(edit.cemeteryNumber)) {
        Bytes<kDeathsRecordSize> rb{};
        files_.deaths.Get(burial, rb.data());
        const int buried = BurialRecord::Decode(rb.data()).person;
        persons_.MoveLocationBit(edit.cemeteryLocation, location, buried, location_bit::kBurial);
      }
    }
  }
  // Remembering the new location keeps a second store from moving the bits again, and clearing the
  // flags keeps it from adding the records twice.
  edit.cemeteryLocation = location;
  edit.newCemetery = false;

  edit.burial.status = 0;
  edit.burial.cemetery = static_cast<int16_t>(edit.cemeteryNumber);
  edit.burial.person = static_cast<int16_t>(person);
  edit.burial.Encode(b.data());
  if (edit.newBurial || personBurial == 0) {
    persons_.SetLocationBit(location, person, location_bit::kBurial);
    personBurial = static_cast<int16_t>(files_.deaths.Add(b.data()));
    files_.deathIndex.AddKey(personBurial, CemeteryIndexKey(edit.cemeteryNumber));
  } else {
    files_.deaths.Put(personBurial, b.data());
  }
  edit.newBurial = false;
}

bool EventRecords::RenameCemetery(int number, const std::string& newName) {
  CemeteryRecord c;
  if (newName.empty() || !ReadCemetery(number, c)) return false;
  if (c.name == newName) return true;
  // The old key is taken from the name as stored, before it changes.
  const std::string oldKey = CemeteryKey(c.name);
  KeyIndex& names = persons_.files().names;
  names.DeleteKey(number, oldKey);
  c.name = newName.substr(0, kMaxCemeteryName);
  // The key is built from the name as cut to 35 characters, the one stored, so the next rename can
  // rebuild the same key from the record and delete it.
  names.AddKey(number, CemeteryKey(c.name));
  Bytes<kDeathsRecordSize> b{};
  c.Encode(b.data());
  files_.deaths.Put(number, b.data());
  return true;
}

// ---- sources ----

SourceChain EventRecords::ReadSources(int first) {
  SourceChain chain;
  std::set<int> seen;
  int n = first;
  // The set of numbers seen ends a chain that loops: 5, 9, 5 yields records 5 and 9. Full records
  // reach 21 citations after 7 records; the higher record limit leaves room for records with
  // unused slots.
  while (n != 0 && chain.records.size() < kMaxSourceRecords &&
         chain.citations.size() < kMaxCitations && !seen.count(n)) {
    Bytes<kSourceRecordSize> b{};
    if (!RecordInUse(files_.sources, n, b.data())) break;
    seen.insert(n);
    chain.records.push_back(n);
    const SourceRecord r = SourceRecord::Decode(b.data());
    for (const Citation& c : r.citations) {
      if (!c.text.empty() && chain.citations.size() < kMaxCitations) chain.citations.push_back(c);
    }
    n = r.next;
  }
  return chain;
}

std::vector<Citation> SortedCitations(std::vector<Citation> citations) {
  std::vector<Citation> out;
  // Types are put in range first, since the passes below pick up just 1 to 8 and would drop a
  // citation of another type. Types 3, 0, 1, 3 come out as 1, 3, 3, 8.
  for (Citation& c : citations) {
    if (c.type < 1 || c.type > kSourceTypes) c.type = kSourceTypes;
  }
  for (int type = 1; type <= kSourceTypes; ++type) {
    for (const Citation& c : citations) {
      if (c.type == type && !c.text.empty()) out.push_back(c);
    }
  }
  // The cut comes after sorting, so with more than 21 citations it is the highest types that are
  // lost.
  if (out.size() > kMaxCitations) out.resize(kMaxCitations);
  return out;
}

void EventRecords::StoreSources(int16_t& first, const SourceChain& chain,
                                std::vector<Citation> citations) {
  const std::vector<Citation> sorted = SortedCitations(std::move(citations));
  // Rounds up to whole records: 7 citations need (7 + 2) / 3 = 3 records, and none need 0.
  const size_t needed = (sorted.size() + kCitationsPerRecord - 1) / kCitationsPerRecord;
  std::vector<int> records = chain.records;
  Bytes<kSourceRecordSize> b{};
  // Blank records are added first to obtain their numbers, because a record can't be linked to the
  // next before that one has a number. The chain passed in must be the person's current one, as
  // its records are overwritten or deleted by number.
  while (records.size() < needed) {
    SourceRecord().Encode(b.data());
    records.push_back(files_.sources.Add(b.data()));
  }
  // Surplus records go from the end, so the first record keeps its number as long as one citation
  // remains.
  while (records.size() > needed) {
    files_.sources.Delete(records.back());
    records.pop_back();
  }
  for (size_t i = 0; i < records.size(); ++i) {
    SourceRecord r;
    r.next = static_cast<int16_t>(i + 1 < records.size() ? records[i + 1] : 0);
    for (size_t j = 0; j < kCitationsPerRecord; ++j) {
      const size_t at = i * kCitationsPerRecord + j;
      // With 7 citations the third record takes index 6 in its first slot; indexes 7 and 8 lie
      // past the end and leave empty slots, which a read skips.
      if (at < sorted.size()) r.citations[j] = sorted[at];
    }
    r.Encode(b.data());
    files_.sources.Put(records[i], b.data());
  }
  first = static_cast<int16_t>(records.empty() ? 0 : records.front());
}

}  // namespace kscrib
