// Deleting a person from the person screen: the family display shows the person and asks,
// RemovePerson removes the person, and the person shown next is chosen: in name order the
// first name at or after the deleted one (else the first name of the index), never a
// cemetery; in the other orders the Next step of the order until a person in use.
#pragma once

#include <functional>
#include <string>

#include "kscrib/database/person_removal.h"
#include "kscrib/family/family_display.h"
#include "kscrib/persons/person_browse.h"

namespace kscrib {

// The first person of Person.IXN at or after nameKey, else the first of the index; 0 when
// there is none. Cemetery keys and numbers that are no person in use are passed over.
int NextPersonByName(Persons& persons, const std::string& nameKey);

class PersonDeletion {
 public:
  PersonDeletion(FamilyDisplay& display, PersonRemoval& removal, Persons& persons,
                 std::function<bool()> readOnly)
      : display_(display), removal_(removal), persons_(persons), readOnly_(std::move(readOnly)) {}

  // Returns the person to show next: current itself when it stays (answered N, or
  // read-only), 0 when no person is left.
  int DeletePerson(int current, PersonBrowser& browser);

 private:
  FamilyDisplay& display_;
  PersonRemoval& removal_;
  Persons& persons_;
  std::function<bool()> readOnly_;
};

}  // namespace kscrib
