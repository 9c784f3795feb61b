/*
 * Sends an Alt code to its event form and fetches, through the checked reads of the record store,
 * the few event details shown for a person.
 */
#include "kscrib/events/event_screens.h"

#include "kscrib/text/names.h"

namespace kscrib {

bool EventScreens::Open(uint8_t altCode, PersonRecord& person, int number, uint8_t& key,
                        OpenedBy by) {
  switch (altCode) {
    case code::kAltC: christening_.Run(person, number, key, by); return true;
    // Immigration and will are told kAltKey whatever the caller passed, since a pop-up point opens
    // just the christening and burial forms.
    case code::kAltI: immigration_.Run(person, number, key, OpenedBy::kAltKey); return true;
    case code::kAltW: will_.Run(person, number, key, OpenedBy::kAltKey); return true;
    case code::kAltB: burial_.Run(person, number, key, by); return true;
    case code::kAltS: sources_.Run(person, key); return true;
    default: return false;
  }
}

std::optional<StoredDate> EventScreens::ChristeningDate(int record) {
  ChristeningRecord r;
  if (!records_.ReadChristening(record, EventRecords::kAnyPerson, r)) return std::nullopt;
  return r.date;
}

bool EventScreens::WillLine(int record, std::string& label, StoredDate& date) {
  WillRecord r;
  if (!records_.ReadWill(record, EventRecords::kAnyPerson, r)) return false;
  label = WillRowLabel(r.kind);
  // An undated will shows its probate date; with both empty the result is an empty date, still
  // with true.
  date = IsEmptyDate(r.date) ? r.probate : r.date;
  return true;
}

std::string EventScreens::CemeteryName(int record) {
  BurialRecord b;
  CemeteryRecord c;
  if (!records_.ReadBurial(record, EventRecords::kAnyPerson, b, &c)) return {};
  return CemeteryNameFull(c.name);
}

}  // namespace kscrib
