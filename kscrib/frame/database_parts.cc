#include "kscrib/frame/database_parts.h"

#include "kscrib/relationship/location_list_sort.h"

namespace kscrib {

DatabaseServices::DatabaseServices(Catalogue& c, Database& db, const DatabaseServiceParts& w)
    : database_(db),
      fields_(db.pools(), w.screen, w.editor),
      entry_(w.editor, w.entry, w.context, w.hotKeys, db.persons(), w.storage),
      lines_(db.pools(), fields_, db.lineFile(), db.countyFile()),
      notes_(w.keys, w.notes, w.opener, db.dataDirectory()),
      scratch_(c),
      lists_(db.persons(), db.lines(), scratch_, LocationListSort(w.machine.files)),
      family_(FamilyFormParts{w.screen, w.keys, w.editor, w.prompts, w.hotKeys, lines_,
                              db.lines(), db.persons(), db.marriages(), db.parents(), w.settings,
                              w.dateSettings, db.textDates()},
              lists_,
              [&context = w.context](bool open) { context.eventFormOpen = open; }),
      events_(EventServiceParts{db, w.screen, w.keys, w.editor, w.hotKeys, w.entry, w.context,
                                w.settings, w.dateSettings, fields_}),
      deletion_(DeletionServiceParts{w.screen, w.keys, w.editor, w.hotKeys, w.storage,
                                     w.dateSettings, db, family_, personScreen_}),
      personScreen_(w.screen, w.keys, db.persons(), w.dateSettings, db.textDates(), w.settings,
                    PersonScreenParts{entry_, lines_, events_, family_, panels_, deletion_}) {
  events_.SetHistorySave([this](int person) { return notes_.SaveHistoryNotes(person); });
}

}  // namespace kscrib
