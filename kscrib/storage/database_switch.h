// The switch of a data directory from one database to another (an import): the new files,
// built and committed in a folder inside the data directory, are renamed into place one by
// one. Before the first rename a small switch record, KSCRIB.SWT, is written and made to
// reach the disk; it is erased after the last. A reader that finds it (KSCRIB's opening,
// verify, recover, report, the next import) finishes the switch from it before it reads a
// file, so that after a stop at any moment the directory holds either the whole old or the
// whole new database, never files of both (where the folder of the new files is gone, the
// old database is put back from its saved copy while that copy is whole).
//
// Record layout (text, one item a line, names relative to the data directory):
//
//   KSCRIB SWITCH 1
//   FROM <folder the new files come from>/
//   SAVED <folder holding a copy of the old database>/      (empty: there was none)
//   MOVE <name>           one a file moving in (HISTORY/K12.KSN for a note file)
//   ERASE <name>          one a file of the old database that the new one has not
//   END <checksum>        FNV-1a of the bytes before this line, 8 hex digits
//
// A record without its END line, or failing its checksum, was being written when the run
// stopped: no rename had been made, and the record is simply erased.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace kscrib {

inline constexpr const char* kSwitchFile = "KSCRIB.SWT";

struct DatabaseSwitch {
  std::string from;   // ending in "/"
  std::string saved;  // ending in "/", or empty
  std::vector<std::string> moves;
  std::vector<std::string> erasures;

  std::string Encode() const;
  // False for a record cut short or damaged.
  static bool Decode(const std::string& bytes, DatabaseSwitch* out);
};

// Makes the switch in dir (ending in "/"): the record, the renames (each replacing the file
// of its name), the erasures, then the record's removal. A DOS error code; after a failure
// the record stays, for the next reader to finish the switch.
int RunDatabaseSwitch(platform::FileSystem& fs, const std::string& dir, const DatabaseSwitch& s);

struct SwitchOutcome {
  enum Kind {
    kNone,          // no switch was in progress
    kDiscarded,     // a record cut short: no file had moved; the old database is whole
    kFinished,      // the stopped switch is finished: the new database is whole
    kUndone,        // the new files were gone: the old database is back from its copy
    kCannotFinish,  // the files are of two databases and the switch cannot be finished
  } kind = kNone;
  std::string message;  // what was done or what is wrong, naming the folders
};

// How the caller stands to the data directory's lock.
enum class SwitchAccess {
  kLockHeld,  // the caller holds it (KSCRIB, recover, import)
  kTakeLock,  // the lock is taken for the finish, if there is one to make (verify, report)
  kReadOnly,  // nothing may be changed: a switch in progress is told as kCannotFinish
};

// Finishes a switch a stopped run left in dir (ending in "/"). A switch whose directory is
// locked by another process (an import making it) is told as kCannotFinish.
SwitchOutcome FinishDatabaseSwitch(platform::FileSystem& fs, const std::string& dir,
                                   SwitchAccess access);

}  // namespace kscrib
