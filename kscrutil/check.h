// kscrutil check: the data checks of a database (kscrib/checks/) from the command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "kscrib/checks/checks.h"
#include "platform/files.h"

namespace kscrutil {

struct CheckCommandOptions {
  std::string dataDir;
  bool tsv = false;         // tab-separated columns under a heading line, else text lines
  std::vector<bool> kinds;  // the kinds listed, by CheckKind; empty: every kind
  kscrib::CheckOptions checks;
};

// Lists the findings of the database in dataDir on out, sorted by person number, the
// database opened for reading only. Returns 0 when no error is listed, 1 when one is or when
// the database cannot be read (the reason on err).
int Check(const CheckCommandOptions& options, platform::FileSystem& fs, std::ostream& out,
          std::ostream& err);
// The arguments after "check"; the exit status of Check, or 2 for a usage error.
int CheckCommand(const std::vector<std::string>& args, platform::FileSystem& fs, std::ostream& out,
                 std::ostream& err);
// The kind names, for the usage texts.
std::string CheckKindList();

}  // namespace kscrutil
