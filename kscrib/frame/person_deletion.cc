/*
 * Deletes a person once the user confirms, and works out whom the screen shows next. DeletePerson
 * takes the name key while the record still exists, removes the person, then either hands the key
 * to NextPersonByName or steps the browser. NextPersonByName walks the name index from that key
 * and, failing that, from its first key.
 */
#include "kscrib/frame/person_deletion.h"

#include "kscrib/text/names.h"

namespace kscrib {

namespace {

bool PersonEntry(Persons& persons, const std::string& key, int data) {
  return !IsCemeteryKey(key) && data >= 1 && data <= kMaxPersons && persons.IsPerson(data);
}

}  // namespace

int NextPersonByName(Persons& persons, const std::string& nameKey) {
  KeyIndex& names = persons.files().names;
  const int bound = persons.RecordCount() + 2 * kMaxPersons;
  // The first person from a found key on, before the cemeteries.
  const auto walk = [&](bool ok, std::string& key, int& data) {
    // The step bound ends the walk even if the index keeps yielding keys that belong to no person
    // in use.
    for (int steps = 0; ok && steps < bound && !IsCemeteryKey(key); ++steps) {
      if (PersonEntry(persons, key, data)) return data;
      ok = names.Next(data, key);
    }
    return 0;
  };
  std::string key = nameKey;
  int data = 0;
  int found = walk(names.Search(data, key), key, data);
  names.ClearPosition();
  if (found == 0) found = walk(names.Next(data, key), key, data);  // the first key on
  names.ClearPosition();
  return found;
}

int PersonDeletion::DeletePerson(int current, PersonBrowser& browser) {
  PersonRecord r;
  if (!persons_.IsPerson(current) || !persons_.Read(current, r)) return current;
  if (!display_.ConfirmDeletion(current) || readOnly_()) return current;
  const std::string nameKey = NameKey(r.name);
  removal_.RemovePerson(current);
  if (persons_.UsedPersons() <= 0) return 0;
  if (browser.order() == BrowseOrder::kByName) return NextPersonByName(persons_, nameKey);
  const int bound = persons_.RecordCount();
  // Limited to the record count, so an order that yields only unused numbers still ends; the name
  // index then decides.
  for (int steps = 0; steps < bound; ++steps) {
    const int n = browser.Next();
    if (n == 0) break;
    if (persons_.IsPerson(n)) return n;
  }
  return NextPersonByName(persons_, std::string());
}

}  // namespace kscrib
