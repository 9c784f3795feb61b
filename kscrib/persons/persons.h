// Folder kscrib/persons/: the person records (library kscrib_person_records: PersonRecord,
// ParentRecord, the keys and the index upkeep of Persons, usable by any form or report) and
// the family records (kscrib_family_records: marriages, parent records, Find's lists) below
// the person screen (library kscrib_persons), which reaches other subsystems only through the
// interfaces of person_services.h; the family forms and Find (kscrib_family_forms,
// family_services.h) implement some of those interfaces.
//
// The persons of the database: reading and writing person records, adding a person within
// the capacity, and keeping the person indexes in line with the records.
//
// Indexes kept here (every key allows duplicates but Location.IX#):
//   Person.IXN    NameKey(name)                          -> person number
//   Person.IXC    PersonKey(parent 1) + PersonKey(parent 2) + child number byte -> the child
//   Spouse.IX#    PersonKey(spouse named in the record)  -> the person naming the spouse
//   Location.IX#  LocationKey + PersonKey(person)        -> the event bits at that location
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kscrib/persons/person_files.h"
#include "kscrib/persons/person_record.h"

namespace kscrib {

inline constexpr int64_t kAddDiskGuard = 2000;     // bytes free needed to add a person
inline constexpr int64_t kLowDiskWarning = 10000;  // below this the screen warns

// What a person number stands for in PERSONS.DAT.
enum class PersonState { kNotRecord, kDeleted, kInUse };

// The fields whose changes touch the indexes, as they were before an edit.
struct IndexedFields {
  std::string name;  // empty: the person has no name key yet (a new person)
  int father = 0, mother = 0, spouse = 0, childNumber = kChildNumberNotGiven;
  static IndexedFields Of(const PersonRecord& r);
};

enum class AddRefusal { kNone, kFull, kLowDisk };

struct AddResult {
  int number = 0;  // 0 when refused
  AddRefusal refusal = AddRefusal::kNone;
  bool linkedRecord = false;    // the reused number still begins keys of other persons
  bool linkedMarriage = false;  // ... among them a Marry.IXN key
};

class Persons {
 public:
  // freeSpace reports the free bytes on the data drive.
  Persons(PersonFiles files, std::function<int64_t()> freeSpace)
      : files_(files), freeSpace_(std::move(freeSpace)) {}

  PersonFiles& files() { return files_; }

  // Records in use: record count - free records - 1.
  int UsedPersons();
  int RecordCount() { return files_.persons.RecordCount(); }
  // Digits of the record count plus one, at most 4: wide enough for every person number
  // in the file, a reused high one included.
  int NumberWidth();
  int64_t FreeSpace() { return freeSpace_ ? freeSpace_() : INT64_MAX; }

  PersonState StateOf(int number);
  bool IsPerson(int number) { return StateOf(number) == PersonState::kInUse; }
  // Reads the record of number; false (and record untouched) when it is not a record.
  bool Read(int number, PersonRecord& record);
  void Write(int number, const PersonRecord& record);
  // The name to show for a number: the person's, or the not-yet-entered / deleted name.
  std::string NameOf(int number);

  // Adds a new person's record (zeros, separator alone, child number 63) unless the database
  // is full or the drive nearly so. The indexes are written after the form, by Reindex.
  AddResult Add();

  // Brings the indexes from before to the record's present fields; only what changed.
  void Reindex(int number, const IndexedFields& before, const PersonRecord& after);

  // Person.IXC keys of a child (add or remove).
  void UpdateChildKeys(int father, int mother, int childNumber, int person, bool add);

  // Location.IX# event bits.
  void SetLocationBit(const std::string& locationKey, int person, int bit);
  void ClearLocationBit(const std::string& locationKey, int person, int bit);
  void MoveLocationBit(const std::string& oldKey, const std::string& newKey, int person, int bit);
  // The bits of an entry, 0 when it does not exist.
  int LocationBits(const std::string& locationKey, int person);

  // True when some key of the index begins with prefix.
  static bool HasKeyWithPrefix(KeyIndex& index, const std::string& prefix);
  // Positions the index on the item (key, data); false when there is none.
  static bool PositionOn(KeyIndex& index, const std::string& key, int data);

 private:
  PersonFiles files_;
  std::function<int64_t()> freeSpace_;
};

}  // namespace kscrib
