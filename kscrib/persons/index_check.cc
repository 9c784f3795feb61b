/*
 * Works out from the data records which keys each index should hold, reads the keys it does hold,
 * and reports the differences as lines of text. CrossCheckIndexes reads the persons first, because
 * the later steps need the set of persons in use and the child keys already expected. Parent
 * records then add child keys, and marriages add date texts, before the line and county pools are
 * read. Nothing is written to the records or indexes; an empty result means that no difference was
 * found.
 */
#include "kscrib/persons/index_check.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "kscrib/dates/stored_date.h"
#include "kscrib/events/text_line.h"
#include "kscrib/persons/marriage_record.h"
#include "kscrib/persons/parent_record.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/screen/names.h"

namespace kscrib {

namespace {

using Keys = std::multiset<std::pair<std::string, int>>;

// Every item of an index. The tree has been verified first, so the walk ends; the bound is
// there all the same.
Keys Items(IndexFile& index) {
  Keys items;
  index.ClearPosition();
  std::string key;
  int data = 0;
  // The product is taken in 64 bits so that a long index cannot overflow it.
  const int64_t bound = int64_t{index.file().Length()} * 32 + 1;
  for (int64_t i = 0; i < bound && index.Next(data, key); ++i) items.insert({key, data});
  // Leaves the index without a position, so the next reader does not start from the end of this
  // walk.
  index.ClearPosition();
  return items;
}

// Records of a data file that are not in its free list.
std::vector<bool> NotFree(DataFile& file) {
  // Record 0 is never a usable record; the size of at least 1 keeps used[0] valid for a file of
  // length 0.
  std::vector<bool> used(static_cast<size_t>(std::max(file.Length(), 1)), true);
  used[0] = false;
  for (int n : file.FreeList()) used[static_cast<size_t>(n)] = false;
  return used;
}

// Both sets are sorted by key and then number, as set_difference requires, and repeats count: an
// item held twice but expected once gives one extra. A key expected for 5 but stored for 7 gives
// two faults, one missing for 5 and one extra naming 7. inUse only chooses the wording for an
// extra.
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

std::string ShowKey(const std::string& key) {
  std::string out;
  for (unsigned char c : key) {
    // The backslash and the quote are escaped too, so the shown key can be read back without doubt
    // inside the quotes of a message; byte 128 shows as \x80.
    if (c >= 32 && c < 127 && c != '\\' && c != '"') {
      out += static_cast<char>(c);
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

std::vector<std::string> CrossCheckIndexes(IndexedDatabase db) {
  std::vector<std::string> faults;
  Keys names, children, spouses, lineKeys;
  std::set<int> persons, textDates;
  const int last = std::min(db.persons.Length() - 1, kMaxPersons);
  PersonRecord::Bytes b{};
  for (int n = 1; n <= last; ++n) {
    db.persons.ReadRaw(n, b.data());
    // A person whose first two bytes are not both zero is passed over, so keys still naming it
    // come out as extras that are not in use.
    if ((b[0] | b[1]) != 0) continue;
    const PersonRecord r = PersonRecord::Decode(b.data());
    persons.insert(n);
    names.insert({NameKey(r.name), n});
    // A child has one key for each known parent, with that parent first, so it can be found from
    // either side.
    if (r.father != 0) children.insert({ChildKey(r.father, r.mother, r.childNumber), n});
    if (r.mother != 0) children.insert({ChildKey(r.mother, r.father, r.childNumber), n});
    if (r.spouse != 0) spouses.insert({PersonKey(r.spouse), n});
    for (const StoredDate& d : {r.birthDate, r.deathDate}) {
      if (uint16_t t = TextRecordOf(d)) textDates.insert(t);
    }
  }
  if (db.christenings && db.parents) {
    // A parent record yields the keys of its father, mother and child number (63 when not
    // given) for its child; Person.IXC holds each (key, child) once.
    const std::vector<bool> notFree = NotFree(*db.christenings);
    std::vector<uint8_t> rec(static_cast<size_t>(db.christenings->RecLen()));
    for (const auto& [key, record] : Items(*db.parents)) {
      const int child = PersonFromKey(key);
      // The range test must come first, since the record number from the index is used as a
      // subscript right after it.
      if (record <= 0 || record >= db.christenings->Length() ||
          !notFree[static_cast<size_t>(record)] || !persons.count(child))
        continue;
      db.christenings->ReadRaw(record, rec.data());
      const ParentRecord p = ParentRecord::Decode(rec.data());
      if (p.status != 0 || p.reserved != 0 || p.child != child) continue;
      const int number = p.childNumber ? p.childNumber : kChildNumberNotGiven;
      for (auto [first, second] : {std::pair{p.father, p.mother}, std::pair{p.mother, p.father}}) {
        const auto item = std::pair{ChildKey(first, second, number), child};
        // The person's own record may have given the same item already. A second copy in the
        // multiset would be reported as missing, as the index holds it once. An unknown parent (0)
        // gives no key of its own.
        if (first != 0 && !children.count(item)) children.insert(item);
      }
    }
  }
  if (db.marriages) {
    const std::vector<bool> notFree = NotFree(*db.marriages);
    std::vector<uint8_t> rec(static_cast<size_t>(db.marriages->RecLen()));
    for (int n = 1; n < db.marriages->Length(); ++n) {
      if (!notFree[static_cast<size_t>(n)]) continue;
      db.marriages->ReadRaw(n, rec.data());
      const MarriageRecord m = MarriageRecord::Decode(rec.data());
      if (m.status != 0) continue;
      // These dates must be gathered before the pools are read, where their text records are left
      // out.
      for (const StoredDate& d : {m.date, m.secondDate}) {
        if (uint16_t t = TextRecordOf(d)) textDates.insert(t);
      }
    }
  }
  const auto isPerson = [&](int n) { return persons.count(n) > 0; };
  Compare("Person.IXN", "person", names, Items(db.names), isPerson, faults);
  Compare("Person.IXC", "person", children, Items(db.children), isPerson, faults);
  Compare("Spouse.IX#", "person", spouses, Items(db.spouses), isPerson, faults);

  // Both pools share PNotes.IXN; their keys never meet (the line pool sets the top bit).
  std::set<int> lines, counties;
  // The keys of both pools are collected before the one comparison; compared alone, either pool
  // would make the other's keys look like extras.
  for (auto [file, kind, inUse] :
       {std::tuple{&db.lines, kLinePool, &lines}, std::tuple{&db.counties, kCountyPool, &counties}}) {
    const std::vector<bool> notFree = NotFree(*file);
    std::vector<uint8_t> rec(static_cast<size_t>(file->RecLen()));
    for (int n = 1; n < file->Length(); ++n) {
      if (!notFree[static_cast<size_t>(n)]) continue;
      // A county record that holds the text of a date is expected to have no key.
      if (kind == kCountyPool && textDates.count(n)) continue;
      file->ReadRaw(n, rec.data());
      const TextLineRecord line = DecodeTextLine(rec.data(), kind);
      if (!line.InUse()) continue;
      inUse->insert(n);
      lineKeys.insert({LineKey(line.text, kind), n});
    }
  }
  // The record number alone does not tell the pool, so a number in use in either one counts.
  const auto isLine = [&](int n) { return lines.count(n) > 0 || counties.count(n) > 0; };
  Compare("PNotes.IXN", "line", lineKeys, Items(db.lineKeys), isLine, faults);
  return faults;
}

}  // namespace kscrib
