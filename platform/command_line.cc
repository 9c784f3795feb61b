/*
 * Scans the arguments from left to right and stops at the first one that is a standard option or
 * is refused, with VersionLine supplying the version text.
 */
#include "platform/command_line.h"

#include "platform/version.h"

namespace platform {

std::string VersionLine(const ProgramInfo& info) {
  std::string line = info.name;
  if (!info.version.empty()) line += " " + info.version;
  return line + " (KinScribe " + kBuildVersion + ")";
}

std::optional<int> StandardOptions(const std::vector<std::string>& args, const ProgramInfo& info,
                                   const std::function<bool(const std::string&)>& accepted,
                                   int usageErrorStatus, std::ostream& out, std::ostream& err) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      out << info.usage;
      return 0;
    }
    if (a == "--version") {
      out << VersionLine(info) << "\n";
      return 0;
    }
    // The standard options are tested first, so the callback never sees them and a program cannot
    // give them another meaning.
    if (!accepted(a)) {
      err << info.name << ": unknown option '" << a << "'\n" << info.usage;
      return usageErrorStatus;
    }
  }
  return std::nullopt;
}

}  // namespace platform
