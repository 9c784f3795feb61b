#include "kscrib/frame/event_wiring.h"

namespace kscrib {

EventParts::EventParts(const EventWiring& w)
    : entry_(w.entry),
      records_(w.database.events()),
      prompts_(w.keys, w.hotKeys),
      screens_(EventFormParts{w.screen, w.keys, w.editor, prompts_, w.fields,
                              w.database.lineFile(), w.database.countyFile(),
                              w.database.textDates(), w.dateSettings, w.settings, records_,
                              w.context.eventFormOpen, w.entry}) {}

void EventParts::OpenByKey(uint8_t& code, PersonRecord& person, int number) {
  const uint8_t alt = code;
  if (number == 0 || !screens_.Open(alt, person, number, code, OpenedBy::kAltKey)) {
    code = code::kNoOp;
  }
}

bool EventParts::Built(PersonForm form) {
  return form == PersonForm::kChristening || form == PersonForm::kBurial;
}

void EventParts::Open(PersonForm form, PersonRecord& person, uint8_t& key) {
  const uint8_t alt = form == PersonForm::kChristening ? code::kAltC : code::kAltB;
  if (entry_.currentPerson != 0) {
    screens_.Open(alt, person, entry_.currentPerson, key, OpenedBy::kPopup);
  }
}

void EventParts::Draw(Panel panel, int, PersonRecord& record) {
  if (panel == Panel::kOrdinances) screens_.ordinances().Show(record);
}

}  // namespace kscrib
