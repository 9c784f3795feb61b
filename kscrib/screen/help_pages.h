// The help-page viewer (F1): records 0-5 of the screens file shown whole, N)ext and
// P)revious stepping through them with wrap-around.
#pragma once

#include <cstdint>

#include "kscrib/screen/keys.h"

namespace kscrib {

inline constexpr int kHelpPages = 6;

// Shows page n (0..5) through the work buffer; returns a DOS error code.
int ShowHelpPage(Screen& screen, int page);

// Runs the viewer from page 0 until a leave key (Esc, F10, Q, D); the screen, window and
// cursor are put back afterwards and the code becomes no-op. Any other key is refused with
// the error beep. A failed read of the screens file throws FatalIoError.
void HelpPages(KeyReader& keys, Key& code);

}  // namespace kscrib
