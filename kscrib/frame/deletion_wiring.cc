#include "kscrib/frame/deletion_wiring.h"

namespace kscrib {

DeletionParts::DeletionParts(const DeletionWiring& w)
    : storage_(w.storage),
      find_(w.find),
      personScreen_(w.personScreen),
      prompts_(w.keys, w.hotKeys),
      display_(FamilyDisplayParts{w.screen, w.keys, w.editor, prompts_, w.hotKeys, w.persons,
                                  w.marriages, w.dateSettings, w.textDates,
                                  [this](int person, PersonRecord& record) {
                                    if (person == 0 || person != personScreen_.Current()) {
                                      return false;
                                    }
                                    record = personScreen_.Record();
                                    return true;
                                  }}),
      alternate_(w.screen, w.editor, prompts_, w.persons, w.personScreen),
      removal_(RemovalParts{w.persons, w.marriages, w.parents, w.events.records(), w.familyFiles,
                            [this](int person) {
                              if (historyDelete_ && !storage_.ReadOnly()) historyDelete_(person);
                            }}),
      deletion_(display_, removal_, w.persons, [this] { return storage_.ReadOnly(); }) {}

void DeletionParts::DeletePerson(Key& key) {
  PersonScreen& screen = personScreen_;
  const int current = screen.Current();
  const int next = deletion_.DeletePerson(current, screen.browser());
  if (next == 0) {
    key = CharKey('Q');  // nobody left: the outer level
    return;
  }
  if (next != current) {
    screen.ShowPerson(next);
    screen.browser().KeepInLine(next);
  }
  key = code::kNoOp;
}

}  // namespace kscrib
