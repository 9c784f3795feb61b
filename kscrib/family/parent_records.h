// The parent records of CHRISTEN.DAT with Parent.IX#, and the children index Person.IXC as
// every source of a child feeds it: the person record's father, mother and child number,
// and each parent record's father, mother and child number.
//
// Person.IXC holds each (key, child) item once. A key is added only when it is not there
// yet, and removed only when no other source of the child (the person record, another
// parent record) still yields it. A parent record without a child number gives key byte 63;
// a key of such a record is removed with byte 63, or with byte 0 when that is how an older
// database stored it.
//
// Every record number taken from Parent.IX# is checked before it is followed: a record of
// the file, in use, with the reserved word 0 (not a christening) and naming the child the
// key names. Person numbers outside 1..500 in a record count as 0.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kscrib/family/family_files.h"
#include "kscrib/family/marriages.h"
#include "kscrib/family/parent_record.h"
#include "kscrib/persons/persons.h"

namespace kscrib {

struct ParentEntry {
  int record = 0;  // CHRISTEN.DAT record number
  ParentRecord parents;
};

// One source of a child's Person.IXC keys.
struct ChildSource {
  int father = 0, mother = 0;
  int childNumber = kChildNumberNotGiven;  // the key byte, 1..63
  bool operator==(const ChildSource&) const = default;
};

class ParentRecords {
 public:
  ParentRecords(Persons& persons, FamilyFiles files) : persons_(persons), files_(files) {}

  // Record n when it is a parent record of child (see above); false otherwise.
  bool Read(int record, int child, ParentRecord& out);
  // child's parent records in Parent.IX# order, each checked; at most max.
  std::vector<ParentEntry> RecordsOf(int child, size_t max = kMaxFamilyWalk);
  // Bit 4 of the person's flags follows this after the form.
  bool HasParentRecords(int child) { return !RecordsOf(child, 1).empty(); }

  // The form's walk: the child's first record, and the next or previous one from the
  // record shown, starting again at the first one past either end. 0 when there is none.
  int FirstParentRecord(int child);
  int StepParentRecord(int child, int shown, bool forward);

  // Stores a record of child with a father or a mother: the record, its Parent.IX# key and
  // its Person.IXC keys. Returns the record number, 0 when no parent is given.
  int AddParentRecord(int child, const ParentRecord& record);
  enum class EditResult { kRewritten, kDeleted, kNotRecord };
  // Writes an edited record, moving its Person.IXC keys when a parent or the child number
  // changed. An edit that clears both parents deletes the record (DeleteParentRecord).
  EditResult RewriteParentRecord(int record, int child, const ParentRecord& after);
  // Removes a record of child: its Person.IXC keys (as on file), its note line (and
  // editedNote too, when an edit had put another line there), the record and its key.
  void DeleteParentRecord(int record, int child, uint16_t editedNote = 0);
  // Every parent record of person, as DeleteParentRecord (when a person is deleted).
  void DeleteParentRecords(int person);

  // The person record's own Person.IXC keys after an edit, kept where a parent record
  // yields the same key. ReindexPerson is Persons::Reindex with this child-key upkeep.
  void ReindexPersonChildKeys(int person, const IndexedFields& before, const PersonRecord& after);
  void ReindexPerson(int person, const IndexedFields& before, const PersonRecord& after);

  // The Person.IXC key that a sibling walk of child starts from: that of the person
  // record's parents, else that of the first parent record; empty when there is none.
  std::string FamilyKeyOf(int child);

  // The keys of a source: (father, mother, n) with a father, (mother, father, n) with a
  // mother.
  static std::vector<std::string> KeysOf(const ChildSource& source);
  static ChildSource SourceOf(const ParentRecord& record);

 private:
  // The sources of child other than the one being changed: the person record (when the
  // child is a person and personRecord is true) and the parent records but leaveOut.
  std::vector<ChildSource> OtherSources(int child, int leaveOut, bool personRecord);
  void AddChildKeys(int child, const ChildSource& source);
  void RemoveChildKeys(int child, const ChildSource& source,
                       const std::vector<ChildSource>& others, bool olderByte);
  int CheckedPerson(int number) const;

  Persons& persons_;
  FamilyFiles files_;
};

}  // namespace kscrib
