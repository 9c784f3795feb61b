// The printer behind the output channel: each character goes to the printer port with a
// bounded number of status polls, and a printer that stalls or fails brings up the
// not-responding dialogue, where a key tries again and Ctrl-P gives the output up.
#pragma once

#include <array>
#include <cstdint>

#include "kscrib/screen/keys.h"
#include "platform/printer.h"

namespace kscrib {

class PrinterDevice {
 public:
  // What became of a character or a job: sent, or given up by the user (Ctrl-P), after which
  // the output goes to the trash can.
  enum class Outcome { kSent, kDiverted };

  // attempts is the maximum number of busy polls per character (kept by its owner).
  PrinterDevice(KeyReader& keys, platform::PrinterPort& port, int& attempts)
      : keys_(keys), port_(port), attempts_(attempts) {}

  // Selected and no I/O error.
  bool Ready();
  // Times an empty counting loop with the clock and sets the maximum attempts from it.
  void MeasureAttempts();
  // The attempts for a measured time t of 16384 loop turns in hundredths of a second.
  static int AttemptsFor(int hundredths);

  Outcome SendChar(uint8_t c);
  // Ends the print job and waits, the screen still answering, until the port has handed it
  // on; a job the target refused brings up the dialogue (a key sends the job again).
  Outcome EndJob();

 private:
  // The not-responding dialogue; false when the user chose Ctrl-P.
  bool NotResponding();

  KeyReader& keys_;
  platform::PrinterPort& port_;
  int& attempts_;
  std::array<uint8_t, 480> saved_{};
};

}  // namespace kscrib
