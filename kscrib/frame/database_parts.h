// The objects that work on the open database: the person files and indexes as the person
// module sees them, the persons, the text-line pools, the text dates and the person screen.
// Built after the database is opened and dropped before it is closed.
#pragma once

#include "kscrib/dates/county_text_dates.h"
#include "kscrib/events/text_line.h"
#include "kscrib/frame/frame.h"
#include "kscrib/persons/person_screen.h"
#include "kscrib/persons/person_services.h"
#include "kscrib/persons/persons.h"
#include "kscrib/persons/storage_files.h"

namespace kscrib {

struct DatabaseParts {
  DatabaseParts(Frame& f)
      : files(f.catalogue.data(kPersons), f.catalogue.index(kPersonIxn),
              f.catalogue.index(kPersonIxc), f.catalogue.index(kSpouseIx),
              f.catalogue.index(kMarryIxn), f.catalogue.index(kLocationIx)),
        persons(files.files(),
                [&f] {
                  int64_t bytes = 0;
                  if (f.machine.files.FreeSpace(f.dataDirectory, &bytes) != 0) return INT64_MAX;
                  return bytes;
                }),
        pools(f.catalogue.index(kPNotesIxn), f.screen, f.editor),
        textDates(f.catalogue.data(kCounty)),
        personScreen(f.screen, f.keys, persons, f.dateSettings, textDates, f.settings,
                     Services(f)) {}

  PersonScreenServices Services(Frame& f) {
    PersonScreenServices s = StandardPersonServices(PersonScreenParts{
        f.editor, f.entry, f, pools, f.catalogue.data(kPNotes), f.catalogue.data(kCounty),
        persons, f.storage});
    auto standard = s.stateChanged;
    s.stateChanged = [&f, standard](int current, bool editing) {
      if (standard) standard(current, editing);
      f.context.personEdited = editing;
    };
    return s;
  }

  StoragePersonFiles files;
  Persons persons;
  TextLinePools pools;
  CountyTextDates textDates;
  PersonScreen personScreen;
};

}  // namespace kscrib
