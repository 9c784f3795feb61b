// The objects that work on the open database: the person files and indexes as the person
// module sees them, the persons, the text-line pools, the text dates and the person screen
// with the services it is wired to. Built after the database is opened and dropped before
// it is closed.
#pragma once

#include "kscrib/dates/county_text_dates.h"
#include "kscrib/events/text_line.h"
#include "kscrib/frame/frame.h"
#include "kscrib/frame/person_wiring.h"
#include "kscrib/persons/person_screen.h"
#include "kscrib/persons/person_services.h"
#include "kscrib/persons/persons.h"
#include "kscrib/persons/storage_files.h"

namespace kscrib {

class DatabaseParts {
 public:
  explicit DatabaseParts(Frame& f);

  Persons& persons() { return persons_; }
  PersonScreen& personScreen() { return personScreen_; }

 private:
  StoragePersonFiles files_;
  Persons persons_;
  TextLinePools pools_;
  CountyTextDates textDates_;
  FramePersonEntry entry_;
  PoolTextLines lines_;
  NotBuiltServices notBuilt_;
  PersonScreen personScreen_;
};

}  // namespace kscrib
