/*
 * Wires the emulated PC together: crt and keyboard share the machine's own video memory, and a
 * bell from the console becomes a speaker tone.
 */
#include "platform/machine.h"

namespace platform {

Machine::Machine(Backend& backend_, Clock& clock_, Speaker& speaker_, PrinterPort& printer_,
                 FileSystem& files_, Shell& shell_)
    : crt(video),
      keyboard(backend_, video),
      backend(backend_),
      clock(clock_),
      speaker(speaker_),
      printer(printer_),
      files(files_),
      shell(shell_) {
  crt.SetBell([this] { Bell(); });
}

void Machine::Delay(int ms) {
  backend.Show(video);
  clock.Delay(ms);
}

void Machine::Bell() {
  speaker.Sound(800);
  // Delay also shows the screen while the tone sounds.
  Delay(50);
  speaker.NoSound();
}

}  // namespace platform
