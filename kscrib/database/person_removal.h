// The removal of a person with every link that hangs on the record: the places and lines of
// the record, its event records, sources and history notes, the marriages, the spouse, name
// and child keys, the parent records, and every other person, marriage and parent record
// that names the person.
//
// Besides following the index keys, the removal looks through PERSONS.DAT (father, mother,
// spouse), MARRY.DAT and the parent records of CHRISTEN.DAT for the person, so that a record
// whose key is missing never keeps naming a number the next Add reuses. Every step skips 0,
// out-of-range and free records, and every walk is bounded by its file or index.
#pragma once

#include <functional>

#include "kscrib/events/event_store.h"
#include "kscrib/family/marriages.h"
#include "kscrib/family/parent_records.h"

namespace kscrib {

struct RemovalParts {
  Persons& persons;
  Marriages& marriages;
  ParentRecords& parents;
  EventRecords& events;
  FamilyFiles files;
  // Erases the person's history note file (the notes editor's; nothing while read-only).
  std::function<void(int person)> deleteHistoryFile;
};

class PersonRemoval {
 public:
  explicit PersonRemoval(RemovalParts parts) : p_(std::move(parts)) {}

  // Removes person p; a number that is not a person in use changes nothing. Returns true
  // when the person was removed.
  bool RemovePerson(int p);

 private:
  void ReleaseEvent(const std::string& location, const StoredDate& date, uint16_t county,
                    uint16_t place, int p);
  void RemoveSpouseLinks(int p, const PersonRecord& r);
  void RemoveMarriages(int p);
  void ClearNamingPersons(int p);
  void ClearParentRecords(int p);
  void RemoveChildKeys(int p);

  RemovalParts p_;
};

}  // namespace kscrib
