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
      events_(EventWiring{c, w.screen, w.keys, w.editor, w.hotKeys, w.entry, w.context, w.settings,
                          w.dateSettings, persons_, pools_, fields_, lineFile_, countyFile_,
                          lineIndex_, textDates_}),
      deletion_(DeletionWiring{c, w.screen, w.keys, w.editor, w.hotKeys, w.storage, w.dateSettings,
                               persons_, pools_, lineFile_, countyFile_, lineIndex_, textDates_,
                               events_, notBuilt_, personScreen_}),
      notBuilt_(w.keys),
      personScreen_(w.screen, w.keys, persons_, w.dateSettings, textDates_, w.settings,
                    PersonScreenServices{entry_, lines_, events_, notBuilt_, events_,
                                         deletion_}) {}

}  // namespace kscrib
