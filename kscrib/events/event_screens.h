// The event forms together, as the frame wires them to the person screen: each Alt key's
// form over the person being edited, the ordinance fields, and what the person screen shows
// of the event records (the christening date, the will's row-10 line, the cemetery).
#pragma once

#include <optional>
#include <string>

#include "kscrib/events/burial_form.h"
#include "kscrib/events/christening_form.h"
#include "kscrib/events/ordinance_fields.h"
#include "kscrib/events/source_list.h"
#include "kscrib/events/will_form.h"

namespace kscrib {

class EventScreens {
 public:
  explicit EventScreens(const EventFormParts& parts)
      : records_(parts.records),
        christening_(parts),
        immigration_(parts),
        will_(parts),
        burial_(parts),
        sources_(parts),
        ordinances_(parts) {}

  // The form of an Alt key (Alt-C, Alt-I, Alt-W, Alt-B, Alt-S) or a pop-up point (Alt-C,
  // Alt-B); false for another code.
  bool Open(Key altCode, PersonRecord& person, int number, Key& key, OpenedBy by);
  OrdinanceFields& ordinances() { return ordinances_; }

  std::optional<StoredDate> ChristeningDate(int record);
  bool WillLine(int record, std::string& label, StoredDate& date);
  // The cemetery of a burial as the person screen shows it ("" when none).
  std::string CemeteryName(int record);

 private:
  EventRecords& records_;
  ChristeningForm christening_;
  ImmigrationForm immigration_;
  WillForm will_;
  BurialForm burial_;
  SourceList sources_;
  OrdinanceFields ordinances_;
};

}  // namespace kscrib
