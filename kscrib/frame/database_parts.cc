#include "kscrib/frame/database_parts.h"

namespace kscrib {

DatabaseParts::DatabaseParts(Catalogue& c, const DatabaseWiring& w)
    : files_(c.data(kPersons), c.index(kPersonIxn), c.index(kPersonIxc), c.index(kSpouseIx),
             c.index(kMarryIxn), c.index(kLocationIx)),
      persons_(files_.files(),
               [&machine = w.machine, &directory = w.dataDirectory] {
                 int64_t bytes = 0;
                 if (machine.files.FreeSpace(directory, &bytes) != 0) return INT64_MAX;
                 return bytes;
               }),
      lineFile_(c.data(kPNotes)),
      countyFile_(c.data(kCounty)),
      lineIndex_(c.index(kPNotesIxn)),
      pools_(lineIndex_),
      fields_(pools_, w.screen, w.editor),
      textDates_(c.data(kCounty)),
      entry_(w.editor, w.entry, w.context, w.hotKeys, persons_, w.storage),
      lines_(pools_, fields_, lineFile_, countyFile_),
      notBuilt_(w.keys),
      notes_(w.keys, w.notes, w.opener, w.dataDirectory),
      personScreen_(w.screen, w.keys, persons_, w.dateSettings, textDates_, w.settings,
                    PersonScreenServices{entry_, lines_, notes_, notBuilt_, notes_,
                                         notBuilt_}) {}

}  // namespace kscrib
