#include "kscrib/output/background_printing.h"

#include "kscrib/storage/fatal.h"
#include "kscrib/text/text.h"
#include "platform/dos_error.h"

namespace kscrib {

namespace ps = platform::printer_status;

namespace {
constexpr uint8_t kFailureBits = ps::kTimeOut | ps::kIoError | ps::kOutOfPaper;
}  // namespace

BackgroundPrinting::BackgroundPrinting(OutputChannel& channel, KeyReader& keys, FileOpener& opener)
    : channel_(channel), keys_(keys), opener_(opener), flags_(channel.flags) {}

BackgroundPrinting::~BackgroundPrinting() { CloseCurrent(); }

bool BackgroundPrinting::Busy() const {
  return flags_.printingRunning || flags_.jobsQueued || flags_.startWhenIdle;
}

// ---- the block sender ----

bool BackgroundPrinting::SendOneByte() {
  platform::PrinterPort& port = keys_.screen().machine().printer;
  const uint8_t status = port.Status();
  if ((status & ps::kNotBusy) == 0) return false;
  if ((port.Send(block_[static_cast<size_t>(position_ - 1)]) & kFailureBits) != 0) {
    // Not counted: the byte goes again later. A port that keeps a failed job gets it again
    // from time to time, as a key does in the foreground.
    platform::Clock& clock = keys_.screen().machine().clock;
    if (clock.Millis() - lastRetry_ >= kRetryMs) {
      lastRetry_ = clock.Millis();
      port.Retry();
    }
    return false;
  }
  ++position_;
  blockDone_ = position_ > count_;
  return true;
}

bool BackgroundPrinting::SendBlock() {
  auto& kb = keys_.screen().machine().keyboard;
  while (!blockDone_) {
    if (kb.KeyPressed()) return true;
    if (!SendOneByte()) return false;
  }
  return true;
}

bool BackgroundPrinting::IdleStep() {
  auto& kb = keys_.screen().machine().keyboard;
  if (kb.KeyPressed() || (flags_.queueFinished && !flags_.startWhenIdle)) return false;
  bool worked = false;
  if (!blockDone_) {
    if (!SendBlock()) return false;
    worked = true;
    if (kb.KeyPressed()) return true;
  }
  if (flags_.printingRunning) {
    while (!(AtEnd() && blockDone_)) {
      if (blockDone_) {
        size_t got = 0;
        if (int rc = opener_.files().Read(current_, block_.data(), block_.size(), &got)) {
          throw RunTimeError(rc);
        }
        if (got == 0) {
          currentPos_ = currentSize_;  // the file is shorter than it was: its end
          break;
        }
        currentPos_ += static_cast<int64_t>(got);
        count_ = static_cast<int>(got);
        position_ = 1;
        blockDone_ = false;
      }
      if (!SendBlock()) return false;
      worked = true;
      if (kb.KeyPressed()) return true;
    }
    if (AtEnd()) {
      CurrentJobEnded();
      worked = true;
    }
  }
  if (flags_.startWhenIdle) {
    StartPrinting();
    worked = true;
  }
  return worked;
}

// ---- jobs ----

bool BackgroundPrinting::OpenCurrent() {
  platform::FileSystem& files = opener_.files();
  if (files.Open(CurrentName(), platform::Access::kRead, &current_) != platform::dos::kOk) {
    current_ = platform::kNoHandle;
    return false;
  }
  currentPos_ = 0;
  if (files.Size(current_, &currentSize_) != platform::dos::kOk) currentSize_ = 0;
  return true;
}

void BackgroundPrinting::CloseCurrent() {
  if (current_ != platform::kNoHandle) opener_.files().Close(current_);
  current_ = platform::kNoHandle;
  currentPos_ = currentSize_ = 0;
}

void BackgroundPrinting::EraseCurrent() {
  CloseCurrent();
  // A file that cannot be erased is found at the next start and kept as ABORT*.BPF.
  static_cast<void>(opener_.files().Erase(CurrentName()));
}

void BackgroundPrinting::CurrentJobEnded() {
  EraseCurrent();
  keys_.screen().machine().printer.Flush();  // the job is complete: hand it on
  flags_.printingRunning = false;
  flags_.startWhenIdle = flags_.jobsQueued;
  flags_.queueFinished = flags_.jobsQueued;
  blockDone_ = true;
  if (flags_.jobsQueued) StartPrinting();
}

void BackgroundPrinting::StartPrinting() {
  blockDone_ = true;
  flags_.startWhenIdle = false;
  flags_.jobsQueued = false;
  flags_.printingRunning = true;
  if (flags_.spoolOpen) channel_.Close();
  platform::FileSystem& files = opener_.files();
  if (files.Rename(channel_.SpoolName(), CurrentName()) != platform::dos::kOk) {
    // The queued reports stay in BACK.PRN, which the channel appends to.
    flags_.printingRunning = false;
    flags_.jobsQueued = true;
  } else if (!OpenCurrent()) {
    flags_.printingRunning = false;
    if (files.Rename(CurrentName(), channel_.SpoolName()) == platform::dos::kOk) {
      flags_.jobsQueued = true;
    }
  } else {
    flags_.queueFinished = false;
  }
  if (channel_.Destination() == destination::kBackground && !channel_.IsOpen()) {
    if (int rc = channel_.OpenSpool()) {
      if (flags_.printingRunning) channel_.PrintingAreaFailure(rc);
      channel_.AssignPrinter();
      channel_.SetDestination(destination::kPrinter);
    }
  }
}

// ---- questions ----

bool BackgroundPrinting::YesNo(const char* question, int col) {
  Screen& screen = keys_.screen();
  const uint8_t attr = screen.Colour(colour::kMessageBox);
  screen.WriteText(Blanks(78), 2, 12, attr);
  screen.sound().ErrorBeep();
  screen.WriteText(question, col, 12, attr);
  for (;;) {
    uint8_t code = keys_.ReadCommandCode();
    if (code == code::kExtended) {
      keys_.ReadScan();
      continue;
    }
    if (code == 'Y' || code == 'N') return code == 'Y';
  }
}

void BackgroundPrinting::OfferFormFeed() {
  platform::PrinterPort& port = keys_.screen().machine().printer;
  if ((port.Status() & ps::kNotBusy) != 0) port.Send(static_cast<uint8_t>(kFormFeed));
  port.Flush();
}

void BackgroundPrinting::CancelQuestions() {
  if (YesNo("DO YOU WISH TO CANCEL THE CURRENT PRINTING JOB (Y/N)?", 13)) {
    // The form feed ends a page that was being printed; with nothing printing it would only
    // waste one (a job of its own for a command such as lp).
    if (flags_.printingRunning) OfferFormFeed();
    flags_.printingRunning = false;
    EraseCurrent();
    blockDone_ = true;
    count_ = 0;
    position_ = 0;
  }
  // The queue is moved only when nothing prints any more (BACK.CUR is free for it), and a
  // spool that was closed is always opened again.
  if (flags_.printingRunning || !(flags_.jobsQueued || flags_.spoolOpen)) return;
  const bool spoolWasOpen = flags_.spoolOpen;
  if (flags_.spoolOpen) channel_.Close();
  if (opener_.files().Rename(channel_.SpoolName(), CurrentName()) == platform::dos::kOk) {
    flags_.jobsQueued = false;
    flags_.startWhenIdle = false;
    if (YesNo("DO YOU WISH TO CANCEL THE REMAINING PRINTING JOB (Y/N)?", 12)) {
      static_cast<void>(opener_.files().Erase(CurrentName()));  // kept as ABORT*.BPF at worst
      flags_.queueFinished = true;
    } else if (OpenCurrent()) {
      flags_.printingRunning = true;
      flags_.queueFinished = false;
    }
  }
  if (spoolWasOpen) {
    if (int rc = channel_.OpenSpool()) channel_.PrintingAreaFailure(rc);
  }
}

bool BackgroundPrinting::ExitStops() const {
  return flags_.printingRunning || flags_.jobsQueued ||
         channel_.Destination() == destination::kBackground;
}

bool BackgroundPrinting::ExitQuestion(Prompts& prompts) {
  if (!flags_.printingRunning && !flags_.jobsQueued) return true;
  uint8_t key = 0;
  prompts.Prompt("DO YOU WISH TO EXIT AND CANCEL THE BACKGROUND PRINTING SESSION (Y/N)", 6, 13,
                 MakeKeySet({'Y', 'N'}), key);
  return key == 'Y';
}

void BackgroundPrinting::StopAtExit() {
  flags_.queueFinished = true;
  flags_.startWhenIdle = false;
  const bool wasPrinting = flags_.printingRunning;
  EraseCurrent();
  if (wasPrinting) OfferFormFeed();
  flags_.printingRunning = false;
  const bool spool = flags_.spoolOpen || channel_.Destination() == destination::kBackground;
  channel_.Close();
  flags_.jobsQueued = false;
  flags_.spoolOpen = false;
  if (spool) static_cast<void>(opener_.files().Erase(channel_.SpoolName()));  // as above
  channel_.AssignNull();
}

// ---- abnormal end ----

std::string BackgroundPrinting::FreeAbortName(const std::string& ext) {
  platform::FileSystem& files = opener_.files();
  for (int n = 0; n <= 9; ++n) {
    const std::string name =
        channel_.dataDirectory() + "ABORT" + (n == 0 ? "" : std::to_string(n)) + "." + ext;
    if (!files.FileExists(name)) return name;
  }
  return {};
}

void BackgroundPrinting::MoveToAbortName(const std::string& from, const std::string& ext) {
  const std::string to = FreeAbortName(ext);
  if (!to.empty()) opener_.files().Rename(from, to);  // never erased: with no name it stays
}

void BackgroundPrinting::AbortCleanUp() {
  if (channel_.dataDirectory().empty()) return;
  const bool printing = current_ != platform::kNoHandle;
  CloseCurrent();
  flags_.printingRunning = false;
  if (printing) MoveToAbortName(CurrentName(), "BPF");
  // The spool, open or holding queued reports; a day file is closed under its own name.
  const bool spool = flags_.spoolOpen || flags_.jobsQueued;
  channel_.Close();
  if (spool) MoveToAbortName(channel_.SpoolName(), "OPF");
}

void BackgroundPrinting::KeepLeftovers() {
  platform::FileSystem& files = opener_.files();
  const std::pair<std::string, const char*> leftovers[] = {{CurrentName(), "BPF"},
                                                           {channel_.SpoolName(), "OPF"}};
  for (const auto& [name, ext] : leftovers) {
    platform::FileHandle h = platform::kNoHandle;
    if (files.Open(name, platform::Access::kRead, &h) != platform::dos::kOk) continue;
    int64_t size = 0;
    files.Size(h, &size);
    files.Close(h);
    if (size == 0) {
      static_cast<void>(files.Erase(name));  // an empty file left behind holds nothing
    } else {
      MoveToAbortName(name, ext);
    }
  }
}

}  // namespace kscrib
