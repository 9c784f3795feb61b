// Folder kscrutil/ (library kscrutil_lib and the kscrutil program): the installer, the
// database verifier, the repair tool and the reports from the command line; links the storage
// engine, the settings, the screen sources, and the charts with the batch machine they run on.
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

struct ReportOptions {
  std::string kind;          // ahnentafel, tafel, descendants, narrative, relationship
  std::vector<int> persons;  // the person numbers the kind takes
  std::vector<std::string> texts;  // the names list's search texts (a name, a place)
  std::string dataDir;       // empty: the data directory KSCRIB.BIN names, else "."
  std::string startDir = ".";  // where KSCRIB.BIN is read (the defaults when it is not there)
  std::string outputFile;    // empty: out
  bool cp437 = false;        // the program's own bytes instead of UTF-8
  std::string kindOption;    // the kind's own option: its value, "on" for a flag, or empty
  std::string format;        // empty or "text": the printed chart; "svg": its picture
  int generations = 0;       // of a picture; 0: the kind's default
};

// Prints one chart of the database as the output channel writes it to the day's document
// file, the database opened for reading only. Returns 0 when printed, 1 when the database,
// a person or the output failed (the reason on err), 2 for an unknown kind or a wrong count
// of persons; nothing is written to out or the output file unless the whole chart was made.
int Report(const ReportOptions& options, platform::FileSystem& fs, platform::Clock& clock,
           std::ostream& out, std::ostream& err);
// The arguments after "report"; the exit status of Report, or 2 for a usage error.
int ReportCommand(const std::vector<std::string>& args, platform::FileSystem& fs,
                  platform::Clock& clock, std::ostream& out, std::ostream& err);
// The kinds with their arguments, for the usage texts.
std::string ReportUsage();
// True when path is a file of the database in dataDir (a history note included) or of the
// configuration in startDir: by name in any spelling, or the same file under another name
// (a link, by device and inode). Nothing may write an output over one.
bool IsProgramFile(const std::string& path, const std::string& dataDir,
                   const std::string& startDir);

// Brings the database in dataDirectory back: copies its files into a SAVED-YYYYMMDD-HHMM
// folder first (nothing changes when that fails), undoes what a stopped run left in the undo
// journal, drops references to records not in use, rebuilds each data file's header and free
// list and the eight index files from the records, then runs the checks of Verify. Every
// change is listed on out and in RECOVER.LOG. Returns 0 only when the checks pass.
int Recover(const std::string& dataDirectory, platform::FileSystem& fs, platform::Clock& clock,
            std::ostream& out, std::ostream& err);

// Why a write to path was refused, where a link stands at its place: " (it is a link; ...)",
// or "" when no link stands there.
std::string LinkNote(platform::FileSystem& fs, const std::string& path);

// A directory as a prefix of file names: "./" for "", a "/" added when it ends in none.
std::string DirectoryPath(std::string dir);

// The command line after the program name: "install [DIR] [options]", "--help". Returns the
// exit status (2 for a usage error).
int Run(const std::vector<std::string>& args, platform::FileSystem& fs, std::ostream& out,
        std::ostream& err);

}  // namespace kscrutil
