// The event files in memory, for the tests of the event records and of what uses them.
#pragma once

#include <string>

#include "kscrib/events/event_store.h"
#include "kscrib/storage/memory_files.h"

namespace kscrib::testing {

struct MemoryEventFiles {
  MemoryRecordFile migrations{kImmigrationRecordSize}, deaths{kDeathsRecordSize},
      wills{kWillRecordSize}, lds{kOrdinanceRecordSize}, sources{kSourceRecordSize};
  MemoryIndex deathIndex{2, true};
  // CHRISTEN.DAT is the family files' own.
  EventFiles Files(RecordFile& christenings) {
    return EventFiles{christenings, migrations, deaths, wills, lds, sources, deathIndex};
  }
};

// Stores a burial of person: in the existing cemetery numbered cemetery, or (cemetery 0) in
// a new one of that name and location. The burial's record number.
inline int16_t Bury(EventRecords& events, int person, int cemetery, const std::string& name = "",
                    const std::string& state = "", uint16_t county = 0) {
  BurialEdit edit;
  edit.newBurial = true;
  if (cemetery == 0) {
    edit.newCemetery = true;
    edit.cemetery.name = name;
    edit.cemetery.state = state;
    edit.cemetery.county = county;
  } else {
    events.ReadCemetery(cemetery, edit.cemetery);
    edit.cemeteryNumber = cemetery;
    edit.cemeteryLocation = EventRecords::LocationOf(edit.cemetery);
  }
  int16_t number = 0;
  events.StoreBurial(edit, number, person);
  return number;
}

// The cemetery of a burial record.
inline int CemeteryOf(EventRecords& events, int burial) {
  BurialRecord b;
  return events.ReadBurial(burial, EventRecords::kAnyPerson, b) ? b.cemetery : 0;
}

}  // namespace kscrib::testing
