// A pedigree held in a table, for tests and benchmarks of the ancestry walks: persons
// numbered from 1 with father, mother and sex; numbers beyond the table are not records.
#pragma once

#include <vector>

#include "kscrib/persons/ancestry.h"

namespace kscrib {

class PedigreeTable : public PedigreeSource {
 public:
  // Adds a person and returns its number.
  int Add(uint8_t sex = kSexNotGiven, int father = 0, int mother = 0) {
    PersonLinks p;
    p.record = true;
    p.sex = sex;
    p.father = father;
    p.mother = mother;
    persons_.push_back(p);
    return static_cast<int>(persons_.size());
  }
  PersonLinks& operator[](int number) { return persons_.at(number - 1); }
  int Count() const { return static_cast<int>(persons_.size()); }

  PersonLinks Links(int number) override {
    ++lookups;
    if (number <= 0 || number > Count()) return {};
    return persons_[number - 1];
  }
  int lookups = 0;

 private:
  std::vector<PersonLinks> persons_;
};

}  // namespace kscrib
