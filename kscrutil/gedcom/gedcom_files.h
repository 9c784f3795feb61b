// The whole-file and folder steps of GEDCOM import and export: reading and writing a file at
// once, telling whether a folder holds a database, copying a database's files into a SAVED
// folder, and clearing the building folder (the move into place is import_switch.h).
#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"

namespace kscrutil {

// A DOS error code, 0 on success.
int ReadWholeFile(platform::FileSystem& fs, const std::string& path, std::string* bytes);
// Creates or replaces path with bytes and commits it.
int WriteWholeFile(platform::FileSystem& fs, const std::string& path, const std::string& bytes);

// dir ending in "/" ("./" for the empty text).
std::string WithSlash(std::string dir);

// True when any data or index file of a database is in dir (ending in "/").
bool HoldsDatabase(platform::FileSystem& fs, const std::string& dir);

// Copies every database file in dir, and its history notes, into a new
// dir/SAVED-YYYYMMDD-HHMM folder; returns the folder, or empty when a copy failed.
std::string SaveDatabaseFiles(platform::FileSystem& fs, platform::Clock& clock,
                              const std::string& dir);

// Erases the database files, SEARCH.DAT and the undo journal in folder, its HISTORY folder
// with the note files and the folder itself, where they exist.
void RemoveDatabaseFolder(platform::FileSystem& fs, const std::string& folder);

}  // namespace kscrutil
