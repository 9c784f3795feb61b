// The command-line conventions every program of the build shares: --help prints the usage on
// standard output, --version one line with the program's version and the build's, both ending
// with status 0; an argument the program does not take prints the usage on standard error.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace platform {

struct ProgramInfo {
  std::string name;     // as typed: "kscrib"
  std::string version;  // the program's own version ("B.03"); empty where it has none
  std::string usage;    // the whole --help text
};

// "kscrib B.03 (KinScribe 1.0.0)", or "kskeys (KinScribe 1.0.0)" without a program version.
std::string VersionLine(const ProgramInfo& info);

// Answers --help and --version, and the first argument that `accepted` refuses (with
// usageErrorStatus). Returns the status to end with, or nothing when the program should run.
std::optional<int> StandardOptions(const std::vector<std::string>& args, const ProgramInfo& info,
                                   const std::function<bool(const std::string&)>& accepted,
                                   int usageErrorStatus, std::ostream& out, std::ostream& err);

}  // namespace platform
