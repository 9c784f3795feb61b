// Folder kscrutil/ (library kscrutil_lib and the kscrutil program): the installer, the
// database verifier and the repair tool; links the storage engine, the settings and the screen sources only.
//
// KSCRUTIL, the installation utility: writes the configuration file KSCRIB.BIN and the screens
// file KSCRIB.SCR that KSCRIB reads from its start directory.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"

namespace kscrutil {

struct InstallOptions {
  std::string dir = ".";
  bool force = false;          // replace an existing KSCRIB.BIN with the defaults
  bool printerCodes = true;    // ESC/P control strings; off: none but the "|" of forms
  std::string screensDir;      // read recordNN.scr from here instead of the built-in ones
};

// Writes KSCRIB.BIN (unless one is there and force is off) and records 0-11 of KSCRIB.SCR,
// keeping the snapshots from record 12 on. Returns the exit status: 0 done, 1 failed, with
// the reason on err; nothing is written when the sources or an existing KSCRIB.BIN are bad.
int Install(const InstallOptions& options, platform::FileSystem& fs, std::ostream& out,
            std::ostream& err);

// Checks every data and index file of the database in dataDirectory: each record, free-list
// link and index page; writes nothing. Returns 0 when no fault was found, 1 otherwise.
int Verify(const std::string& dataDirectory, platform::FileSystem& fs, std::ostream& out,
           std::ostream& err);

// Brings the database in dataDirectory back: copies its files into a SAVED-YYYYMMDD-HHMM
// folder first (nothing changes when that fails), undoes what a stopped run left in the undo
// journal, drops references to records not in use, rebuilds each data file's header and free
// list and the eight index files from the records, then runs the checks of Verify. Every
// change is listed on out and in RECOVER.LOG. Returns 0 only when the checks pass.
int Recover(const std::string& dataDirectory, platform::FileSystem& fs, platform::Clock& clock,
            std::ostream& out, std::ostream& err);

// A directory as a prefix of file names: "./" for "", a "/" added when it ends in none.
std::string DirectoryPath(std::string dir);

// The command line after the program name: "install [DIR] [options]", "--help". Returns the
// exit status (2 for a usage error).
int Run(const std::vector<std::string>& args, platform::FileSystem& fs, std::ostream& out,
        std::ostream& err);

}  // namespace kscrutil
