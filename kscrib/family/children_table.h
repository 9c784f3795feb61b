// The children table of a person, as the family display and the family group sheets show
// it: one line per Person.IXC key beginning with the person (at most 64), in key order,
// under the headings "NUMBER" (1), "CHILD" (11), "BIRTH" (49), "DEATH" (62), "SP #" (72)
// and "PAR#" (77): the child's number, name (37 columns), birth and death dates between
// "│" characters, the child's spouse number and the child's other parent.
#pragma once

#include <string>
#include <vector>

#include "kscrib/dates/date_settings.h"
#include "kscrib/dates/text_date_store.h"
#include "kscrib/persons/persons.h"
#include "kscrib/text/names.h"

namespace kscrib {

inline constexpr int kMaxTableChildren = 64;

struct ChildRow {
  int child = 0, otherParent = 0;
  std::string line;  // 80 characters
};

// The heading line (80 characters).
std::string ChildrenTableHeading();
std::vector<ChildRow> ChildrenTable(Persons& persons, int person, const DateSettings& dates,
                                    TextDateStore& texts, const NameOptions& names);

}  // namespace kscrib
