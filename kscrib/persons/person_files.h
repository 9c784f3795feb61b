// The record file and the indexes the person module works on, through the storage engine's
// interfaces. The program connects them to PERSONS.DAT and to the index files of the
// catalogue; tests use the in-memory versions of kscrib/storage/memory_files.h.
#pragma once

#include "kscrib/storage/record_file.h"

namespace kscrib {

// The files of the database that persons are kept in and indexed by.
struct PersonFiles {
  RecordFile& persons;     // PERSONS.DAT
  KeyIndex& names;         // Person.IXN
  KeyIndex& children;      // Person.IXC
  KeyIndex& spouses;       // Spouse.IX#
  KeyIndex& marriages;     // Marry.IXN (read here, kept by the marriage form)
  KeyIndex& locations;     // Location.IX#
};

}  // namespace kscrib
