// AncestorTable: the ancestors of one person by ahnentafel position, for the pedigree chart
// (64 slots), the pedigree screen (32), the ancestor display (128) and the family group
// sheets. Slot 1 is the person, slot 2p the father and 2p + 1 the mother of position p, 0
// where the position is empty; the last slot holds the spouse the person's own record names.
#pragma once

#include <algorithm>
#include <vector>

#include "kscrib/persons/ancestry.h"

namespace kscrib {

// 1..500 and a record of PERSONS.DAT: the one test of "is a person number" of the walks.
bool IsPersonNumber(PedigreeSource& pedigree, int number);

class AncestorTable {
 public:
  explicit AncestorTable(int count) : slots_(static_cast<size_t>(count) + 1, 0) {}

  int Count() const { return static_cast<int>(slots_.size()) - 1; }
  // Slot p (1..Count()); 0 for a slot outside the table.
  int operator[](int p) const {
    return p >= 1 && p <= Count() ? slots_[static_cast<size_t>(p)] : 0;
  }
  void Set(int p, int person) {
    if (p >= 1 && p <= Count()) slots_[static_cast<size_t>(p)] = person;
  }
  int Spouse() const { return (*this)[Count()]; }
  void Clear() { std::fill(slots_.begin(), slots_.end(), 0); }

 private:
  std::vector<int> slots_;
};

// Fills table with the ancestors of person, generation by generation, as far as the table
// reaches (positions below Count() / 2 have their parents filled in), and the spouse in the
// last slot. Only person numbers that are records are stored; a deleted ancestor keeps its
// slot, but its parents are not filled in. A person outside 1..500 leaves the table as it is.
void AncestorTableFill(PedigreeSource& pedigree, int person, AncestorTable& table);

}  // namespace kscrib
