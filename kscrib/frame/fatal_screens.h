// The two last-resort screens: the I/O error screen for a DOS error on a database file, and
// the ERROR # screen for a run-time error, with its one-line explanation.
#pragma once

#include <string>
#include <string_view>

#include "kscrib/screen/keys.h"

namespace kscrib {

// The line that explains a run-time error number in plain words.
std::string_view RunTimeErrorLine(int code);

// Pushes the screen down, names the error, the file and the record, and waits for a key.
// The caller then ends the program with the error code as its status, leaving the files as
// they are.
void ShowIoErrorScreen(KeyReader& keys, int code, const std::string& file, int record);

// At the cursor: the error number and its explanation, then waits for a key.
void ShowErrorNumberScreen(KeyReader& keys, int code, const std::string& file = {});

}  // namespace kscrib
