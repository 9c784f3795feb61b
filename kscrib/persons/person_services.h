// Connects the person screen to the program's line editor, hot-key dispatcher and text-line
// pools. The forms and panels of the other subsystems are left for their owners to fill.
#pragma once

#include "kscrib/entry/hot_keys.h"
#include "kscrib/entry/line_editor.h"
#include "kscrib/events/text_line.h"
#include "kscrib/persons/person_screen.h"
#include "kscrib/persons/persons.h"
#include "kscrib/storage/data_file.h"

namespace kscrib {

struct PersonScreenParts {
  LineEditor& editor;
  EntryContext& context;
  HotKeys& hotKeys;
  TextLinePools& pools;
  DataFile& lines;     // PNOTES.DAT
  DataFile& counties;  // COUNTY.DAT
  Persons& persons;
  Storage& storage;    // its read-only switch is the change lock
};

PersonScreenServices StandardPersonServices(const PersonScreenParts& parts);

}  // namespace kscrib
