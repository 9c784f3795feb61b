// Folder platform/headless/ (library platform_headless): the test back end.
//
// The test machine: scripted keys, a virtual clock that Delay advances at once, recorded
// tones, a captured printer with faults on demand, a file layer that fails the n-th read or
// write, and a shell that records its commands. Tests read the screen from video memory.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/posix_files.h"

namespace platform::headless {

// Thrown when the program waits for a key the script does not have: the end of a test run.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

// Thrown by a FaultFileSystem at the write where the process is taken to be killed.
struct SimulatedKill : std::runtime_error {
  SimulatedKill() : std::runtime_error("process killed at a write") {}
};

class ScriptedBackend : public Backend {
 public:
  void Show(const VideoMemory& video) override;
  bool WaitInput(int timeoutMs, std::deque<KeyEvent>& into) override;
  void Bell() override { ++bells; }
  int StopSignal() override { return stopSignal; }
  void BeginClosing() override { ++closings; }
  int TakeDroppedCharacters() override {
    const int n = droppedCharacters;
    droppedCharacters = 0;
    return n;
  }

  // Keys are handed over one at a time: at once to a program that blocks for a key, and to a
  // program that only polls after pollsBeforeKey empty polls (so a listing that polls between
  // lines is not cancelled by the next key of the script).
  std::deque<KeyEvent> script;
  int pollsBeforeKey = 3;
  // Empty waits tolerated with an empty script before the run counts as hung.
  int64_t idleLimit = 100000;

  // An end signal pending now; and one that arrives when the script has run out.
  int stopSignal = 0;
  int stopWhenScriptEnds = 0;
  // Run once when the program looks for a key and the script is empty (a test looks at the
  // screen there and may type more).
  std::function<void()> whenScriptEnds;
  int closings = 0;  // times the program said its close had begun
  // Characters the test's typist typed that code page 437 lacks, taken by the next call;
  // dropCount more are typed with the key that leaves dropWhenKeysLeft keys in the script.
  int droppedCharacters = 0;
  int dropCount = 0;
  size_t dropWhenKeysLeft = 0;

  int frames = 0;
  int bells = 0;
  class VirtualClock* clock = nullptr;  // advanced by the time the program waits

 private:
  int emptyPolls_ = 0;
  int64_t idleWaits_ = 0;
};

class VirtualClock : public Clock {
 public:
  VirtualClock();
  DateTime Now() override;
  int64_t Millis() override { return millis_; }
  void Delay(int ms) override {
    if (ms > 0) millis_ += ms;
  }
  void Advance(int64_t ms) { millis_ += ms; }
  // Sets the wall-clock time the virtual clock starts from (local calendar fields).
  void Set(int year, int month, int day, int hour = 10, int minute = 0, int second = 0);

 private:
  int64_t baseSeconds_ = 0;  // seconds since 1970 of the start, as if UTC
  int64_t millis_ = 0;
};

class RecordingSpeaker : public Speaker {
 public:
  struct Tone {
    int hz;         // 0 for NoSound
    int64_t atMs;   // virtual time it started
    bool operator==(const Tone&) const = default;
  };
  explicit RecordingSpeaker(Clock& clock) : clock_(clock) {}
  void Sound(int hz) override { tones.push_back({hz, clock_.Millis()}); }
  void NoSound() override { tones.push_back({0, clock_.Millis()}); }
  std::vector<Tone> tones;

 private:
  Clock& clock_;
};

class CapturePrinter : public PrinterPort {
 public:
  uint8_t Status() override;
  uint8_t Send(uint8_t byte) override;
  // Ends a job: the bytes since the last job end become one entry of jobs.
  uint8_t Flush() override;
  // Counted; with recoverOnRetry the port is ready again.
  uint8_t Retry() override;
  // Counted; the bytes of the unfinished job are dropped from bytes.
  void Drop() override;

