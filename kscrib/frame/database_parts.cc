#include "kscrib/frame/database_parts.h"

namespace kscrib {

DatabaseParts::DatabaseParts(Frame& f)
    : files_(f.catalogue.data(kPersons), f.catalogue.index(kPersonIxn),
             f.catalogue.index(kPersonIxc), f.catalogue.index(kSpouseIx),
             f.catalogue.index(kMarryIxn), f.catalogue.index(kLocationIx)),
      persons_(files_.files(),
               [&f] {
                 int64_t bytes = 0;
                 if (f.machine.files.FreeSpace(f.dataDirectory, &bytes) != 0) return INT64_MAX;
                 return bytes;
               }),
      pools_(f.catalogue.index(kPNotesIxn), f.screen, f.editor),
      textDates_(f.catalogue.data(kCounty)),
      entry_(f.editor, f.entry, f.context, f, persons_, f.storage),
      lines_(pools_, f.catalogue.data(kPNotes), f.catalogue.data(kCounty)),
      notBuilt_(f.keys),
      personScreen_(f.screen, f.keys, persons_, f.dateSettings, textDates_, f.settings,
                    PersonScreenServices{entry_, lines_, notBuilt_, notBuilt_, notBuilt_,
                                         notBuilt_}) {}

}  // namespace kscrib
