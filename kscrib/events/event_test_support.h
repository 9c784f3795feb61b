// The event files in memory, for the tests of the event records and of what uses them.
#pragma once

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

}  // namespace kscrib::testing
