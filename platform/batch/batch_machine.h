// Folder platform/batch/ (library platform_batch): the PC for a run without a terminal, as a
// command-line tool uses the program's own code: video memory that nobody sees, no keys, no
// speaker, no printer and no shell; and the in-memory and read-only file systems such a run
// works with.
//
// BatchMachine: a key wait ends the run (KeyWaitInBatch) instead of waiting for ever.
#pragma once

#include <deque>
#include <exception>

#include "platform/clock.h"
#include "platform/machine.h"

namespace platform::batch {

// Thrown by the key wait of a batch machine: the code asked for a key that nobody can type.
struct KeyWaitInBatch : std::exception {
  const char* what() const noexcept override { return "waited for a key in a batch run"; }
};

class BatchBackend : public Backend {
 public:
  void Show(const VideoMemory&) override {}
  // A poll (timeout 0) finds nothing; a wait throws KeyWaitInBatch.
  bool WaitInput(int timeoutMs, std::deque<KeyEvent>& into) override;
};

// The first parallel port with no printer behind it: never ready.
class NoPrinterPort : public PrinterPort {
 public:
  uint8_t Status() override { return printer_status::kTimeOut | printer_status::kIoError; }
  uint8_t Send(uint8_t) override { return Status(); }
};

class NoShell : public Shell {
 public:
  int Run(const std::string&) override { return -1; }
  void Begin() override {}
  void End() override {}
  void Write(const std::string&) override {}
  LineResult ReadLine(size_t, std::string*) override { return LineResult::kEnd; }
  int RunCommand(const std::string&) override { return -1; }
};

// The clock of a batch run: the host's time, with waits that return at once. A wait times a
// tone or a message for someone watching the screen, and nobody watches; the monotonic time
// moves on by what was waited for, so that timeouts still run out.
class NoWaitClock : public Clock {
 public:
  explicit NoWaitClock(Clock& host) : host_(host) {}
  DateTime Now() override { return host_.Now(); }
  int64_t Millis() override { return host_.Millis() + waited_; }
  void Delay(int ms) override {
    if (ms > 0) waited_ += ms;
  }

 private:
  Clock& host_;
  int64_t waited_ = 0;
};

class BatchMachine {
 public:
  BatchMachine(FileSystem& files, Clock& clock)
      : clock_(clock), machine_(backend_, clock_, speaker_, printer_, files, shell_) {}
  BatchMachine(const BatchMachine&) = delete;
  BatchMachine& operator=(const BatchMachine&) = delete;

  Machine& machine() { return machine_; }
  BatchBackend& backend() { return backend_; }

 private:
  BatchBackend backend_;
  NoWaitClock clock_;
  SilentSpeaker speaker_;
  NoPrinterPort printer_;
  NoShell shell_;
  Machine machine_;
};

}  // namespace platform::batch
