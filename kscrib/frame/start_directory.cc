/*
 * Picks the directory the program works in and moves there. FindStartDirectory only probes for the
 * configuration file and returns its choice; EnterStartDirectory acts on that choice and words the
 * messages. The candidates are tried in a fixed order, and the first one holding the file wins.
 */
#include "kscrib/frame/start_directory.h"

#include <vector>

#include "platform/dos_error.h"

namespace kscrib {

namespace {

constexpr char kConfigFile[] = "KSCRIB.BIN";

// dir must not be empty, since back() on an empty string is undefined; the callers test for that
// first. "/ks" and "/ks/" both give "/ks/KSCRIB.BIN".
bool HoldsConfig(platform::FileSystem& files, const std::string& dir) {
  return files.FileExists(dir + (dir.back() == '/' ? "" : "/") + kConfigFile);
}

}  // namespace

StartDirectory FindStartDirectory(platform::FileSystem& files, const char* kscribHome,
                                  const char* home) {
  StartDirectory found;
  // The default values already mean the current directory, with an empty path and hint.
  if (files.FileExists(kConfigFile)) return found;
  const std::string fromEnv = kscribHome ? kscribHome : "";
  // An unset or empty home gives no candidate; otherwise "/KinScribe" at the root would be tried.
  const std::string fromHome = home && *home ? std::string(home) + "/KinScribe" : "";
  if (!fromEnv.empty() && HoldsConfig(files, fromEnv)) {
    found.source = StartDirectory::kKscribHome;
    found.path = fromEnv;
  } else if (!fromHome.empty() && HoldsConfig(files, fromHome)) {
    found.source = StartDirectory::kUserHome;
    found.path = fromHome;
  } else {
    found.source = StartDirectory::kNone;
    // The environment's directory is preferred as the hint, as it is in the search.
    found.installHint = !fromEnv.empty() ? fromEnv : fromHome;
  }
  return found;
}

void EnterStartDirectory(platform::FileSystem& files, const char* kscribHome, const char* home,
                         std::ostream& err) {
  const StartDirectory start = FindStartDirectory(files, kscribHome, home);
  switch (start.source) {
    case StartDirectory::kCurrent:
      return;
    case StartDirectory::kKscribHome:
    case StartDirectory::kUserHome:
      // On failure the process stays where it was, and the message about starting in the directory
      // is not written.
      if (files.ChangeDir(start.path) != platform::dos::kOk) {
        err << "kscrib: cannot change into the start directory " << start.path << "\n";
        return;
      }
      err << "kscrib: no KSCRIB.BIN here; starting in " << start.path
          << (start.source == StartDirectory::kKscribHome ? " ($KSCRIB_HOME)\n" : "\n");
      return;
    case StartDirectory::kNone: {
      std::vector<std::string> places = {"the current directory"};
      if (kscribHome && *kscribHome) places.push_back(kscribHome);
      if (home && *home) places.push_back(std::string(home) + "/KinScribe");
      err << "kscrib: no KSCRIB.BIN in ";
      for (size_t i = 0; i < places.size(); ++i) {
        // Three places read "a, b or c", two read "a or b", and one has no separator.
        err << (i == 0 ? "" : i + 1 == places.size() ? " or " : ", ") << places[i];
      }
      err << ".\n";
      // The hint is empty only when both variables are unset or empty.
      if (!start.installHint.empty()) {
        err << "Run  kscrutil install " << start.installHint
            << "  to prepare the start directory, then start kscrib again.\n";
      } else {
        err << "Run  kscrutil install DIR  to prepare a start directory, and start kscrib there.\n";
      }
      return;
    }
  }
}

}  // namespace kscrib
