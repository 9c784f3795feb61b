/*
 * Rebuilds from the data records the keys each index ought to hold, then compares them with the
 * keys it does hold and reports each difference as one line of text. Persons are read first,
 * because the parent records, the child keys and the in-use tests depend on that set. Text dates
 * are collected from persons and marriages before the county pool is read, since those records
 * carry no line key. The files are only read, and faults come out in the order of the comparisons.
 */
#include "kscrib/family/index_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "kscrib/dates/stored_date.h"
#include "kscrib/family/marriage_record.h"
#include "kscrib/family/parent_record.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/text/names.h"
#include "kscrib/textlines/text_line.h"

namespace kscrib {

namespace {

using Keys = std::multiset<std::pair<std::string, int>>;

// Every item of an index. The tree has been verified first, so the walk ends; the bound is
// there all the same.
Keys Items(IndexFile& index) {
  Keys items;
  // The position is cleared so that Next starts at the first key, and again after the walk so that
  // no position is left for later users of the index.
  index.ClearPosition();
  std::string key;
  int data = 0;
  // The bound grows with the file length and is worked out in 64 bits, so the product cannot
  // overflow an int.
  const int64_t bound = int64_t{index.file().Length()} * 32 + 1;
  for (int64_t i = 0; i < bound && index.Next(data, key); ++i) items.insert({key, data});
  index.ClearPosition();
  return items;
}

// Records of a data file that are not in its free list.
std::vector<bool> NotFree(DataFile& file) {
  // Record 0 never counts as used; the vector has at least one element so that used[0] exists even
  // for a file of length 0.
  std::vector<bool> used(static_cast<size_t>(std::max(file.Length(), 1)), true);
  used[0] = false;
  for (int n : file.FreeList()) used[static_cast<size_t>(n)] = false;
  return used;
}

// Both multisets are already in order, as set_difference requires. Repeats count: an item expected
// once but held twice by the index is reported once as extra.
void Compare(const char* file, const char* what, const Keys& expected, const Keys& actual,
             const std::function<bool(int)>& inUse, std::vector<std::string>& faults) {
  std::vector<std::pair<std::string, int>> missing, extra;
  std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                      std::back_inserter(missing));
  std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  for (const auto& [key, n] : missing) {
    faults.push_back(std::string(file) + ": key \"" + ShowKey(key) + "\" of " + what + " " +
                     std::to_string(n) + " is missing");
  }
  for (const auto& [key, n] : extra) {
    faults.push_back(std::string(file) + ": key \"" + ShowKey(key) + "\" names " + what + " " +
                     std::to_string(n) +
                     (inUse(n) ? ", whose record does not give this key" : ", which is not in use"));
  }
}

}  // namespace