  // The status the port reports; bytes are captured only while it is ready.
  uint8_t status = printer_status::kReady;
  // After this many more bytes are accepted, the port reports failAfterStatus (-1: never).
  int failAfter = -1;
  uint8_t failAfterStatus = printer_status::kTimeOut;
  // The next this many status reads give busyStatus (a printer busy for a while).
  int busyReads = 0;
  uint8_t busyStatus = printer_status::kSelected;
  // The next this many job ends fail with failAfterStatus (a command that exits non-zero);
  // the job is handed on at the retry.
  int failFlushes = 0;
  bool recoverOnRetry = true;

  std::string bytes;
  std::vector<std::string> jobs;
  int statusReads = 0;
  int retries = 0;
  int drops = 0;

 private:
  void EndJob();
  size_t jobStart_ = 0;
  bool flushFailed_ = false;
};

// A file layer over the host's that can fail chosen operations with chosen DOS errors.
class FaultFileSystem : public FileSystem {
 public:
  explicit FaultFileSystem(FileSystem& inner) : inner_(inner) {}

  // Fails the n-th read (or write) counted from now, n >= 1, with code; with sticky set,
  // every later one fails too.
  void FailRead(int n, int code, bool sticky = false);
  void FailWrite(int n, int code, bool sticky = false);
  // Fails every open or create of a path whose name ends in suffix (case ignored).
  void FailOpen(const std::string& suffix, int code);
  // Reports this much free space (-1: ask the host).
  void SetFreeSpace(int64_t bytes) { freeSpace_ = bytes; }
  // Fails every replacing rename with code (0: none).
  void FailReplace(int code) { replaceFault_ = code; }
  // Every directory reads as one this process may not write in (tests often run as root,
  // whom permissions never stop).
  void SetDirectoriesReadOnly(bool on) { readOnlyDirs_ = on; }
  // Lets at most this many files be open at once (opens beyond it fail with code 4).
  void SetOpenFileLimit(int limit) { openLimit_ = limit; }
  void ClearFaults();
  // The process is killed at the n-th write, truncation or commit counted from now (n >= 1):
  // that write reaches the file only in part (its first half), SimulatedKill is thrown, and
  // from then on nothing reaches the files any more (writes, truncations, creations, erasures
  // and renames do nothing), as after a kill or a power cut.
  void KillAtWrite(int n) { killAt_ = writes + n; }
  bool Killed() const { return killed_; }

  // Called before each write, truncation and commit (a test's look at the files between
  // two of them).
  std::function<void()> beforeWrite;

  int reads = 0;   // reads attempted so far
  int writes = 0;  // writes, truncations and commits attempted so far

  int Open(const std::string& path, Access access, FileHandle* h) override;
  int Create(const std::string& path, FileHandle* h) override;
  int Read(FileHandle h, void* buf, size_t n, size_t* got) override;
  int Write(FileHandle h, const void* buf, size_t n) override;
  int Seek(FileHandle h, int64_t offset, SeekFrom from, int64_t* pos) override {
    return inner_.Seek(h, offset, from, pos);
  }
  int Size(FileHandle h, int64_t* size) override { return inner_.Size(h, size); }
  int Truncate(FileHandle h, int64_t length) override;
  int Commit(FileHandle h) override;
  int Close(FileHandle h) override;
  int Erase(const std::string& path) override { return killed_ ? 0 : inner_.Erase(path); }
  int Rename(const std::string& from, const std::string& to) override {
    return killed_ ? 0 : inner_.Rename(from, to);
  }
  // Fails with the code of FailReplace when one is set.
  int Replace(const std::string& from, const std::string& to) override {
    if (killed_) return 0;
    return replaceFault_ != 0 ? replaceFault_ : inner_.Replace(from, to);
  }
  int ReplaceNew(const std::string& from, const std::string& to) override {
    if (killed_) return 0;
    return replaceFault_ != 0 ? replaceFault_ : inner_.ReplaceNew(from, to);
  }
  bool FolderNames(const std::string& path, std::vector<std::string>* names) override {
    return inner_.FolderNames(path, names);
  }
  int MakeDir(const std::string& path) override { return killed_ ? 0 : inner_.MakeDir(path); }
  int RemoveDir(const std::string& path) override {
    return killed_ ? 0 : inner_.RemoveDir(path);
  }
  int ChangeDir(const std::string& path) override { return inner_.ChangeDir(path); }
  int CurrentDir(std::string* dir) override { return inner_.CurrentDir(dir); }
  int FreeSpace(const std::string& path, int64_t* bytes) override;
  bool FileExists(const std::string& path) override { return inner_.FileExists(path); }
  bool DirExists(const std::string& path) override { return inner_.DirExists(path); }
  bool CanWriteIn(const std::string& path) override {
    return !readOnlyDirs_ && inner_.CanWriteIn(path);
  }
  int Lock(const std::string& path, FileHandle* h) override { return inner_.Lock(path, h); }
  int OpenFileLimit() override { return openLimit_ >= 0 ? openLimit_ : inner_.OpenFileLimit(); }
  bool IsLink(const std::string& path) override { return inner_.IsLink(path); }

