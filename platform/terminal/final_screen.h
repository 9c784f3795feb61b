// What stays on the terminal after a program ends. On a PC the last screen stayed in view
// when the program returned to DOS, so its last words (a missing file, too few file handles,
// an error number) could be read; here the alternate screen is left at exit, so the text of
// the last screen is written to the normal screen instead.
#pragma once

#include <string>

#include "platform/video.h"

namespace platform::terminal {

// The rows from the first to the last that hold anything but blanks, without trailing
// blanks, in UTF-8, each ended by CR LF; empty when the screen is blank.
std::string FinalScreenText(const VideoMemory& video);

}  // namespace platform::terminal
