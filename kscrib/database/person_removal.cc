#include "kscrib/database/person_removal.h"

#include <set>
#include <vector>

#include "kscrib/persons/location_key.h"
#include "kscrib/text/names.h"

namespace kscrib {

namespace {

// The items of an index whose key begins with prefix, at most the index can hold.
std::vector<std::pair<std::string, int>> ItemsWithPrefix(KeyIndex& index, const std::string& prefix) {
  std::vector<std::pair<std::string, int>> items;
  std::string key = prefix;
  int data = 0;
  bool ok = index.Search(data, key);
  for (size_t steps = 0; ok && steps < kMaxFamilyWalk; ++steps) {
    if (key.compare(0, prefix.size(), prefix) != 0) break;
    items.push_back({key, data});
    ok = index.Next(data, key);
  }
  index.ClearPosition();
  return items;
}

}  // namespace

bool PersonRemoval::RemovePerson(int p) {
  Persons& persons = p_.persons;
  PersonRecord r;
  if (p < 1 || p > kMaxPersons || !persons.IsPerson(p) || !persons.Read(p, r)) return false;
  EventRecords& events = p_.events;
  events.SetDeleteMode(true);

  ReleaseEvent(LocationKey(r.birthState, r.birthCounty), r.birthDate, r.birthCounty,
               r.birthPlace, p);
  events.DeleteChristening(r.christening, p);
  ReleaseEvent(LocationKey(r.deathState, r.deathCounty), r.deathDate, r.deathCounty,
               r.deathPlace, p);
  events.DeleteWill(r.will, p);
  if (r.occupation != 0) p_.files.lines.ReleaseLine(kLinePool, r.occupation);
  if (r.note != 0) p_.files.lines.ReleaseLine(kLinePool, r.note);
  events.DeleteImmigration(r.immigration, p);
  events.DeleteOrdinances(r.ordinances);
  events.DeleteSources(r.sources);
  if (p_.deleteHistoryFile) p_.deleteHistoryFile(p);
  if (r.burial != 0) events.DeleteBurial(r.burial, p);

  RemoveSpouseLinks(p, r);
  RemoveMarriages(p);
  persons.files().names.DeleteKey(p, NameKey(r.name));
  if (r.father != 0 || r.mother != 0) {
    persons.UpdateChildKeys(r.father, r.mother, r.childNumber, p, false);
  }
  p_.parents.DeleteParentRecords(p);
  persons.files().persons.Delete(p);

  // The others that name the person: children, spouses, parent records; then what is left
  // of the child keys beginning with the person.
  ClearNamingPersons(p);
  ClearParentRecords(p);
  RemoveChildKeys(p);
  events.SetDeleteMode(false);
  return true;
}

void PersonRemoval::ReleaseEvent(const std::string& location, const StoredDate& date,
                                 uint16_t county, uint16_t place, int p) {
  p_.events.RemoveLocationEntry(location, p);
  ReleaseTextDate(date, p_.files.textDates);
  if (county != 0) p_.files.lines.ReleaseLine(kCountyPool, county);
  if (place != 0) p_.files.lines.ReleaseLine(kLinePool, place);
}

void PersonRemoval::RemoveSpouseLinks(int p, const PersonRecord& r) {
  KeyIndex& spouses = p_.persons.files().spouses;
  // The persons who name p as spouse: their fields are cleared by ClearNamingPersons, which
  // re-indexes them; entries naming no such person are removed here.
  for (const auto& [key, q] : ItemsWithPrefix(spouses, PersonKey(p))) {
    if (key != PersonKey(p)) break;
    PersonRecord other;
    if (!p_.persons.IsPerson(q) || !p_.persons.Read(q, other) || other.spouse != p) {
      spouses.DeleteKey(q, key);
    }
  }
  if (r.spouse != 0) spouses.DeleteKey(p, PersonKey(r.spouse));
}

void PersonRemoval::RemoveMarriages(int p) {
  std::set<int> records;
  for (const auto& [key, record] : ItemsWithPrefix(p_.persons.files().marriages, PersonKey(p))) {
    records.insert(record);
  }
  // Records naming p whose keys are missing.
  RecordFile& file = p_.files.marriageRecords;
  MarriageRecord::Bytes b{};
  for (int n = 1; n < file.RecordCount(); ++n) {
    if (!RecordInUse(file, n, b.data())) continue;
    const MarriageRecord m = MarriageRecord::Decode(b.data());
    if (m.husband == p || m.wife == p) records.insert(n);
  }
  for (int record : records) {
    MarriageRecord m;
    if (!p_.marriages.Read(record, m) || (m.husband != p && m.wife != p)) {
      // A key naming no record of p's: the key goes, the record stays.
      for (const auto& [key, data] : ItemsWithPrefix(p_.persons.files().marriages, PersonKey(p))) {
        if (data == record) p_.persons.files().marriages.DeleteKey(data, key);
      }
      continue;
    }
    p_.marriages.DeleteMarriage(record);
    p_.events.RemoveLocationEntry(LocationKey(m.state, m.county), p);
  }
}

void PersonRemoval::ClearNamingPersons(int p) {
  Persons& persons = p_.persons;
  const int last = std::min(persons.RecordCount() - 1, kMaxPersons);
  for (int n = 1; n <= last; ++n) {
    PersonRecord c;
    if (n == p || !persons.IsPerson(n) || !persons.Read(n, c)) continue;
    if (c.father != p && c.mother != p && c.spouse != p) continue;
    const IndexedFields before = IndexedFields::Of(c);
    if (c.father == p) {
      c.father = 0;
      c.flags &= static_cast<uint16_t>(~person_flag::kFatherUncertain);
    }
    if (c.mother == p) {
      c.mother = 0;
      c.flags &= static_cast<uint16_t>(~person_flag::kMotherUncertain);
    }
    if (c.spouse == p) {
      c.spouse = 0;
      c.flags &= static_cast<uint16_t>(~person_flag::kSpouseUncertain);
    }
    persons.Write(n, c);
    p_.parents.ReindexPerson(n, before, c);
  }
}

void PersonRemoval::ClearParentRecords(int p) {
  RecordFile& file = p_.files.christenings;
  ParentRecord::Bytes b{};
  for (int n = 1; n < file.RecordCount(); ++n) {
    if (!RecordInUse(file, n, b.data())) continue;
    const ParentRecord raw = ParentRecord::Decode(b.data());
    if (raw.reserved != 0 || (raw.father != p && raw.mother != p)) continue;
    ParentRecord record;
    if (!p_.parents.Read(n, raw.child, record)) continue;
    ParentRecord after = record;
    if (after.father == p) after.father = 0;
    if (after.mother == p) after.mother = 0;
    // Left with neither parent, the record goes with its key and note.
    p_.parents.RewriteParentRecord(n, record.child, after);
  }
}

void PersonRemoval::RemoveChildKeys(int p) {
  // What is left begins with p without a record or parent record yielding it: the key and
  // its twin under the other parent go.
  KeyIndex& children = p_.persons.files().children;
  for (const auto& [key, child] : ItemsWithPrefix(children, PersonKey(p))) {
    children.DeleteKey(child, key);
    const int other = PersonFromKey(key, 2);
    if (other != 0 && key.size() >= 5) {
      children.DeleteKey(child, PersonKey(other) + PersonKey(p) + key.substr(4, 1));
    }
  }
}

}  // namespace kscrib