 private:
  struct Fault {
    int at = 0;  // operation number that fails (0: none)
    int code = 0;
    bool sticky = false;
  };
  bool Hit(const Fault& f, int count) const;
  int OpenFault(const std::string& path);
  int WriteFault();
  // True from the write the process is killed at on.
  bool KillHere();

  FileSystem& inner_;
  Fault readFault_, writeFault_;
  std::vector<std::pair<std::string, int>> openFaults_;
  int64_t freeSpace_ = -1;
  int replaceFault_ = 0;
  bool readOnlyDirs_ = false;
  int openLimit_ = -1;
  int openFiles_ = 0;
  int killAt_ = 0;  // the write the process is killed at (0: none)
  bool killed_ = false;
};

class RecordingShell : public Shell {
 public:
  int Run(const std::string& commandLine) override {
    commands.push_back(commandLine);
    return result;
  }
  void Begin() override { ++sessions; }
  void End() override { ++ends; }
  void Write(const std::string& text) override { output += text; }
  // The scripted lines in turn ("\x03" is a Ctrl-C); kEnd when none is left.
  LineResult ReadLine(size_t max, std::string* line) override {
    if (lines.empty()) return LineResult::kEnd;
    *line = lines.front();
    lines.erase(lines.begin());
    if (*line == "\x03") return LineResult::kCancelled;
    return line->size() > max ? LineResult::kTooLong : LineResult::kLine;
  }
  int RunCommand(const std::string& line) override { return Run(line); }

  std::vector<std::string> commands;
  int result = 0;
  std::vector<std::string> lines;
  std::string output;
  int sessions = 0, ends = 0;
};

// A whole machine for one test. Files go to the host (use a temporary directory).
class HeadlessMachine {
 public:
  HeadlessMachine();

  Machine& machine() { return *machine_; }
  VideoMemory& video() { return machine_->video; }

  // Script helpers: each byte of text as a typed key; any event; an extended key.
  void Type(const std::string& text);
  void Key(const KeyEvent& e) { backend.script.push_back(e); }
  void Ext(uint8_t scanCode) { backend.script.push_back(Extended(scanCode)); }

  // Screen readers, columns and rows counted from 1.
  std::string Row(int row) const;
  std::string Text(int col, int row, int len) const;
  uint8_t Attr(int col, int row) const;
  std::string Screen() const;  // 25 rows joined by newlines, trailing blanks kept

  ScriptedBackend backend;
  VirtualClock clock;
  RecordingSpeaker speaker{clock};
  CapturePrinter printer;
  PosixFileSystem hostFiles;
  FaultFileSystem files{hostFiles};
  RecordingShell shell;

 private:
  std::unique_ptr<Machine> machine_;
};

}  // namespace platform::headless
