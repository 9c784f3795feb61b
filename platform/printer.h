// The first parallel port as the BIOS printer service shows it: a status byte and "send one
// byte", both returning the status after the operation; and the job around the bytes: the
// bytes between two job ends form one print job, which a port may keep until its target has
// taken it, so that a failed job can be sent again or dropped.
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
  // Ends the job: what the port holds is handed on. Returns the status (busy while the
  // target is still taking the job).
  virtual uint8_t Flush() { return Status(); }
  // After a failure: opens the target afresh and sends the kept job again. Returns the status.
  virtual uint8_t Retry() { return Status(); }
  // Discards the kept job and forgets a failure.
  virtual void Drop() {}
};

}  // namespace platform
