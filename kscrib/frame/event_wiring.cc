/*
 * Routes the event forms to one set of screens built over the open database. A form is chosen by
 * its Alt code, whether a hot key or the person screen asks for it, and person number 0 opens
 * nothing.
 */
#include "kscrib/frame/event_wiring.h"

namespace kscrib {

EventServices::EventServices(const EventServiceParts& w)
    : entry_(w.entry),
      records_(w.database.events()),
      prompts_(w.keys, w.hotKeys),
      screens_(EventFormParts{w.screen, w.keys, w.editor, prompts_, w.fields,
                              w.database.lineFile(), w.database.countyFile(),
                              w.database.textDates(), w.dateSettings, w.settings, records_,
                              w.context.eventFormOpen, w.entry}) {}

void EventServices::OpenByKey(Key& code, PersonRecord& person, int number) {
  // Copied first, because code is also handed to Open by reference.
  const Key alt = code;
  if (number == 0 || !screens_.Open(alt, person, number, code, OpenedBy::kAltKey)) {
    code = code::kNoOp;
  }
}

bool EventServices::Built(PersonForm form) {
  return form == PersonForm::kChristening || form == PersonForm::kBurial;
}

void EventServices::Open(PersonForm form, PersonRecord& person, Key& key) {
  // Any form but the christening becomes a burial here, so a caller has to ask Built first.
  const Key alt = form == PersonForm::kChristening ? code::kAltC : code::kAltB;
  if (entry_.currentPerson != 0) {
    screens_.Open(alt, person, entry_.currentPerson, key, OpenedBy::kPopup);
  }
}

void EventServices::Draw(Panel panel, int, PersonRecord& record) {
  if (panel == Panel::kOrdinances) screens_.ordinances().Show(record);
}

}  // namespace kscrib
