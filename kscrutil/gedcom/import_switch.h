// The last step of an import: the switch of the data directory to the database built in its
// building folder, through the switch record (see kscrib/storage/database_switch.h).
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace kscrutil {

// Moves the data and index files and SEARCH.DAT of dir + folder (a folder inside dir, ending
// in "/") into dir, each replacing the file of its name, and the notes of the persons listed
// into dir's HISTORY folder; the old database's other note files and its undo journal go.
// saved names the folder inside dir that holds a copy of the old database ("" for none).
// A DOS error code.
int SwitchToImportedDatabase(platform::FileSystem& fs, const std::string& dir,
                             const std::string& folder, const std::string& saved,
                             const std::vector<int>& notes);

}  // namespace kscrutil
