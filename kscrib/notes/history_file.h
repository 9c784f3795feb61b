// The history note files: HISTORY/K<person number>.KSN in the data directory, plain CP437
// text lines ended by CR LF, one file per person with notes. Lines are read whatever their
// length and whether they end in CR LF or LF alone; a final Ctrl-Z ends the file.
//
// A file is written as K<n>.$$$ beside it and then put in its place in one rename, so that a
// failed write never leaves a person with half a note: K<n>.KSN stays as it was and the new
// text stays in K<n>.$$$.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kscrib/notes/history_text.h"
#include "kscrib/storage/file_opener.h"

namespace kscrib {

// "<data directory>HISTORY/K<n>.KSN".
std::string HistoryFileName(const std::string& dataDirectory, int person);
// The same with ".$$$", the file a new text is written to first.
std::string HistoryWorkFileName(const std::string& dataDirectory, int person);

struct HistoryLoad {
  bool found = false;     // the file exists and was read
  bool complete = true;   // every line was read (false: the line budget ran out)
};
// Reads the file into text (an empty text when there is none), at most `budget` lines.
HistoryLoad LoadHistoryFile(FileOpener& opener, const std::string& dataDirectory, int person,
                            NoteText& text, size_t budget = kNoteLineBudget);

// The first n lines of the file as stored (empty when there is none); found tells whether it
// exists.
std::vector<std::string> PeekHistoryFile(FileOpener& opener, const std::string& dataDirectory,
                                         int person, int n, bool* found);

struct HistorySave {
  int code = 0;          // 0, or the DOS error of the step that failed
  std::string keptIn;    // on a failed write: the file that holds the new text, if any
};
// Writes the text as the person's file (creating HISTORY when it is missing); an empty text
// deletes the file instead.
HistorySave WriteHistoryFile(FileOpener& opener, const std::string& dataDirectory, int person,
                             const NoteText& text);

// Deletes the person's file, unless the database is read-only. True when no file is left.
bool DeleteHistoryFile(platform::FileSystem& files, const std::string& dataDirectory, int person,
                       bool readOnly);

}  // namespace kscrib
