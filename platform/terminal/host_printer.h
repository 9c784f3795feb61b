// The printer port on the host. Where the bytes go is set by the environment variable
// KSCRIB_PRINTER:
//   a path      "/dev/usb/lp0", "/home/me/kscrib.prn": every job is appended to that file
//               or device (a file is created when missing);
//   "|command"  "|lp -d office", "|lpr": each job is piped into the command, run through
//               /bin/sh -c; the command's own output is discarded so that it cannot spoil
//               the screen;
//   unset or empty: "|lp".
// A job starts with its first byte (the file or pipe is opened then) and ends at Flush(),
// which closes it (and waits for the command). A target that cannot be opened or written, or
// a command that fails, is reported as the BIOS status time-out + I/O error (+ selected), so
// the program shows its printer message; nothing is thrown and nothing crashes. The next job
// (or Initialize) tries again.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/printer.h"

namespace platform::terminal {

class HostPrinter : public PrinterPort {
 public:
  static constexpr uint8_t kFailed =
      printer_status::kTimeOut | printer_status::kIoError | printer_status::kSelected;

  explicit HostPrinter(std::string target);
  ~HostPrinter() override;
  HostPrinter(const HostPrinter&) = delete;
  HostPrinter& operator=(const HostPrinter&) = delete;

  // KSCRIB_PRINTER, or "|lp" when it is unset or empty.
  static std::string TargetFromEnvironment();

  uint8_t Status() override;
  uint8_t Send(uint8_t byte) override;
  uint8_t Initialize() override;
  uint8_t Flush() override;

 private:
  bool OpenJob();
  bool WriteOut();
  bool CloseJob();

  std::string target_;
  std::string pending_;
  int fd_ = -1;
  pid_t child_ = -1;
  bool failed_ = false;
};

}  // namespace platform::terminal
