/*
 * Stands in for keyboard, clock, printer and disk so that a test can run the program without real
 * devices and make them fail at a chosen moment. Waiting for input drives time: each wait without
 * a key advances the virtual clock, and a wait that can never end throws instead of hanging. The
 * file layer counts operations and compares the counts with armed faults before it passes a call
 * to the inner file system. HeadlessMachine wires the parts together and reads results from video
 * memory.
 */
#include "platform/headless/headless.h"

#include <strings.h>

#include <ctime>

#include "platform/dos_error.h"

namespace platform::headless {

// ---- ScriptedBackend ----

void ScriptedBackend::Show(const VideoMemory&) { ++frames; }

// The order of the checks matters: a pending signal hides remaining keys, the end hook may refill
// the script, and only a script still empty after it raises the stop signal.
bool ScriptedBackend::WaitInput(int timeoutMs, std::deque<KeyEvent>& into) {
  if (stopSignal != 0) return false;
  if (script.empty() && whenScriptEnds) {
    // The hook is moved out and cleared before it runs, so it runs once and may install a
    // successor that is not wiped afterwards.
    std::function<void()> then = std::move(whenScriptEnds);
    whenScriptEnds = nullptr;
    then();
  }
  if (script.empty() && stopWhenScriptEnds != 0) {
    stopSignal = stopWhenScriptEnds;  // the signal arrives while the program waits
    return false;
  }
  // A call with a timeout other than 0 gets its key at once. Pure polls are counted first: with
  // pollsBeforeKey 3, three polls come back empty and the fourth delivers.
  if (!script.empty() && (timeoutMs != 0 || ++emptyPolls_ > pollsBeforeKey)) {
    into.push_back(script.front());
    script.pop_front();
    if (dropCount > 0 && script.size() == dropWhenKeysLeft) {
      droppedCharacters += dropCount;
      dropCount = 0;
    }
    emptyPolls_ = 0;
    idleWaits_ = 0;
    return true;
  }
  // Empty polls count here even while keys remain; a delivered key resets the count. An endless
  // wait on an empty script throws immediately.
  if ((script.empty() && timeoutMs < 0) || ++idleWaits_ > idleLimit) {
    idleWaits_ = 0;  // a test may type more keys and go on with the same machine
    throw ScriptExhausted();
  }
  // A poll with timeout 0 still costs 1 ms, so a loop that polls until a deadline comes to its
  // end.
  if (clock != nullptr) clock->Advance(timeoutMs > 0 ? timeoutMs : 1);
  return false;
}

// ---- VirtualClock ----

VirtualClock::VirtualClock() { Set(2026, 12, 22, 10, 0, 0); }

// timegm reads the fields as UTC, matching gmtime_r in Now, so the host's time zone has no
// influence. Millis restarts at 0 too.
void VirtualClock::Set(int year, int month, int day, int hour, int minute, int second) {
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  baseSeconds_ = static_cast<int64_t>(timegm(&t));
  millis_ = 0;
}

DateTime VirtualClock::Now() {
  time_t secs = static_cast<time_t>(baseSeconds_ + millis_ / 1000);
  tm t{};
  gmtime_r(&secs, &t);
  DateTime d;
  d.year = t.tm_year + 1900;
  d.month = t.tm_mon + 1;
  d.day = t.tm_mday;
  d.dayOfWeek = t.tm_wday;
  d.hour = t.tm_hour;
  d.minute = t.tm_min;
  d.second = t.tm_sec;
  // With millis_ at 1234, one second goes into secs and the remaining 234 ms give 23 hundredths.
  d.hundredths = static_cast<int>((millis_ % 1000) / 10);
  return d;
}

// ---- CapturePrinter ----

uint8_t CapturePrinter::Status() {
  ++statusReads;
  if (busyReads > 0) {
    --busyReads;
    return busyStatus;
  }
  return status;
}

// bytes keeps all jobs end to end and jobStart_ marks the unfinished one; an empty job adds no
// entry.
void CapturePrinter::EndJob() {
  if (bytes.size() > jobStart_) jobs.push_back(bytes.substr(jobStart_));
  jobStart_ = bytes.size();
}

uint8_t CapturePrinter::Flush() {
  if (failFlushes > 0) {
    --failFlushes;
    // jobStart_ stays put, so the bytes remain available for Retry to hand on or Drop to cut off.
    flushFailed_ = true;
    status = failAfterStatus;
    return status;
  }
  EndJob();
  return status;
}

uint8_t CapturePrinter::Retry() {
  ++retries;
  if (recoverOnRetry) {
    status = printer_status::kReady;
    // After a failed Send the job is still incomplete, so only a failed Flush makes the retry end
    // it.
    if (flushFailed_) EndJob();
    flushFailed_ = false;
  }
  return status;
}

void CapturePrinter::Drop() {
  ++drops;
  bytes.resize(jobStart_);
  flushFailed_ = false;
}

uint8_t CapturePrinter::Send(uint8_t byte) {
  // With failAfter 2, two bytes are accepted and the third call fails. Setting -1 disarms the
  // fault, so it does not strike again after a retry.
  if (failAfter == 0) {
    status = failAfterStatus;
    failAfter = -1;
  }
  if (status != printer_status::kReady) return status;
  bytes.push_back(static_cast<char>(byte));
  if (failAfter > 0) --failAfter;
  return status | printer_status::kAcknowledge;
}

// ---- FaultFileSystem ----

void FaultFileSystem::FailRead(int n, int code, bool sticky) {
  // Read counts before it compares, so with 5 reads done and n = 1 the fault sits at 6, the next
  // read.
  readFault_ = Fault{reads + n, code, sticky};
}

void FaultFileSystem::FailWrite(int n, int code, bool sticky) {
  writeFault_ = Fault{writes + n, code, sticky};
}

void FaultFileSystem::FailOpen(const std::string& suffix, int code) {
  openFaults_.emplace_back(suffix, code);
}

void FaultFileSystem::ClearFaults() {
  readFault_ = {};
  writeFault_ = {};
  openFaults_.clear();
  freeSpace_ = -1;
  replaceFault_ = 0;
  openLimit_ = -1;
}

bool FaultFileSystem::Hit(const Fault& f, int count) const {
  if (f.at == 0) return false;
  return f.sticky ? count >= f.at : count == f.at;
}

int FaultFileSystem::WriteFault() {
  // The hook runs before the count goes up, so it sees the number of operations already attempted.
  if (beforeWrite && !killed_) beforeWrite();
  ++writes;
  return Hit(writeFault_, writes) ? writeFault_.code : dos::kOk;
}

namespace {
bool EndsWithFolded(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         strcasecmp(s.c_str() + s.size() - suffix.size(), suffix.c_str()) == 0;
}
}  // namespace

int FaultFileSystem::OpenFault(const std::string& path) {
  // The first matching suffix in the order added wins, ahead of the open file limit.
  for (const auto& [suffix, code] : openFaults_) {
    if (EndsWithFolded(path, suffix)) return code;
  }
  if (openLimit_ >= 0 && openFiles_ >= openLimit_) return dos::kTooManyOpenFiles;
  return dos::kOk;
}

int FaultFileSystem::Open(const std::string& path, Access access, FileHandle* h) {
  if (int code = OpenFault(path)) {
    *h = kNoHandle;
    return code;
  }
  int code = inner_.Open(path, access, h);
  if (code == dos::kOk) ++openFiles_;
  return code;
}

int FaultFileSystem::Create(const std::string& path, FileHandle* h) {
  if (killed_) {
    *h = kNoHandle;
    return dos::kAccessDenied;
  }
  if (int code = OpenFault(path)) {
    *h = kNoHandle;
    return code;
  }
  int code = inner_.Create(path, h);
  if (code == dos::kOk) ++openFiles_;
  return code;
}

int FaultFileSystem::Close(FileHandle h) {
  int code = inner_.Close(h);
  if (code == dos::kOk && openFiles_ > 0) --openFiles_;
  return code;
}

int FaultFileSystem::Read(FileHandle h, void* buf, size_t n, size_t* got) {
  ++reads;
  if (Hit(readFault_, reads)) {
    *got = 0;
    return readFault_.code;
  }
  return inner_.Read(h, buf, n, got);
}

bool FaultFileSystem::KillHere() {
  if (killed_) return true;
  // The comparison is not for equality because an injected fault returns before this check: if
  // write 3 fails that way with killAt_ 3, the kill comes at write 4.
  if (killAt_ == 0 || writes < killAt_) return false;
  killed_ = true;
  return true;
}

int FaultFileSystem::Write(FileHandle h, const void* buf, size_t n) {
  if (int code = WriteFault()) return code;
  // After the kill, calls report success without touching the file, so cleanup code can run on.
  if (killed_) return dos::kOk;
  if (KillHere()) {
    // Ten bytes leave five in the file. The result is dropped, as the throw follows either way.
    static_cast<void>(inner_.Write(h, buf, n / 2));  // torn: the kill comes halfway
    throw SimulatedKill{};
  }
  return inner_.Write(h, buf, n);
}

int FaultFileSystem::Truncate(FileHandle h, int64_t length) {
  if (int code = WriteFault()) return code;
  if (killed_) return dos::kOk;
  if (KillHere()) throw SimulatedKill{};
  return inner_.Truncate(h, length);
}

int FaultFileSystem::Commit(FileHandle h) {
  if (int code = WriteFault()) return code;
  if (killed_) return dos::kOk;
  if (KillHere()) throw SimulatedKill{};
  return inner_.Commit(h);
}

int FaultFileSystem::FreeSpace(const std::string& path, int64_t* bytes) {
  // Zero is a valid setting and means a full disk; only a negative value asks the inner file
  // system.
  if (freeSpace_ >= 0) {
    *bytes = freeSpace_;
    return dos::kOk;
  }
  return inner_.FreeSpace(path, bytes);
}

// ---- HeadlessMachine ----

HeadlessMachine::HeadlessMachine() {
  // Without this link the backend's waits would not move the clock.
  backend.clock = &clock;
  machine_ = std::make_unique<Machine>(backend, clock, speaker, printer, files, shell);
}

void HeadlessMachine::Type(const std::string& text) {
  for (char c : text) backend.script.push_back(Ascii(static_cast<uint8_t>(c)));
}

std::string HeadlessMachine::Text(int col, int row, int len) const {
  std::string s;
  for (int i = 0; i < len; ++i) s += static_cast<char>(machine_->video.Char(col + i, row));
  return s;
}

std::string HeadlessMachine::Row(int row) const { return Text(1, row, VideoMemory::kCols); }

uint8_t HeadlessMachine::Attr(int col, int row) const { return machine_->video.Attr(col, row); }

std::string HeadlessMachine::Screen() const {
  std::string s;
  for (int r = 1; r <= VideoMemory::kRows; ++r) {
    s += Row(r);
    if (r < VideoMemory::kRows) s += '\n';
  }
  return s;
}

}  // namespace platform::headless
