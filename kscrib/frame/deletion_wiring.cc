/*
 * Wires the two displays and the deletion to the open database and the person screen, and after a
 * deletion brings the screen and its browser to the person who comes next.
 */
#include "kscrib/frame/deletion_wiring.h"

namespace kscrib {

DeletionServices::DeletionServices(const DeletionServiceParts& w)
    : storage_(w.storage),
      find_(w.find),
      personScreen_(w.personScreen),
      prompts_(w.keys, w.hotKeys),
      display_(FamilyDisplayParts{w.screen, w.keys, w.editor, prompts_, w.hotKeys,
                                  w.database.persons(), w.database.marriages(), w.dateSettings,
                                  w.database.textDates(),
                                  [this](int person, PersonRecord& record) {
                                    // For the person on the person screen, the display gets the
                                    // screen's own copy of the record; otherwise false leaves the
                                    // record untouched.
                                    if (person == 0 || person != personScreen_.Current()) {
                                      return false;
                                    }
                                    record = personScreen_.Record();
                                    return true;
                                  }}),
      alternate_(w.screen, w.editor, prompts_, w.database.persons(), w.personScreen),
      deletion_(display_, w.database.removal(), w.database.persons(),
                [this] { return storage_.ReadOnly(); }) {}

void DeletionServices::DeletePerson(Key& key) {
  PersonScreen& screen = personScreen_;
  const int current = screen.Current();
  const int next = deletion_.DeletePerson(current, screen.browser());
  if (next == 0) {
    key = CharKey('Q');  // nobody left: the outer level
    return;
  }
  if (next != current) {
    screen.ShowPerson(next);
    // Follows ShowPerson so that the browse place matches the person now shown.
    screen.browser().KeepInLine(next);
  }
  // Replaces the key that asked for the deletion, so the caller does not act on it again.
  key = code::kNoOp;
}

}  // namespace kscrib
