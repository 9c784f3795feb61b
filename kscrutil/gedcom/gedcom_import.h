// kscrutil import FILE.ged DATADIR [--around XREF] [--replace]: a GEDCOM file into a new
// database, written through the program's record code.
//
// The database is built in a temporary folder inside DATADIR (the same file system) and
// its files are renamed into place only when it is complete, under the data directory's
// lock, so that a failure on the way leaves DATADIR's database as it was. With --replace the
// files of the existing database are first copied into a SAVED-YYYYMMDD-HHMM folder.
// DATADIR/IMPORT.LOG lists every record, tag and value not imported or changed on the way
// in, with its line number, and the map of xrefs to person numbers.
//
// Each INDI tag has one mapping function (kIndividualTags); a tag without one is logged as
// left out, so the event records slot in as functions of their own.
#pragma once

#include <ostream>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"

namespace kscrutil {

struct ImportOptions {
  std::string gedcomFile;
  std::string dataDirectory;
  std::string around;  // xref of the person the 500 nearest are taken around; empty: none
  bool replace = false;
};

// Returns the exit status: 0 imported, 1 refused or failed with nothing written.
int ImportGedcomFile(const ImportOptions& options, platform::FileSystem& fs,
                     platform::Clock& clock, std::ostream& out, std::ostream& err);

}  // namespace kscrutil
