// The real terminal behind the emulated PC: raw termios, the alternate screen, video memory
// drawn by difference (see renderer.h), input decoded into BIOS key events (see
// key_decoder.h), window-size changes and stop/continue handled through a self-pipe.
//
// The terminal is put back on every way out: one restore string, built once at start, and
// the saved termios settings and descriptor flags are applied from atexit, std::terminate,
// the handler of SIGTSTP, and one-shot handlers of SIGSEGV, SIGBUS, SIGFPE, SIGILL and
// SIGABRT, which restore and then re-raise the signal. SIGTERM, SIGHUP, SIGINT and SIGQUIT
// (and a terminal that hangs up) are only recorded: the key wait reports them through
// StopSignal and the program ends through its orderly close, which BeginClosing bounds in time.
// Only one TerminalBackend can be started at a time.
#pragma once

#include <termios.h>

#include <deque>
#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_machine.h"

namespace platform::terminal {

// Writes all n bytes: retries after EINTR, waits for the descriptor after EAGAIN, carries on
// after a partial write. False on any other error.
bool WriteAll(int fd, const char* data, size_t n);

// The text shown instead of the screen while the terminal is too small.
std::string TooSmallMessage(int cols, int rows);

class TerminalBackend : public Backend {
 public:
  TerminalBackend(int inFd, int outFd, const Options& options);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Raw mode, start strings, the kitty keyboard probe, signal handlers. False, with the
  // reason in *error, when the terminal cannot be set up.
  bool Start(std::string* error);
  // Puts the terminal back as it was and removes the handlers. Called by the destructor.
  void Stop();

  void Show(const VideoMemory& video) override;
  bool WaitInput(int timeoutMs, std::deque<KeyEvent>& into) override;
  void DiscardInput() override;
  void Bell() override;
  int TakeDroppedCharacters() override;
  void Release() override;
  void Reclaim() override;
  int StopSignal() override;
  void BeginClosing() override;

  // How long the orderly close after a signal may take before the run ends anyway.
  static constexpr int kCloseSeconds = 5;

  // What rings the bell (the speaker's rate-limited Beep); also used for dropped characters.
  void SetBell(std::function<void()> bell) { bell_ = std::move(bell); }

  bool KittyKeyboard() const { return kittyPushed_; }
  bool TooSmall() const { return tooSmall_; }

 private:
  void EnterRaw();
  void SendStartStrings();
  void ProbeKeyboard();
  void BuildRestoreString();
  void HandleSignals();
  void CheckSize();
  void ReadAvailable(int64_t nowMs, std::deque<KeyEvent>& into);
  void RingForDroppedCharacters();
  void Repaint();
  void Send(const std::string& bytes);
  void HangUp();

  int in_, out_;
  Options options_;
  KeyDecoder decoder_;
  int dropped_ = 0;  // characters dropped since TakeDroppedCharacters
  Renderer renderer_;
  std::function<void()> bell_;
  std::deque<KeyEvent> stash_;  // keys typed while the start probe was waiting
  std::string frame_;
  const VideoMemory* lastVideo_ = nullptr;
  bool started_ = false;
  bool released_ = false;
  bool hungUp_ = false;
  bool tooSmall_ = false;
  bool kittyPushed_ = false;
  bool linuxConsole_ = false;
  int cols_ = 80, rows_ = 25;
};

}  // namespace platform::terminal
