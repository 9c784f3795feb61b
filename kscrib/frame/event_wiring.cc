#include "kscrib/frame/event_wiring.h"

namespace kscrib {

EventParts::EventParts(const EventWiring& w)
    : entry_(w.entry),
      christenings_(w.catalogue.data(kChristen)),
      migrations_(w.catalogue.data(kMigrate)),
      deaths_(w.catalogue.data(kDeaths)),
      wills_(w.catalogue.data(kWills)),
      ordinances_(w.catalogue.data(kLds)),
      sources_(w.catalogue.data(kSources)),
      deathIndex_(w.catalogue.index(kDeathIx)),
      lines_(w.pools, w.lineIndex, w.lineFile, w.countyFile),
      records_(w.persons,
               EventFiles{christenings_, migrations_, deaths_, wills_, ordinances_, sources_,
                          deathIndex_},
               lines_, w.textDates),
      prompts_(w.keys, w.hotKeys),
      screens_(EventFormParts{w.screen, w.keys, w.editor, prompts_, w.fields, w.lineFile,
                              w.countyFile, w.textDates, w.dateSettings, w.settings, records_,
                              w.context.eventFormOpen, w.entry}) {}

void EventParts::OpenByKey(Key& code, PersonRecord& person, int number) {
  const Key alt = code;
  if (number == 0 || !screens_.Open(alt, person, number, code, OpenedBy::kAltKey)) {
    code = code::kNoOp;
  }
}

bool EventParts::Built(PersonForm form) {
  return form == PersonForm::kChristening || form == PersonForm::kBurial;
}

void EventParts::Open(PersonForm form, PersonRecord& person, Key& key) {
  const Key alt = form == PersonForm::kChristening ? code::kAltC : code::kAltB;
  if (entry_.currentPerson != 0) {
    screens_.Open(alt, person, entry_.currentPerson, key, OpenedBy::kPopup);
  }
}

void EventParts::Draw(Panel panel, int, PersonRecord& record) {
  if (panel == Panel::kOrdinances) screens_.ordinances().Show(record);
}

}  // namespace kscrib
