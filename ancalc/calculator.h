// Folder ancalc/: the calculator program, which shares nothing with KSCRIB.
//
// ANCALC, the genealogist's calculator: start screen, the menu tree, Help and the closing
// notice.
#pragma once

#include "platform/machine.h"

namespace ancalc {

// Runs the calculator on the machine until the user chooses Quit; returns the exit code.
int Run(platform::Machine& machine);

}  // namespace ancalc
