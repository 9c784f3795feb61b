/*
 * Works out from the records themselves which are in use, then makes everything derived from them
 * agree: references, flag bits, back references, free lists and index files. OpenDataFiles has to
 * succeed before Run, which goes through the steps in a fixed order. The steps share inUse_, a
 * table of marks for each data file, and textDates_, the COUNTY.DAT records that dates name; both
 * are filled first and steer the rest. Changes are told through the log callback, one line each.
 */
#include "kscrutil/repair.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "kscrib/dates/stored_date.h"
#include "kscrib/events/event_records.h"
#include "kscrib/events/event_store.h"
#include "kscrib/family/index_check.h"
#include "kscrib/family/marriage_record.h"
#include "kscrib/family/parent_record.h"
#include "kscrib/notes/history_file.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/storage/fatal.h"
#include "kscrib/text/little_endian.h"
#include "kscrib/text/names.h"
#include "kscrib/textlines/text_line.h"
#include "platform/dos_error.h"

namespace kscrutil {

using namespace kscrib;

namespace {

using Items = std::multiset<std::pair<std::string, int>>;

// The status word of record n (a whole record is read).
int16_t Status(DataFile& file, int n, std::vector<uint8_t>& rec) {
  rec.resize(static_cast<size_t>(file.RecLen()));
  file.ReadRaw(n, rec.data());
  // Only 0 counts as in use, because a free record keeps its free-list link in this same word.
  return GetInt(rec.data());
}

// The items of an index as they are on the disk, read through a storage of its own that
// writes nothing. False when the file is missing or damaged.
bool ReadItems(platform::FileSystem& fs, const std::string& path, const IndexFileSpec& spec,
               Items* items, std::string* why) {
  Storage storage(fs);
  storage.SetReadOnly(true);
  IndexFile index(storage);
  // Errors thrown by a bad old index are caught here and turned into a reason, so they cannot stop
  // the rebuild that replaces it.
  try {
    index.Open(path, spec.keyLen, spec.duplicates, platform::Access::kRead);
    if (!storage.StorageOk()) {
      *why = "it was missing";
      return false;
    }
    // A faulty index is not walked at all: its keys would be no sound base for the list of added
    // and removed keys.
    const std::vector<Fault> faults = index.Verify();
    if (!faults.empty()) {
      *why = "it had " + std::to_string(faults.size()) + " fault(s), the first at page " +
             std::to_string(faults.front().record) + ": " + faults.front().what;
      return false;
    }
    index.ClearPosition();
    std::string key;
    int data = 0;
    // The bound ends the walk even if Next went on finding keys: an index of 10 pages gives at
    // most 10 * 32 + 1 = 321 items.
    const int64_t bound = int64_t{index.file().Length()} * 32 + 1;
    for (int64_t i = 0; i < bound && index.Next(data, key); ++i) items->insert({key, data});
    return true;
  } catch (const RunTimeError&) {
    *why = "its header, free list or root could not be read";
  } catch (const FatalIoError& e) {
    *why = "it could not be read: " + platform::DosErrorText(e.code);
  }
  return false;
}

// Drops a reference that fails its check: ref becomes 0 and the change is described.
template <typename Ref>
void Check(Ref& ref, bool ok, const char* field, std::vector<std::string>& changes) {
  if (ref == 0 || ok) return;
  changes.push_back(std::string(field) + " " + std::to_string(ref) +
                    " names no record in use; the reference is dropped");
  ref = 0;
}

}  // namespace

DatabaseRepair::DatabaseRepair(Storage& storage, std::string dir,
                               std::function<void(const std::string&)> log)
    : storage_(storage), dir_(std::move(dir)), log_(std::move(log)) {
  // The file objects exist from the start, though not yet open, so that OpenDataFiles and Data can
  // reach each one by its id.
  for (auto& f : data_) f = std::make_unique<DataFile>(storage_);
}

DatabaseRepair::~DatabaseRepair() = default;

// Takes any number a damaged record may hold: 0, negative numbers and numbers past the end of the
// table give false. Before the tables are filled in Run the answer is false for every record.
bool DatabaseRepair::InUse(DataFileId id, int n) const {
  const std::vector<bool>& used = inUse_[id];
  return n > 0 && static_cast<size_t>(n) < used.size() && used[static_cast<size_t>(n)];
}

// A PERSONS.DAT record numbered above kMaxPersons can be in use and so stay out of the free list,
// yet no reference to it as a person is accepted.
bool DatabaseRepair::IsPerson(int n) const { return n <= kMaxPersons && InUse(kPersons, n); }

void DatabaseRepair::Change(DataFileId id, int record, const std::string& what) {
  log_(std::string(kDataFiles[id].name) + ": record " + std::to_string(record) + ": " + what);
}

bool DatabaseRepair::OpenDataFiles() {
  for (int i = 0; i < kDataFileCount; ++i) {
    const DataFileSpec& spec = kDataFiles[static_cast<size_t>(i)];
    DataFile& f = *data_[static_cast<size_t>(i)];
    const std::string path = dir_ + spec.name;
    // The return value is the number of bytes added to fill up a cut last record. Length counts
    // the header as record 0, so the last record is Length() - 1: with a length of 8, the cut was
    // in record 7.
    const int64_t added = f.OpenForRepair(path, spec.recLen);
    if (added > 0) {
      log_(std::string(spec.name) + ": cut inside record " + std::to_string(f.Length() - 1) +
           "; made whole with " + std::to_string(added) + " zero byte(s)");
      // A piece of nothing but zeros held no record: it is not taken for one in use.
      std::vector<uint8_t> rec(static_cast<size_t>(f.RecLen()));
      f.ReadRaw(f.Length() - 1, rec.data());
      // Its status word would read as 0, which means in use. The number is kept for
      // MarkStatusWordRecords, where 0 stands for no such piece, as record 0 is the header.
      if (std::all_of(rec.begin(), rec.end(), [](uint8_t b) { return b == 0; })) {
        emptyPiece_[static_cast<size_t>(i)] = f.Length() - 1;
      }
    }
    // A file that did not open is made empty, and the state of the storage is asked again for the
    // Create. If that fails too, the false returned keeps Recover from calling Run.
    if (!storage_.StorageOk()) {
      f.Create(path, spec.recLen);
      if (!storage_.StorageOk()) {
        log_(std::string(spec.name) + ": missing, and it cannot be created");
        return false;
      }
      log_(std::string(spec.name) + ": missing; made empty");
    }
  }
  // The scratch pad and the macros are records 1-48 of MACROS.DAT, never free.
  DataFile& macros = Data(kMacros);
  // Record 0 is the header, so the length has to reach 49. A file of length 40 gets 49 - 40 = 9
  // records.
  if (macros.Length() <= kMacroRecords) {
    const int added = kMacroRecords + 1 - macros.Length();
    // The free list is emptied first so that Add lengthens the file. If it filled free records
    // instead, the length that the loop waits for would not grow.
    macros.RebuildFreeList({});
    std::array<uint8_t, kMacroRecLen> empty{};
    while (macros.Length() <= kMacroRecords) macros.Add(empty.data());
    log_(std::string(kDataFiles[kMacros].name) + ": " + std::to_string(added) +
         " empty record(s) added (the scratch pad and the macros take 48)");
  }
  return true;
}

// Sizes and fills the marks for the files whose records carry a status word. The header's entry,
// number 0, stays false. MACROS.DAT records count as in use whatever their first word holds.
void DatabaseRepair::MarkStatusWordRecords() {
  for (DataFileId id : {kPersons, kSources, kPNotes, kMarry, kChristen, kMigrate, kDeaths, kWills,
                        kCounty, kMacros}) {
    DataFile& f = Data(id);
    std::vector<bool>& used = inUse_[id];
    used.assign(static_cast<size_t>(f.Length()), false);
    std::vector<uint8_t> rec;
    for (int n = 1; n < f.Length(); ++n) {
      used[static_cast<size_t>(n)] = id == kMacros || Status(f, n, rec) == 0;
    }
    if (emptyPiece_[id] > 0 && id != kMacros) used[static_cast<size_t>(emptyPiece_[id])] = false;
  }
  // LDS.DAT has no status word to go by. Its marks start out false and are set in
  // CollectTextDates, from the persons that name its records.
  inUse_[kLds].assign(static_cast<size_t>(Data(kLds).Length()), false);
}

// Gathers the COUNTY.DAT records that dates of records in use name, and marks the LDS.DAT records
// that persons name. A text date's own first bytes may look like those of a free record, so
// without the marks set at the end RebuildFreeLists would put it in the free list and its text
// would be lost.
void DatabaseRepair::CollectTextDates() {
  DataFile& county = Data(kCounty);
  // A text date names a record of the file; a county line in use (status word 0 and a
  // name) is no text date, whatever a damaged date says.
  std::vector<uint8_t> named(static_cast<size_t>(county.RecLen()));
  const auto take = [&](const StoredDate& d) {
    const uint16_t t = TextRecordOf(d);
    // A number outside COUNTY.DAT is not put in the set, which is how DropReferences later knows
    // that the date must be emptied.
    if (!county.ValidRecordNumber(t)) return;
    county.ReadRaw(t, named.data());
    const TextLineRecord line = DecodeTextLine(named.data(), kCountyPool);
    // If record 1 is the county line "Bucks" in use, a date naming text date 1 does not claim it:
    // the county stays and the date is emptied later. A record that is in use by its status word
    // but has no text is accepted as a text date.
    if (!line.InUse() || line.text.empty()) textDates_.insert(t);
  };
  const auto each = [&](DataFileId id, auto use) {
    std::vector<uint8_t> rec(static_cast<size_t>(Data(id).RecLen()));
    for (int n = 1; n < Data(id).Length(); ++n) {
      if (!InUse(id, n)) continue;
      Data(id).ReadRaw(n, rec.data());
      use(rec.data());
    }
  };
  DataFile& lds = Data(kLds);
  each(kPersons, [&](const uint8_t* r) {
    const PersonRecord p = PersonRecord::Decode(r);
    take(p.birthDate);
    take(p.deathDate);
    // An ordinance record is in use when a person names it.
    if (lds.ValidRecordNumber(p.ordinances)) inUse_[kLds][static_cast<size_t>(p.ordinances)] = true;
  });
  each(kMarry, [&](const uint8_t* r) {
    const MarriageRecord m = MarriageRecord::Decode(r);
    take(m.date);
    take(m.secondDate);
  });
  each(kChristen, [&](const uint8_t* r) {
    const ChristeningRecord c = ChristeningRecord::Decode(r);
    // With person 0 the record is a parent record, which has no date to take.
    if (c.person != 0) take(c.date);
  });
  each(kMigrate, [&](const uint8_t* r) { take(ImmigrationRecord::Decode(r).date); });
  each(kDeaths, [&](const uint8_t* r) {
    if (DeathsKind(r) == kCemeteryMarker) return;
    const BurialRecord b = BurialRecord::Decode(r);
    take(b.birth);
    take(b.death);
  });
  each(kWills, [&](const uint8_t* r) {
    const WillRecord w = WillRecord::Decode(r);
    take(w.date);
    take(w.probate);
  });
  // This walk has to follow the one over the persons, which sets the LDS.DAT marks; before it, no
  // ordinance record would be visited.
  each(kLds, [&](const uint8_t* r) {
    for (const Ordinance& o : OrdinanceRecord::Decode(r).ordinances) take(o.date);
  });
  // Whatever else a text date's bytes look like, a record a date names is in use.
  for (int t : textDates_) inUse_[kCounty][static_cast<size_t>(t)] = true;
}

// Clears references whose target failed the marking and empties dates that name no text date. The
// marks themselves do not change here: a will whose person loses the reference to it stays in use
// and is kept.
void DatabaseRepair::DropReferences() {
  const auto line = [&](int n) { return InUse(kPNotes, n); };
  const auto countyLine = [&](int n) { return IsCounty(n); };
  const auto date = [&](StoredDate& d, const char* field, std::vector<std::string>& changes) {
    const uint16_t t = TextRecordOf(d);
    // Dates that are not text dates pass untouched, whatever they hold; only the reference into
    // COUNTY.DAT is judged.
    if (!d.IsTextDate() || textDates_.count(t)) return;
    changes.push_back(std::string(field) + ": text date " + std::to_string(t) +
                      " names no text date of COUNTY.DAT; the date is emptied");
    d = StoredDate{};
  };
  // A CHRISTEN.DAT record in use that names its person (a parent record has 0 there).
  const auto christeningRecord = [&](int n) {
    // The mark is tested before the read, so a damaged number past the end of the file is never
    // handed to ReadRaw.
    if (!InUse(kChristen, n)) return false;
    uint8_t r[kChristeningRecordSize] = {};
    Data(kChristen).ReadRaw(n, r);
    return ChristeningRecord::Decode(r).person != 0;
  };
  // A DEATHS.DAT record in use that is a burial, not a cemetery.
  const auto burialRecord = [&](int n) {
    if (!InUse(kDeaths, n)) return false;
    uint8_t r[kDeathsRecordSize] = {};
    Data(kDeaths).ReadRaw(n, r);
    return DeathsKind(r) != kCemeteryMarker;
  };
  // Reads every record in use of a file, lets fix mend it, and writes back what changed.
  const auto each = [&](DataFileId id, auto fix) {
    DataFile& f = Data(id);
    std::vector<uint8_t> rec(static_cast<size_t>(f.RecLen()));
    for (int n = 1; n < f.Length(); ++n) {
      if (!InUse(id, n)) continue;
      f.ReadRaw(n, rec.data());
      std::vector<std::string> changes;
      // fix encodes into the buffer only when it has noted a change, so a record with nothing to
      // drop is not written and keeps its bytes exactly.
      fix(rec.data(), changes);
      if (changes.empty()) continue;
      // The record is written before its lines are logged, so a write that throws leaves no line
      // telling of a change that was not made.
      f.Put(n, rec.data());
      for (const std::string& c : changes) Change(id, n, c);
    }
  };

  each(kPersons, [&](uint8_t* r, std::vector<std::string>& c) {
    PersonRecord p = PersonRecord::Decode(r);
    Check(p.father, IsPerson(p.father), "father", c);
    Check(p.mother, IsPerson(p.mother), "mother", c);
    Check(p.spouse, IsPerson(p.spouse), "spouse", c);
    Check(p.christening, christeningRecord(p.christening), "christening", c);
    Check(p.immigration, InUse(kMigrate, p.immigration), "immigration", c);
    Check(p.will, InUse(kWills, p.will), "will", c);
    Check(p.burial, burialRecord(p.burial), "burial", c);
    // CollectTextDates marked each valid number found in a person in use, so what fails here is a
    // number outside LDS.DAT.
    Check(p.ordinances, InUse(kLds, p.ordinances), "ordinances", c);
    Check(p.sources, InUse(kSources, p.sources), "sources", c);
    Check(p.birthCounty, countyLine(p.birthCounty), "birth county", c);
    Check(p.deathCounty, countyLine(p.deathCounty), "death county", c);
    Check(p.birthPlace, line(p.birthPlace), "birth place line", c);
    Check(p.deathPlace, line(p.deathPlace), "death place line", c);
    Check(p.occupation, line(p.occupation), "occupation line", c);
    Check(p.note, line(p.note), "note line", c);
    date(p.birthDate, "birth date", c);
    date(p.deathDate, "death date", c);
    if (!c.empty()) p.Encode(r);
  });
  each(kMarry, [&](uint8_t* r, std::vector<std::string>& c) {
    MarriageRecord m = MarriageRecord::Decode(r);
    Check(m.husband, IsPerson(m.husband), "husband", c);
    Check(m.wife, IsPerson(m.wife), "wife", c);
    Check(m.county, countyLine(m.county), "county", c);
    Check(m.place, line(m.place), "place line", c);
    Check(m.remark, line(m.remark), "remark line", c);
    date(m.date, "date", c);
    date(m.secondDate, "second date", c);
    if (!c.empty()) m.Encode(r);
  });
  each(kChristen, [&](uint8_t* r, std::vector<std::string>& c) {
    // Two kinds of record share the file and are told apart by this field. Taking one for the
    // other would check, and write back, the wrong fields.
    if (ChristeningRecord::Decode(r).person == 0) {  // a parent record
      ParentRecord p = ParentRecord::Decode(r);
      Check(p.father, IsPerson(p.father), "father", c);
      Check(p.mother, IsPerson(p.mother), "mother", c);
      Check(p.note, line(p.note), "note line", c);
      if (!c.empty()) p.Encode(r);
      return;
    }
    // The person number is left for MendBackReferences. Setting it to 0 here would turn the
    // christening into a parent record.
    ChristeningRecord x = ChristeningRecord::Decode(r);
    Check(x.county, countyLine(x.county), "county", c);
    Check(x.place, line(x.place), "place line", c);
    Check(x.note, line(x.note), "note line", c);
    date(x.date, "date", c);
    if (!c.empty()) x.Encode(r);
  });
  each(kMigrate, [&](uint8_t* r, std::vector<std::string>& c) {
    ImmigrationRecord x = ImmigrationRecord::Decode(r);
    Check(x.originCountry, countyLine(x.originCountry), "country of origin", c);
    Check(x.originPlace, line(x.originPlace), "place of origin line", c);
    Check(x.county, countyLine(x.county), "destination county", c);
    Check(x.place, line(x.place), "destination place line", c);
    Check(x.note, line(x.note), "note line", c);
    date(x.date, "date", c);
    if (!c.empty()) x.Encode(r);
  });
  each(kDeaths, [&](uint8_t* r, std::vector<std::string>& c) {
    // Cemeteries and burials share DEATHS.DAT; the marker decides which layout the record is
    // decoded and encoded with.
    if (DeathsKind(r) == kCemeteryMarker) {
      CemeteryRecord x = CemeteryRecord::Decode(r);
      Check(x.county, countyLine(x.county), "county", c);
      Check(x.place, line(x.place), "place line", c);
      Check(x.note, line(x.note), "note line", c);
      if (!c.empty()) x.Encode(r);
      return;
    }
    BurialRecord x = BurialRecord::Decode(r);
    Check(x.inscription, line(x.inscription), "inscription line", c);
    Check(x.note, line(x.note), "note line", c);
    date(x.birth, "tombstone date of birth", c);
    date(x.death, "tombstone date of death", c);
    if (!c.empty()) x.Encode(r);
  });
  each(kWills, [&](uint8_t* r, std::vector<std::string>& c) {
    WillRecord x = WillRecord::Decode(r);
    Check(x.county, countyLine(x.county), "county", c);
    Check(x.place, line(x.place), "place line", c);
    Check(x.note, line(x.note), "note line", c);
    date(x.date, "date", c);
    date(x.probate, "probate date", c);
    if (!c.empty()) x.Encode(r);
  });
  each(kLds, [&](uint8_t* r, std::vector<std::string>& c) {
    OrdinanceRecord x = OrdinanceRecord::Decode(r);
    for (Ordinance& o : x.ordinances) date(o.date, "ordinance date", c);
    if (!c.empty()) x.Encode(r);
  });
  each(kSources, [&](uint8_t* r, std::vector<std::string>& c) {
    SourceRecord x = SourceRecord::Decode(r);
    // Dropping the link ends the chain at this record. Records further along stay in use, as their
    // own status words say.
    Check(x.next, InUse(kSources, x.next), "next record of the chain", c);
    if (!c.empty()) x.Encode(r);
  });
}

// Works out two flag bits of each person afresh: one from the parent records, the other from the
// history note files in the directory. The other bits of flags are carried over unchanged.
void DatabaseRepair::MendFlagBits() {
  std::set<int> parentChildren;
  {
    DataFile& christenings = Data(kChristen);
    ParentRecord::Bytes rec{};
    // The buffer is the size of a ParentRecord, so the file is read only when its record length is
    // the same.
    for (int n = 1; christenings.RecLen() == kParentRecordSize && n < christenings.Length(); ++n) {
      if (!InUse(kChristen, n)) continue;
      christenings.ReadRaw(n, rec.data());
      const ParentRecord r = ParentRecord::Decode(rec.data());
      // The field is 0 in a parent record; a christening has its person there and says nothing
      // about this bit.
      if (r.reserved == 0) parentChildren.insert(r.child);
    }
  }
  DataFile& persons = Data(kPersons);
  PersonRecord::Bytes rec{};
  for (int n = 1; n < persons.Length() && n <= kMaxPersons; ++n) {
    if (!InUse(kPersons, n)) continue;
    persons.ReadRaw(n, rec.data());
    PersonRecord p = PersonRecord::Decode(rec.data());
    const uint16_t before = p.flags;
    const auto set = [&](uint16_t bit, bool on) {
      // With flags 6 and bit 4, on gives 6 | 4 = 6, no change, and off gives 6 & ~4 = 2.
      p.flags = static_cast<uint16_t>(on ? p.flags | bit : p.flags & ~bit);
    };
    set(person_flag::kParentRecords, parentChildren.count(n) > 0);
    set(person_flag::kHistoryNote, storage_.files().FileExists(HistoryFileName(dir_, n)));
    if (p.flags == before) continue;
    const auto told = [&](uint16_t bit, const char* what, const std::string& why) {
      // A person can be here for one bit alone; the bit that kept its value gets no line.
      if ((p.flags & bit) == (before & bit)) return;
      Change(kPersons, n, std::string(what) + ((p.flags & bit) ? " set: " : " cleared: ") + why);
    };
    told(person_flag::kParentRecords, "has-parent-records bit",
         parentChildren.count(n) ? "a parent record has the person as its child"
                                 : "no parent record has the person as its child");
    told(person_flag::kHistoryNote, "has-notes bit",
         (p.flags & person_flag::kHistoryNote) ? HistoryFileName("", n) + " is there"
                                               : "there is no " + HistoryFileName("", n));
    p.Encode(rec.data());
    persons.Put(n, rec.data());
  }
}

// Follows each person's references to the event files and mends a record whose own person number
// names nobody in use. If persons 3 and 8 both name such a record, 3 comes first and takes it; at
// 8 the number is a person in use and stays. DropReferences must have run, so that the references
// followed here lead to records of the right kind.
void DatabaseRepair::MendBackReferences() {
  DataFile& persons = Data(kPersons);
  PersonRecord::Bytes rec{};
  for (int n = 1; n < persons.Length() && n <= kMaxPersons; ++n) {
    if (!InUse(kPersons, n)) continue;
    persons.ReadRaw(n, rec.data());
    const PersonRecord p = PersonRecord::Decode(rec.data());
    for (const auto& [eventFile, eventRecord] :
         {std::pair{kChristen, static_cast<int>(p.christening)},
          std::pair{kMigrate, static_cast<int>(p.immigration)},
          std::pair{kDeaths, static_cast<int>(p.burial)},
          std::pair{kWills, static_cast<int>(p.will)}}) {
      const DataFileId id = eventFile;  // named again: a lambda may not take a binding
      const int record = eventRecord;
      if (record == 0 || !InUse(id, record)) continue;
      DataFile& f = Data(id);
      std::vector<uint8_t> event(static_cast<size_t>(f.RecLen()));
      f.ReadRaw(record, event.data());
      if (id == kDeaths && DeathsKind(event.data()) == kCemeteryMarker) continue;
      const auto mend = [&](auto x) {
        // A record two persons share names one of them; 0 is a parent record's mark.
        if (x.person == 0 || x.person == n || IsPerson(x.person)) return;
        Change(id, record, "person " + std::to_string(x.person) +
                               " is no person in use; the record is person " +
                               std::to_string(n) + "'s");
        x.person = static_cast<int16_t>(n);
        // x is a decoded copy: the new number has to be encoded into the event buffer before Put
        // can write it.
        x.Encode(event.data());
        f.Put(record, event.data());
      };
      switch (id) {
        case kChristen: mend(ChristeningRecord::Decode(event.data())); break;
        case kMigrate: mend(ImmigrationRecord::Decode(event.data())); break;
        case kWills: mend(WillRecord::Decode(event.data())); break;
        default: mend(BurialRecord::Decode(event.data())); break;
      }
    }
  }
}

// Takes as free every record that is not marked, so the marks must be complete by now: an unmarked
// record is open to reuse after this step.
void DatabaseRepair::RebuildFreeLists() {
  for (int i = 0; i < kDataFileCount; ++i) {
    const auto id = static_cast<DataFileId>(i);
    DataFile& f = Data(id);
    std::vector<int> free;
    for (int n = 1; n < f.Length(); ++n) {
      if (!InUse(id, n)) free.push_back(n);
    }
    const std::vector<int> before = f.FreeList();
    const std::vector<Fault> faults = f.Verify();
    const std::set<int> was(before.begin(), before.end());
    const std::set<int> now(free.begin(), free.end());
    // The lists are compared as sets, so a different order alone is no reason to rebuild. A header
    // that says 7 for a free list of 2 has the right set, but Verify reports the fault and the
    // file is rebuilt.
    if (faults.empty() && was == now) continue;
    for (int n : free) {
      if (!was.count(n)) Change(id, n, "not in use and not in the free list; now free");
    }
    for (int n : before) {
      if (!now.count(n)) Change(id, n, "in use but in the free list; taken out of it");
    }
    for (const Fault& fault : faults) {
      log_(std::string(kDataFiles[id].name) + ": header: " + fault.what);
    }
    f.RebuildFreeList(free);
    log_(std::string(kDataFiles[id].name) + ": header and free list rebuilt: " +
         std::to_string(free.size()) + " free of " + std::to_string(f.Length() - 1) + " records");
  }
}

// Collects the keys of all the indexes in memory from the mended records, then replaces the index
// files one by one and logs how each differs from what it held. It relies on DropReferences: a
// reference that is not 0 is read here without another test.
void DatabaseRepair::RebuildIndexes() {
  std::array<Items, kIndexFileCount> keys;
  std::map<std::string, int> locations;  // Location.IX# key -> event bits
  const auto location = [&](const std::string& where, int person, int bit) {
    // One key stands for a place and a person, and its events are joined as bits. A person born
    // and buried in the same county gets a single item holding kBirth | kBurial. An empty place
    // gives no key.
    if (!where.empty()) locations[where + PersonKey(person)] |= bit;
  };
  const int lastPerson = std::min(Data(kPersons).Length() - 1, kMaxPersons);
  PersonRecord::Bytes pb{};
  for (int n = 1; n <= lastPerson; ++n) {
    if (!IsPerson(n)) continue;
    Data(kPersons).ReadRaw(n, pb.data());
    const PersonRecord p = PersonRecord::Decode(pb.data());
    keys[kPersonIxn].insert({NameKey(p.name), n});
    // A child is keyed once under each known parent, with the other parent second: father 1 and
    // mother 2 give ChildKey(1, 2, ...) and ChildKey(2, 1, ...), both leading to child n.
    if (p.father != 0) keys[kPersonIxc].insert({ChildKey(p.father, p.mother, p.childNumber), n});
    if (p.mother != 0) keys[kPersonIxc].insert({ChildKey(p.mother, p.father, p.childNumber), n});
    if (p.spouse != 0) keys[kSpouseIx].insert({PersonKey(p.spouse), n});
    location(LocationKey(p.birthState, p.birthCounty), n, location_bit::kBirth);
    location(LocationKey(p.deathState, p.deathCounty), n, location_bit::kDeath);
    // One buffer serves the four event files read below, so it has to hold the longest of their
    // records.
    uint8_t rec[kDeathsRecordSize] = {};
    if (p.christening != 0) {
      Data(kChristen).ReadRaw(p.christening, rec);
      location(EventRecords::LocationOf(ChristeningRecord::Decode(rec)), n,
               location_bit::kChristening);
    }
    if (p.immigration != 0) {
      Data(kMigrate).ReadRaw(p.immigration, rec);
      const ImmigrationRecord m = ImmigrationRecord::Decode(rec);
      location(EventRecords::DestinationOf(m), n, location_bit::kDestination);
      location(EventRecords::OriginOf(m), n, location_bit::kOrigin);
    }
    if (p.will != 0) {
      Data(kWills).ReadRaw(p.will, rec);
      location(EventRecords::LocationOf(WillRecord::Decode(rec)), n, location_bit::kWill);
    }
    if (p.burial != 0) {
      Data(kDeaths).ReadRaw(p.burial, rec);
      const int cemetery = BurialRecord::Decode(rec).cemetery;
      // DropReferences does not check a burial's cemetery number, so it is tested here before the
      // read. The number was copied out first because the same buffer now receives the cemetery.
      if (InUse(kDeaths, cemetery)) {
        Data(kDeaths).ReadRaw(cemetery, rec);
        if (DeathsKind(rec) == kCemeteryMarker) {
          location(EventRecords::LocationOf(CemeteryRecord::Decode(rec)), n, location_bit::kBurial);
        }
      }
    }
  }
  // This buffer is shared by the loops over marriages, christenings, deaths and text lines, and
  // must hold the longest record of any of those files.
  uint8_t rec[kSourceRecordSize] = {};
  for (int n = 1; n < Data(kMarry).Length(); ++n) {
    if (!InUse(kMarry, n)) continue;
    Data(kMarry).ReadRaw(n, rec);
    const MarriageRecord m = MarriageRecord::Decode(rec);
    // The program keys only a record joining two different persons; another one is kept
    // as it is, reached by no key.
    if (!m.Complete()) {
      Change(kMarry, n, "joins no two persons in use; kept without keys");
      continue;
    }
    // Each spouse gets a key with the other as partner, and each gets the marriage bit for the
    // place, so the record can be found from either side.
    for (const auto& [p, q] : {std::pair{m.husband, m.wife}, std::pair{m.wife, m.husband}}) {
      keys[kMarryIxn].insert({MarriageKey(p, q, m.KeyDate()), n});
      location(LocationKey(m.state, m.county), p, location_bit::kMarriage);
    }
  }
  for (int n = 1; n < Data(kChristen).Length(); ++n) {
    if (!InUse(kChristen, n)) continue;
    Data(kChristen).ReadRaw(n, rec);
    const ParentRecord r = ParentRecord::Decode(rec);
    // Passes over christenings, and over parent records whose child is no person in use; those
    // stay in the file without a key.
    if (r.reserved != 0 || !IsPerson(r.child)) continue;
    keys[kParentIx].insert({PersonKey(r.child), n});
    for (const auto& [first, second] :
         {std::pair{r.father, r.mother}, std::pair{r.mother, r.father}}) {
      if (first == 0) continue;
      const std::pair<std::string, int> item{ChildKey(first, second, r.KeyChildNumber()), r.child};
      // The items are a multiset and would hold the same pair twice. A parent record can give the
      // very key that the child's own father and mother gave above, so it is added only if absent.
      if (!keys[kPersonIxc].count(item)) keys[kPersonIxc].insert(item);
    }
  }
  for (int n = 1; n < Data(kDeaths).Length(); ++n) {
    if (!InUse(kDeaths, n)) continue;
    Data(kDeaths).ReadRaw(n, rec);
    if (DeathsKind(rec) == kCemeteryMarker) {
      // Cemetery names go into the same index as the names of persons; burials go into kDeathIx
      // under the number of their cemetery.
      keys[kPersonIxn].insert({CemeteryKey(CemeteryRecord::Decode(rec).name), n});
    } else {
      keys[kDeathIx].insert({CemeteryIndexKey(BurialRecord::Decode(rec).cemetery), n});
    }
  }
  for (auto [id, kind] : {std::pair{kPNotes, kLinePool}, std::pair{kCounty, kCountyPool}}) {
    for (int n = 1; n < Data(id).Length(); ++n) {
      // COUNTY.DAT also holds text dates, which are marked in use as well, so InUse would not be
      // enough to pick out the county lines.
      if (id == kPNotes ? !InUse(id, n) : !IsCounty(n)) continue;
      Data(id).ReadRaw(n, rec);
      keys[kPNotesIxn].insert({LineKey(DecodeTextLine(rec, kind).text, kind), n});
    }
  }
  for (const auto& [key, bits] : locations) keys[kLocationIx].insert({key, bits});

  for (int i = 0; i < kIndexFileCount; ++i) {
    const IndexFileSpec& spec = kIndexFiles[static_cast<size_t>(i)];
    const std::string path = dir_ + spec.name;
    const std::string name = spec.name;
    Items old;
    std::string why;
    // The old keys have to be read before Create, which starts the file afresh.
    const bool readable = ReadItems(storage_.files(), path, spec, &old, &why);
    IndexFile index(storage_);
    index.Create(path, spec.keyLen, spec.duplicates);
    // Recover catches this, logs the file and the error and stops; the indexes after this one are
    // then not rebuilt in this run.
    if (!storage_.StorageOk()) throw FatalIoError{storage_.LastIoResult(), path, 0};
    for (const auto& [key, data] : keys[static_cast<size_t>(i)]) index.AddKey(data, key);
    index.Flush();
    index.Close();
    const Items& now = keys[static_cast<size_t>(i)];
    // An old index that could not be read gives nothing to compare with, so one line tells the
    // number of keys and the reason, such as "Person.IXN: rebuilt with 6 key(s); it was missing".
    if (!readable) {
      log_(name + ": rebuilt with " + std::to_string(now.size()) + " key(s); " + why);
      continue;
    }
    std::vector<std::pair<std::string, int>> added, removed;
    // set_difference needs both sides sorted, which a multiset is, and it counts repeats: an item
    // held twice before and once now is listed as removed once. An index with the same items logs
    // nothing.
    std::set_difference(now.begin(), now.end(), old.begin(), old.end(), std::back_inserter(added));
    std::set_difference(old.begin(), old.end(), now.begin(), now.end(),
                        std::back_inserter(removed));
    for (const auto& [key, data] : added) {
      log_(name + ": key \"" + ShowKey(key) + "\" of record " + std::to_string(data) + " added");
    }
    for (const auto& [key, data] : removed) {
      log_(name + ": key \"" + ShowKey(key) + "\" of record " + std::to_string(data) + " removed");
    }
  }
}

// The order matters. The marks come first because each later step asks them, references are
// dropped before anything follows them, and the indexes come last because their keys are made from
// the mended fields.
void DatabaseRepair::Run() {
  MarkStatusWordRecords();
  CollectTextDates();
  DropReferences();
  MendFlagBits();
  MendBackReferences();
  RebuildFreeLists();
  // The data files are flushed before the first index is replaced, so a run that stops among the
  // indexes leaves mended data from which the next run can make them again.
  for (auto& f : data_) f->Flush();
  RebuildIndexes();
  for (auto& f : data_) f->Close();
}

}  // namespace kscrutil
