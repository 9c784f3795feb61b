// The start directory of an installed KSCRIB: the directory holding KSCRIB.BIN and KSCRIB.SCR,
// where the relative data directory, the snapshots and the sort's work file resolve. Where
// the current directory has no KSCRIB.BIN, $KSCRIB_HOME and then ~/KinScribe are tried.
#pragma once

#include <ostream>
#include <string>

#include "platform/files.h"

namespace kscrib {

struct StartDirectory {
  enum Source { kCurrent, kKscribHome, kUserHome, kNone };
  Source source = kCurrent;
  std::string path;         // the directory chosen; empty for kCurrent and kNone
  std::string installHint;  // for kNone: the directory `kscrutil install` should prepare
};

// Chooses the start directory. kscribHome and home are the values of $KSCRIB_HOME and $HOME
// (nullptr or empty when unset). Reads nothing but whether KSCRIB.BIN is there.
StartDirectory FindStartDirectory(platform::FileSystem& files, const char* kscribHome,
                                  const char* home);

// Finds the start directory and changes into it, saying on err which one is used; where none
// holds KSCRIB.BIN it says how to install one and stays, so that the program ends as it does
// for a missing KSCRIB.BIN.
void EnterStartDirectory(platform::FileSystem& files, const char* kscribHome, const char* home,
                         std::ostream& err);

}  // namespace kscrib
