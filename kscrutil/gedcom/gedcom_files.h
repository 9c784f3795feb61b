// The whole-file and folder steps of GEDCOM import and export: reading and writing a file at
// once, telling whether a folder holds a database, copying a database's files into a SAVED
// folder, moving a new database's files into place, and clearing the building folder.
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

// Renames the data and index files and SEARCH.DAT of from into to (both ending in "/"),
// each replacing the file of that name (erased first); makes to's HISTORY folder, erases the
// note files in it and moves there the notes of the persons listed. A DOS error code.
int MoveDatabaseFiles(platform::FileSystem& fs, const std::string& from, const std::string& to,
                      const std::vector<int>& notes);

// Erases the database files, SEARCH.DAT and the undo journal in folder, its HISTORY folder
// with the note files and the folder itself, where they exist.
void RemoveDatabaseFolder(platform::FileSystem& fs, const std::string& folder);

}  // namespace kscrutil
