/*
 * Builds the objects that work on an open database and joins them by reference, from the record
 * files and indexes up to the person screen. Persons, marriages and parent records stand on the
 * files, the forms stand on those, and the person screen is given the forms as its services.
 * Callbacks set in the constructor's body add the saving and deleting of history notes.
 */
#include "kscrib/frame/database_parts.h"

#include "kscrib/notes/history_file.h"
#include "kscrib/relationship/location_list_sort.h"

namespace kscrib {

// Members are built in the order the class declares them, whatever the order here, so a
// constructor may call only on members declared above its own. deletion_ and personScreen_ need
// each other: deletion_ comes first and may keep the reference to the screen, but must not call
// through it while it is being built.
DatabaseParts::DatabaseParts(Catalogue& c, const DatabaseWiring& w)
    : files_(c.data(kPersons), c.index(kPersonIxn), c.index(kPersonIxc), c.index(kSpouseIx),
             c.index(kMarryIxn), c.index(kLocationIx)),
      persons_(files_.files(),
               [&machine = w.machine, &directory = w.dataDirectory] {
                 int64_t bytes = 0;
                 // A failed query counts as unlimited space, not as a full disk.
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
      marriageFile_(c.data(kMarry)),
      christenFile_(c.data(kChristen)),
      parentIndex_(c.index(kParentIx)),
      familyLines_(pools_, lineIndex_, lineFile_, countyFile_),
      familyFiles_{marriageFile_, christenFile_, parentIndex_, familyLines_, textDates_},
      marriages_(persons_, familyFiles_),
      parents_(persons_, familyFiles_),
      scratch_(c),
      lists_(persons_, familyLines_, scratch_, LocationListSort(w.machine.files)),
      family_(FamilyFormParts{w.screen, w.keys, w.editor, w.prompts, w.hotKeys, lines_,
                              familyLines_, persons_, marriages_, parents_, w.settings,
                              w.dateSettings, textDates_},
              lists_, notBuilt_,
              [&context = w.context](bool open) { context.eventFormOpen = open; }),
      events_(EventWiring{c, w.screen, w.keys, w.editor, w.hotKeys, w.entry, w.context, w.settings,
                          w.dateSettings, persons_, pools_, fields_, lineFile_, countyFile_,
                          lineIndex_, textDates_}),
      deletion_(DeletionWiring{w.screen, w.keys, w.editor, w.hotKeys, w.storage, w.dateSettings,
                               persons_, textDates_, familyFiles_, marriages_, parents_, events_,
                               family_, personScreen_}),
      personScreen_(w.screen, w.keys, persons_, w.dateSettings, textDates_, w.settings,
                    PersonScreenServices{entry_, lines_, events_, family_, panels_, deletion_}) {
  // The lambda holds this object's address, so the object must stay where it was built.
  events_.SetHistorySave([this](int person) { return notes_.SaveHistoryNotes(person); });
  // A removed person's history note file goes with the person.
  deletion_.SetHistoryFileDelete([&files = w.machine.files, &dir = w.dataDirectory,
                                  &storage = w.storage](int person) {
    // ReadOnly is asked at each deletion, not when the callback is set, so the current state
    // counts.
    DeleteHistoryFile(files, dir, person, storage.ReadOnly());
  });
}

}  // namespace kscrib
