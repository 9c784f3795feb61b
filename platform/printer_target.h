// The printer port on Linux. Where the bytes go is set by the environment variable
// KSCRIB_PRINTER:
//   a path      "/dev/usb/lp0", "/home/me/kscrib.prn": each job is appended to that file or
//               device (a file is created when missing);
//   "|command"  "|lp -d office", "|lpr": each job is piped into the command, run through
//               /bin/sh -c, whose own output is discarded so that it cannot spoil the screen;
//   unset or empty: "|lp".
//
// A job is every byte between two calls of Flush. The target is opened at the job's first
// byte; Flush closes it. The whole job is kept until the target has taken it (a command: until
// it has exited 0), so that after a failure Retry opens the target afresh and sends it again:
// a command gets the whole job again, a file is cut back to where the job began, a device
// resumes from the byte that failed. Drop forgets the job.
//
// Writes never block: the descriptor is non-blocking and bytes the target does not take yet
// wait in the job. Status, the BIOS status byte:
//   ready                          nothing waits, or less than kBusyBytes;
//   busy (selected, not-busy bit   kBusyBytes or more wait for a full pipe or device, or a
//     clear)                       finished job's command has not exited yet;
//   failed (time-out + I/O error)  the target could not be opened or written, or the command
//                                  exited non-zero; until Retry or Drop.
// Every status read moves waiting bytes on and reaps a command that ended, so no zombie is
// left; a dropped command is sent SIGTERM and reaped the same way.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace platform {

class PrinterTarget : public PrinterPort {
 public:
  static constexpr uint8_t kFailed = printer_status::kNotBusy | printer_status::kSelected |
                                     printer_status::kIoError | printer_status::kTimeOut;
  static constexpr uint8_t kBusy = printer_status::kSelected;
  // Bytes waiting for the target from which on the port reports busy.
  static constexpr size_t kBusyBytes = 64 * 1024;

  explicit PrinterTarget(std::string target);
  // Ends a job in progress and waits up to two seconds for its command.
  ~PrinterTarget() override;
  PrinterTarget(const PrinterTarget&) = delete;
  PrinterTarget& operator=(const PrinterTarget&) = delete;

  // KSCRIB_PRINTER, or "|lp" when it is unset or empty.
  static std::string TargetFromEnvironment();

  uint8_t Status() override;
  uint8_t Send(uint8_t byte) override;
  uint8_t Flush() override;
  uint8_t Retry() override;
  void Drop() override;

  // Waits up to ms for the job to be taken (for the end of the run). Returns the status.
  uint8_t Finish(int ms);

 private:
  bool IsCommand() const { return !target_.empty() && target_[0] == '|'; }
  bool OpenTarget();
  void CloseTarget();
  // Writes what waits; closes the target of an ended job once all is written; reaps.
  void Pump();
  void ReapChildren();

  std::string target_;
  std::string job_;       // every byte of the job, kept until it has been taken
  size_t written_ = 0;    // bytes of job_ the target has taken
  int fd_ = -1;
  pid_t child_ = -1;      // the command of the job
  bool regularFile_ = false;
  int64_t jobStart_ = -1;  // where the job began in a regular file
  bool ended_ = false;    // Flush was called: the job is complete
  bool failed_ = false;
  std::vector<pid_t> dropped_;  // commands of dropped jobs, still to be reaped
};

}  // namespace platform