std::vector<std::string> CrossCheckIndexes(IndexedDatabase db) {
  std::vector<std::string> faults;
  Keys names, children, spouses, lineKeys;
  std::set<int> persons, textDates;
  const int last = std::min(db.persons.Length() - 1, kMaxPersons);
  PersonRecord::Bytes b{};
  for (int n = 1; n <= last; ++n) {
    db.persons.ReadRaw(n, b.data());
    // A nonzero value in either of the first two bytes marks a record that is not in use, so it
    // yields no keys.
    if ((b[0] | b[1]) != 0) continue;
    const PersonRecord r = PersonRecord::Decode(b.data());
    persons.insert(n);
    names.insert({NameKey(r.name), n});
    // A child of father 3 and mother 7 is expected under both (3, 7) and (7, 3). A parent of 0
    // gets no key of its own but still fills the second place in the other's key.
    if (r.father != 0) children.insert({ChildKey(r.father, r.mother, r.childNumber), n});
    if (r.mother != 0) children.insert({ChildKey(r.mother, r.father, r.childNumber), n});
    if (r.spouse != 0) spouses.insert({PersonKey(r.spouse), n});
    for (const StoredDate& d : {r.birthDate, r.deathDate}) {
      if (uint16_t t = TextRecordOf(d)) textDates.insert(t);
    }
  }
  // Keys owned by other records live in the same index; without them here each would be reported
  // as extra.
  names.insert(db.owned.names.begin(), db.owned.names.end());
  textDates.insert(db.owned.textDates.begin(), db.owned.textDates.end());
  if (db.marriages) {
    const std::vector<bool> notFree = NotFree(*db.marriages);
    std::vector<uint8_t> rec(static_cast<size_t>(db.marriages->RecLen()));
    for (int n = 1; n < db.marriages->Length(); ++n) {
      if (!notFree[static_cast<size_t>(n)]) continue;
      db.marriages->ReadRaw(n, rec.data());
      const MarriageRecord m = MarriageRecord::Decode(rec.data());
      if (m.status != 0) continue;
      for (const StoredDate& d : {m.date, m.secondDate}) {
        if (uint16_t t = TextRecordOf(d)) textDates.insert(t);
      }
    }
  }
  const auto isPerson = [&](int n) { return persons.count(n) > 0; };
  Compare("Person.IXN", "person", names, Items(db.names), isPerson, faults);

  // The parent records: a CHRISTEN.DAT record in use whose reserved word is 0 (a christening
  // has its person there) and whose child is a person in use.
  const Keys childItems = Items(db.children);
  Keys parentKeys;
  std::set<int> parentRecords;
  {
    const std::vector<bool> notFree = NotFree(db.christenings);
    // The buffer and Decode fit only this record length. With any other length no record is read,
    // so every key found in Parent.IX# is reported as extra.
    const bool layout = db.christenings.RecLen() == kParentRecordSize;
    ParentRecord::Bytes p{};
    for (int n = 1; layout && n < db.christenings.Length(); ++n) {
      if (!notFree[static_cast<size_t>(n)]) continue;
      db.christenings.ReadRaw(n, p.data());
      const ParentRecord r = ParentRecord::Decode(p.data());
      if (r.status != 0 || r.reserved != 0 || !isPerson(r.child)) continue;
      parentRecords.insert(n);
      parentKeys.insert({PersonKey(r.child), n});
      for (const auto& [first, second] :
           {std::pair{r.father, r.mother}, std::pair{r.mother, r.father}}) {
        if (first == 0) continue;
        std::pair<std::string, int> item{ChildKey(first, second, r.KeyChildNumber()), r.child};
        // A record without a child number may be indexed in either of two forms. The older one is
        // expected only when the index has it and lacks the newer; if it has neither, the newer is
        // reported missing.
        if (r.childNumber == 0) {
          const std::pair<std::string, int> older{ChildKey(first, second, 0), r.child};
          if (childItems.count(older) && !childItems.count(item)) item = older;
        }
        // A person and a parent record can yield the same key for the same child, and the index
        // holds that item once, so a second copy would show up as missing.
        if (!children.count(item)) children.insert(item);
      }
    }
  }
  Compare("Person.IXC", "person", children, childItems, isPerson, faults);
  Compare("Parent.IX#", "record", parentKeys, Items(db.parents),
          [&](int n) { return parentRecords.count(n) > 0; }, faults);
  Compare("Spouse.IX#", "person", spouses, Items(db.spouses), isPerson, faults);

  // Both pools share PNotes.IXN; their keys never meet (the line pool sets the top bit).
  std::set<int> lines, counties;
  for (auto [file, kind, inUse] :
       {std::tuple{&db.lines, kLinePool, &lines}, std::tuple{&db.counties, kCountyPool, &counties}}) {
    const std::vector<bool> notFree = NotFree(*file);
    std::vector<uint8_t> rec(static_cast<size_t>(file->RecLen()));
    for (int n = 1; n < file->Length(); ++n) {
      if (!notFree[static_cast<size_t>(n)]) continue;
      // The exclusion applies to the county pool only: the collected numbers are COUNTY.DAT
      // records, and the same number in the line pool is an unrelated line.
      if (kind == kCountyPool && textDates.count(n)) continue;
      file->ReadRaw(n, rec.data());
      const TextLineRecord line = DecodeTextLine(rec.data(), kind);
      if (!line.InUse()) continue;
      inUse->insert(n);
      lineKeys.insert({LineKey(line.text, kind), n});
    }
  }
  // An item carries only a record number, so use in either pool is enough here.
  const auto isLine = [&](int n) { return lines.count(n) > 0 || counties.count(n) > 0; };
  Compare("PNotes.IXN", "line", lineKeys, Items(db.lineKeys), isLine, faults);
  if (db.deathIndex != nullptr) {
    std::set<int> burials;
    for (const auto& item : db.owned.burials) burials.insert(item.second);
    const auto isBurial = [&](int n) { return burials.count(n) > 0; };
    Compare("Death.IX#", "burial", db.owned.burials, Items(*db.deathIndex), isBurial, faults);
  }
  return faults;
}

}  // namespace kscrib
