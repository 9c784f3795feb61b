// The first parallel port as the BIOS printer service shows it: a status byte and "send one
// byte", both returning the status after the operation.
#pragma once

#include <cstdint>

namespace platform {

namespace printer_status {
inline constexpr uint8_t kTimeOut = 0x01;
inline constexpr uint8_t kIoError = 0x08;
inline constexpr uint8_t kSelected = 0x10;
inline constexpr uint8_t kOutOfPaper = 0x20;
inline constexpr uint8_t kAcknowledge = 0x40;
inline constexpr uint8_t kNotBusy = 0x80;
inline constexpr uint8_t kReady = kNotBusy | kSelected;
}  // namespace printer_status

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual uint8_t Status() = 0;
  virtual uint8_t Send(uint8_t byte) = 0;
  virtual uint8_t Initialize() { return Status(); }
  // Pushes out whatever the port holds (end of a job). Returns the status.
  virtual uint8_t Flush() { return Status(); }
};

}  // namespace platform
