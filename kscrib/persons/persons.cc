/*
 * Keeps person records and their indexes in step, though the two are written separately. Add
 * stores a blank record with no keys, Write replaces a record without touching an index, and
 * Reindex then moves the keys from the old field values to the new. A caller must therefore take
 * the IndexedFields before editing, or the old keys can't be found for removal. Location entries
 * are kept apart from this, bit by bit.
 */
#include "kscrib/persons/persons.h"

#include <string>

#include "kscrib/text/names.h"

namespace kscrib {

IndexedFields IndexedFields::Of(const PersonRecord& r) {
  return IndexedFields{r.name, r.father, r.mother, r.spouse, r.childNumber};
}

int Persons::UsedPersons() {
  // The 1 taken off is record 0, which is never a person number: 10 records with 2 free leave 7
  // persons.
  return files_.persons.RecordCount() - files_.persons.FreeRecords() - 1;
}

int Persons::NumberWidth() {
  const int digits = static_cast<int>(std::to_string(files_.persons.RecordCount()).size());
  return std::min(digits + 1, 4);
}

PersonState Persons::StateOf(int number) {
  if (number <= 0 || number > kMaxPersons || number >= files_.persons.RecordCount()) {
    return PersonState::kNotRecord;
  }
  PersonRecord::Bytes b{};
  files_.persons.Get(number, b.data());
  // A nonzero value in either of the first two bytes marks the record deleted.
  return (b[0] | b[1]) == 0 ? PersonState::kInUse : PersonState::kDeleted;
}

bool Persons::Read(int number, PersonRecord& record) {
  // Only the range is checked, so a deleted record is decoded too and gives true; use StateOf to
  // tell them apart.
  if (number <= 0 || number >= files_.persons.RecordCount()) return false;
  PersonRecord::Bytes b{};
  files_.persons.Get(number, b.data());
  record = PersonRecord::Decode(b.data());
  return true;
}

void Persons::Write(int number, const PersonRecord& record) {
  files_.persons.Put(number, record.Encode().data());
}

std::string Persons::NameOf(int number) {
  PersonRecord r;
  switch (StateOf(number)) {
    case PersonState::kNotRecord:
      return NotYetEnteredName();
    case PersonState::kDeleted:
      return DeletedPersonName();
    case PersonState::kInUse:
      break;
  }
  Read(number, r);
  return r.name;
}

AddResult Persons::Add() {
  AddResult result;
  if (UsedPersons() >= kMaxPersons) {
    result.refusal = AddRefusal::kFull;
    return result;
  }
  if (FreeSpace() < kAddDiskGuard) {
    result.refusal = AddRefusal::kLowDisk;
    return result;
  }
  result.number = files_.persons.Add(PersonRecord::NewPerson().Encode().data());
  // The number may have belonged to a deleted person, so keys that begin with it can already
  // exist; they are reported, not removed.
  const std::string key = PersonKey(result.number);
  result.linkedMarriage = HasKeyWithPrefix(files_.marriages, key);
  result.linkedRecord = result.linkedMarriage || HasKeyWithPrefix(files_.spouses, key) ||
                        HasKeyWithPrefix(files_.children, key);
  return result;
}

void Persons::Reindex(int number, const IndexedFields& before, const PersonRecord& after) {
  if (before.name != after.name) {
    if (!before.name.empty()) files_.names.DeleteKey(number, NameKey(before.name));
    files_.names.AddKey(number, NameKey(after.name));
  }
  // Both parents and the child number are part of each child key, so a change in one of them
  // replaces the whole set, old keys first.
  if (before.father != after.father || before.mother != after.mother ||
      before.childNumber != after.childNumber) {
    UpdateChildKeys(before.father, before.mother, before.childNumber, number, false);
    UpdateChildKeys(after.father, after.mother, after.childNumber, number, true);
  }
  if (before.spouse != after.spouse) {
    if (before.spouse != 0) files_.spouses.DeleteKey(number, PersonKey(before.spouse));
    if (after.spouse != 0) files_.spouses.AddKey(number, PersonKey(after.spouse));
  }
}

void Persons::UpdateChildKeys(int father, int mother, int childNumber, int person, bool add) {
  const auto apply = [&](const std::string& key) {
    if (add) {
      files_.children.AddKey(person, key);
    } else {
      files_.children.DeleteKey(person, key);
    }
  };
  // With father 5 and mother 7 the child gets two keys, 5+7 and 7+5, so a prefix search on either
  // parent finds it. An unknown parent (0) gets no key of its own.
  if (father != 0) apply(ChildKey(father, mother, childNumber));
  if (mother != 0) apply(ChildKey(mother, father, childNumber));
}

int Persons::LocationBits(const std::string& locationKey, int person) {
  if (locationKey.empty()) return 0;
  std::string key = locationKey + PersonKey(person);
  // Search overwrites key with the one it lands on, so the wanted key is kept for comparison.
  const std::string wanted = key;
  int bits = 0;
  if (files_.locations.Search(bits, key) && key == wanted) return bits;
  return 0;
}

void Persons::SetLocationBit(const std::string& locationKey, int person, int bit) {
  if (locationKey.empty()) return;
  const std::string key = locationKey + PersonKey(person);
  const int bits = LocationBits(locationKey, person);
  // The bits are the data stored with the key, so changing them means deleting the item and adding
  // it again: 1 with bit 4 added becomes 5.
  if (bits != 0) {
    if ((bits | bit) == bits) return;
    files_.locations.DeleteKey(bits, key);
  }
  files_.locations.AddKey(bits | bit, key);
}

void Persons::ClearLocationBit(const std::string& locationKey, int person, int bit) {
  if (locationKey.empty()) return;
  const std::string key = locationKey + PersonKey(person);
  const int bits = LocationBits(locationKey, person);
  if (bits == 0 || (bits & bit) == 0) return;
  files_.locations.DeleteKey(bits, key);
  // An entry whose last bit goes is not added back, so 0 bits always means no entry.
  if ((bits & ~bit) != 0) files_.locations.AddKey(bits & ~bit, key);
}

void Persons::MoveLocationBit(const std::string& oldKey, const std::string& newKey, int person,
                              int bit) {
  // Clearing comes first so that equal keys end with the bit set.
  if (!oldKey.empty()) ClearLocationBit(oldKey, person, bit);
  if (!newKey.empty()) SetLocationBit(newKey, person, bit);
}

bool Persons::HasKeyWithPrefix(KeyIndex& index, const std::string& prefix) {
  std::string key = prefix;
  int data = 0;
  return index.Search(data, key) && key.compare(0, prefix.size(), prefix) == 0;
}

bool Persons::PositionOn(KeyIndex& index, const std::string& key, int data) {
  std::string k = key;
  int d = 0;
  bool ok = index.Search(d, k);
  // Duplicates of a key differ only in their data, so the walk goes on until the data matches or
  // the key changes.
  while (ok && k == key) {
    if (d == data) return true;
    ok = index.Next(d, k);
  }
  index.ClearPosition();
  return false;
}

}  // namespace kscrib
