/*
 * Fills a position-numbered ancestor table from the pedigree, working upwards from one person and
 * testing each link before storing it, so that a filled parent slot supplies the links for the
 * next generation.
 */
#include "kscrib/persons/ancestor_table.h"

#include "kscrib/persons/person_record.h"

namespace kscrib {

bool IsPersonNumber(PedigreeSource& pedigree, int number) {
  return number >= 1 && number <= kMaxPersons && pedigree.Links(number).record;
}

void AncestorTableFill(PedigreeSource& pedigree, int person, AncestorTable& table) {
  if (person <= 0 || person > kMaxPersons) return;
  table.Clear();
  const PersonLinks root = pedigree.Links(person);
  const int n = table.Count();
  if (IsPersonNumber(pedigree, root.spouse)) table.Set(n, root.spouse);
  if (!root.record) return;
  table.Set(1, person);
  // Positions 1 .. n/2 - 1 in generation order; each stored person is read once.
  for (int i = 1; i < n / 2; ++i) {
    const int p = table[i];
    if (p == 0) continue;
    const PersonLinks links = i == 1 ? root : pedigree.Links(p);
    if (!links.InUse()) continue;
    // With 32 slots i ends at 15, so the highest parent slot is 31 and the spouse in 32 survives.
    if (IsPersonNumber(pedigree, links.father)) table.Set(2 * i, links.father);
    if (IsPersonNumber(pedigree, links.mother)) table.Set(2 * i + 1, links.mother);
  }
}

}  // namespace kscrib
