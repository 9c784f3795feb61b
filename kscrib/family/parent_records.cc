/*
 * Keeps the further parents of a child in step across three places: the record in CHRISTEN.DAT,
 * its Parent.IX# key and the child keys that lead from a parent to the child. Records are reached
 * through Parent.IX# and pass the checks in Read before use. Child keys are worked out from a
 * ChildSource, whether it comes from the person record or a parent record, and two sources of one
 * child can ask for the same key. So a key is added only when absent, and removed only when
 * OtherSources shows no other source that needs it.
 */
#include "kscrib/family/parent_records.h"

#include <algorithm>

namespace kscrib {

namespace {

// Last byte of a child key without a child number, tried when the key with 63 is not in the index.
constexpr int kOlderNotGivenByte = 0;

}  // namespace

// Turns a number out of range into 0, which the rest of the code takes as no parent. Whether the
// person exists is not checked.
int ParentRecords::CheckedPerson(int number) const {
  return number >= 1 && number <= kMaxPersons ? number : 0;
}

bool ParentRecords::Read(int record, int child, ParentRecord& out) {
  ParentRecord::Bytes b{};
  if (child == 0 || !RecordInUse(files_.christenings, record, b.data())) return false;
  ParentRecord r = ParentRecord::Decode(b.data());
  // A christening record in the same file has its person number in the reserved word, so a key
  // that leads to one is turned down here.
  if (r.reserved != 0 || r.child != child) return false;
  r.father = static_cast<int16_t>(CheckedPerson(r.father));
  r.mother = static_cast<int16_t>(CheckedPerson(r.mother));
  out = r;
  return true;
}

std::vector<ParentEntry> ParentRecords::RecordsOf(int child, size_t max) {
  std::vector<ParentEntry> found;
  const std::string wanted = PersonKey(child);
  std::string key = wanted;
  int record = 0;
  bool ok = files_.parents.Search(record, key);
  // Records that fail Read use up steps but not max, so the step limit is what ends a walk through
  // a damaged index.
  for (size_t steps = 0; ok && key == wanted && found.size() < max && steps < kMaxFamilyWalk;
       ++steps, ok = files_.parents.Next(record, key)) {
    ParentEntry e;
    if (Read(record, child, e.parents)) {
      e.record = record;
      found.push_back(e);
    }
  }
  return found;
}

int ParentRecords::FirstParentRecord(int child) {
  const std::vector<ParentEntry> first = RecordsOf(child, 1);
  if (first.empty()) {
    files_.parents.ClearPosition();
    return 0;
  }
  // The walk in RecordsOf has already moved one key further, so the cursor is put back on the
  // record returned.
  Persons::PositionOn(files_.parents, PersonKey(child), first.front().record);
  return first.front().record;
}

// Running out in either direction leads to the first record: with records 5 and 8 in key order,
// forward from 8 gives 5, and back from 5 gives 5 again. The result is 0 only when the child has
// no valid record.
int ParentRecords::StepParentRecord(int child, int shown, bool forward) {
  const std::string wanted = PersonKey(child);
  if (!Persons::PositionOn(files_.parents, wanted, shown)) return FirstParentRecord(child);
  std::string key;
  int record = 0;
  for (size_t steps = 0; steps < kMaxFamilyWalk; ++steps) {
    const bool ok = forward ? files_.parents.Next(record, key)
                            : files_.parents.Previous(record, key);
    if (!ok || key != wanted) break;
    ParentRecord r;
    if (Read(record, child, r)) return record;
  }
  return FirstParentRecord(child);
}

// One key for each parent given, with the other parent second. Father 3, mother 4 and number 2
// give the keys (3, 4, 2) and (4, 3, 2); without the mother only (3, 0, 2) remains.
std::vector<std::string> ParentRecords::KeysOf(const ChildSource& s) {
  std::vector<std::string> keys;
  if (s.father != 0) keys.push_back(ChildKey(s.father, s.mother, s.childNumber));
  if (s.mother != 0) keys.push_back(ChildKey(s.mother, s.father, s.childNumber));
  return keys;
}

ChildSource ParentRecords::SourceOf(const ParentRecord& r) {
  return ChildSource{r.father, r.mother, r.KeyChildNumber()};
}

// Lists what else may need the child's keys. The source being changed must be left out, by record
// number or by personRecord false, or it would protect its own old keys.
std::vector<ChildSource> ParentRecords::OtherSources(int child, int leaveOut,
                                                     bool personRecord) {
  std::vector<ChildSource> sources;
  PersonRecord p;
  if (personRecord && persons_.IsPerson(child) && persons_.Read(child, p)) {
    sources.push_back(ChildSource{CheckedPerson(p.father), CheckedPerson(p.mother),
                                  p.childNumber});
  }
  for (const ParentEntry& e : RecordsOf(child)) {
    if (e.record != leaveOut) sources.push_back(SourceOf(e.parents));
  }
  return sources;
}

void ParentRecords::AddChildKeys(int child, const ChildSource& source) {
  KeyIndex& children = persons_.files().children;
  for (const std::string& key : KeysOf(source)) {
    // Two sources with the same parents and number share one item, so a second is not added.
    if (!Persons::PositionOn(children, key, child)) children.AddKey(child, key);
  }
}

void ParentRecords::RemoveChildKeys(int child, const ChildSource& source,
                                    const std::vector<ChildSource>& others, bool olderByte) {
  KeyIndex& children = persons_.files().children;
  for (const std::string& key : KeysOf(source)) {
    const bool shared = std::any_of(others.begin(), others.end(), [&](const ChildSource& o) {
      const auto theirs = KeysOf(o);
      return std::find(theirs.begin(), theirs.end(), key) != theirs.end();
    });
    if (shared) continue;
    // The form ending in 0 is tried only when the usual key was not there to delete.
    if (!children.DeleteKey(child, key) && olderByte) {
      std::string older = key;
      older.back() = static_cast<char>(kOlderNotGivenByte);
      children.DeleteKey(child, older);
    }
  }
}

int ParentRecords::AddParentRecord(int child, const ParentRecord& record) {
  ParentRecord r = record;
  r.father = static_cast<int16_t>(CheckedPerson(r.father));
  r.mother = static_cast<int16_t>(CheckedPerson(r.mother));
  if (child == 0 || !r.HasParent()) return 0;
  r.status = 0;
  r.reserved = 0;
  r.child = static_cast<int16_t>(child);
  // Stored as not given; SourceOf turns the 0 into 63 for the keys.
  if (r.childNumber > kMaxChildNumber) r.childNumber = 0;
  const int number = files_.christenings.Add(r.Encode().data());
  files_.parents.AddKey(number, PersonKey(child));
  AddChildKeys(child, SourceOf(r));
  return number;
}

ParentRecords::EditResult ParentRecords::RewriteParentRecord(int record, int child,
                                                             const ParentRecord& after) {
  ParentRecord before;
  if (!Read(record, child, before)) return EditResult::kNotRecord;
  ParentRecord r = after;
  r.father = static_cast<int16_t>(CheckedPerson(r.father));
  r.mother = static_cast<int16_t>(CheckedPerson(r.mother));
  if (!r.HasParent()) {
    // The edited note goes along, so that a line entered during the edit is released with the
    // record.
    DeleteParentRecord(record, child, r.note);
    return EditResult::kDeleted;
  }
  r.status = 0;
  r.reserved = 0;
  r.child = static_cast<int16_t>(child);
  if (r.childNumber > kMaxChildNumber) r.childNumber = 0;
  // A stored 200 and a 0 both become 63 in the key, so the raw numbers are compared as well.
  if (!(SourceOf(before) == SourceOf(r)) || before.childNumber != r.childNumber) {
    // Old keys go before new ones are added: when one key of both is the same, the reverse order
    // would delete it again.
    RemoveChildKeys(child, SourceOf(before), OtherSources(child, record, true),
                    before.childNumber == 0);
    AddChildKeys(child, SourceOf(r));
  }
  files_.christenings.Put(record, r.Encode().data());
  return EditResult::kRewritten;
}

void ParentRecords::DeleteParentRecord(int record, int child, uint16_t editedNote) {
  ParentRecord r;
  if (!Read(record, child, r)) return;
  RemoveChildKeys(child, SourceOf(r), OtherSources(child, record, true), r.childNumber == 0);
  files_.lines.ReleaseLine(kLinePool, r.note);
  // A note left unchanged by the edit is the same line and must not be released twice.
  if (editedNote != 0 && editedNote != r.note) files_.lines.ReleaseLine(kLinePool, editedNote);
  files_.christenings.Delete(record);
  files_.parents.DeleteKey(record, PersonKey(child));
}

void ParentRecords::DeleteParentRecords(int person) {
  // RecordsOf returns a finished list, so deleting keys from Parent.IX# does not disturb the loop.
  for (const ParentEntry& e : RecordsOf(person)) DeleteParentRecord(e.record, person);
}

void ParentRecords::ReindexPersonChildKeys(int person, const IndexedFields& before,
                                           const PersonRecord& after) {
  const ChildSource old{CheckedPerson(before.father), CheckedPerson(before.mother),
                        before.childNumber};
  const ChildSource now{CheckedPerson(after.father), CheckedPerson(after.mother),
                        after.childNumber};
  if (old == now) return;
  // Only the parent records are asked, as the person record is the source that is changing.
  RemoveChildKeys(person, old, OtherSources(person, 0, false), false);
  AddChildKeys(person, now);
}

void ParentRecords::ReindexPerson(int person, const IndexedFields& before,
                                  const PersonRecord& after) {
  // With parents and child number already equal to the new ones, Persons::Reindex sees no change
  // in them. The child keys are then left to the call below, which spares those a parent record
  // still needs.
  IndexedFields rest = before;
  rest.father = after.father;
  rest.mother = after.mother;
  rest.childNumber = after.childNumber;
  persons_.Reindex(person, rest, after);
  ReindexPersonChildKeys(person, before, after);
}

// The person record comes before the parent records, and the father's key before the mother's. The
// result is empty when no source names a parent.
std::string ParentRecords::FamilyKeyOf(int child) {
  PersonRecord p;
  if (persons_.IsPerson(child) && persons_.Read(child, p)) {
    const auto keys = KeysOf(ChildSource{CheckedPerson(p.father), CheckedPerson(p.mother),
                                         p.childNumber});
    if (!keys.empty()) return keys.front();
  }
  for (const ParentEntry& e : RecordsOf(child)) {
    const auto keys = KeysOf(SourceOf(e.parents));
    if (!keys.empty()) return keys.front();
  }
  return {};
}

}  // namespace kscrib
