/*
 * Puts a terminal into raw mode on the alternate screen, draws video memory on it, turns its input
 * into key events and undoes the setup again. Signal handlers share file-level state with the
 * class: they set flags and write a byte to a pipe, and WaitInput, which polls that pipe beside
 * the input, does the real work on its next pass. Start fills g_restore before installing
 * handlers, and EnterRaw then sets g_active, which RestoreTerminal needs before it does anything.
 * Release and Reclaim hand the terminal over and take it back between Start and Stop, leaving the
 * handlers installed.
 */
#include "platform/terminal/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

namespace platform::terminal {

namespace {

// Uses the monotonic clock, so setting the system time cannot stretch or cut a wait. 2 s and
// 500000000 ns give 2500.
int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// What the signal handlers need to put the terminal back: plain data, written before the
// handlers are installed and read by them without locks or allocation.
struct RestoreState {
  int inFd = -1;
  int outFd = -1;
  char restore[160] = {};
  size_t restoreLen = 0;
  termios saved{};
  int inFlags = 0;
  int outFlags = 0;
};
RestoreState g_restore;
volatile sig_atomic_t g_active = 0;  // the terminal is in our mode and needs restoring
volatile sig_atomic_t g_winch = 0;
volatile sig_atomic_t g_cont = 0;
volatile sig_atomic_t g_stop = 0;     // the end signal received (or SIGHUP for a hangup)
volatile sig_atomic_t g_closing = 0;  // the orderly close has begun
// Created by the first Start and kept open for later ones. Handlers write to [1] and WaitInput
// polls [0]; both ends are non-blocking, so a full pipe cannot hang a handler.
int g_pipe[2] = {-1, -1};
std::terminate_handler g_previousTerminate = nullptr;
bool g_atexitDone = false;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// Indexed by signal number; Install fills an entry and Uninstall puts it back.
struct sigaction g_oldActions[NSIG];

// Async-signal-safe. mayBlock false (SIGHUP): one write attempt, the terminal may be gone.
void RestoreTerminal(bool mayBlock) {
  // The flag is cleared before the work, so a second call, from a handler that interrupts this one
  // or from atexit after Stop, does nothing.
  if (!g_active) return;
  g_active = 0;
  const RestoreState& r = g_restore;
  // The single attempt comes before the flags are put back: O_NONBLOCK set on the input also
  // covers the output when both share one open terminal, and without it this write could block.
  if (!mayBlock) {
    (void)!write(r.outFd, r.restore, r.restoreLen);
  }
  fcntl(r.inFd, F_SETFL, r.inFlags);
  if (r.outFd != r.inFd) fcntl(r.outFd, F_SETFL, r.outFlags);
  if (mayBlock) {
    size_t done = 0;
    int tries = 0;
    // Waits at most 100 times for 10 ms, about one second, so a terminal that accepts no output
    // cannot hold up the exit for ever.
    while (done < r.restoreLen && tries < 100) {
      ssize_t w = write(r.outFd, r.restore + done, r.restoreLen - done);
      if (w > 0) {
        done += static_cast<size_t>(w);
      } else if (w < 0 && (errno == EINTR || errno == EAGAIN)) {
        ++tries;
        pollfd p{r.outFd, POLLOUT, 0};
        poll(&p, 1, 10);
      } else {
        break;
      }
    }
  }
  tcsetattr(r.inFd, TCSANOW, &r.saved);
}

// Only records the signal and wakes the key wait, which ends the run through the orderly
// close. A signal during the close is ignored.
void OnEndSignal(int sig) {
  int saved = errno;
  // The first end signal wins; a later one does not replace it. The flag is set before the pipe
  // write, so whoever is woken by the byte finds it.
  if (!g_closing && !g_stop) g_stop = sig;
  (void)!write(g_pipe[1], "s", 1);
  errno = saved;
}

// The orderly close did not end in time (a disk that no longer answers): end anyway.
void OnCloseTimeout(int) {
  RestoreTerminal(false);
  // Uses the shell's convention for death by signal: SIGTERM, 15, gives 143. _exit skips the
  // atexit handlers, which a signal handler must not run.
  _exit(128 + (g_stop ? g_stop : SIGALRM));
}

void OnFatalSignal(int sig) {
  RestoreTerminal(true);
  // SA_RESETHAND has already brought back the default action, and the signal is blocked while this
  // handler runs, so the raised one takes effect on return and ends the process with its usual
  // status.
  raise(sig);
}

void OnStop(int) {
  int saved = errno;
  // Read before RestoreTerminal clears it. If the terminal was already released, resuming must not
  // ask for raw mode again.
  const bool wasActive = g_active;
  RestoreTerminal(true);
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  // SIGTSTP is blocked inside its own handler; without this the raise below would stay pending
  // instead of stopping here.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
  if (wasActive) {
    g_cont = 1;
    (void)!write(g_pipe[1], "c", 1);
  }
  errno = saved;
}

void OnWakeSignal(int sig) {
  int saved = errno;
  if (sig == SIGWINCH) g_winch = 1;
  if (sig == SIGCONT) g_cont = 1;
  (void)!write(g_pipe[1], "w", 1);
  errno = saved;
}

void AtExit() { RestoreTerminal(true); }

void OnTerminate() {
  RestoreTerminal(true);
  // The SIGABRT handler may run after this, but finds g_active clear and only re-raises.
  if (g_previousTerminate) g_previousTerminate();
  std::abort();
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, &g_oldActions[sig]);
}

void Uninstall(int sig) { sigaction(sig, &g_oldActions[sig], nullptr); }

const int kAllSignals[] = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,   SIGABRT, SIGTERM, SIGHUP,
                           SIGINT,  SIGQUIT, SIGTSTP, SIGWINCH, SIGCONT, SIGXFSZ, SIGALRM};

}  // namespace

// An empty buffer succeeds at once. A poll that times out leads to another write attempt, so a
// stalled terminal delays the caller rather than failing the call.
bool WriteAll(int fd, const char* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = write(fd, data + done, n - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 1000) < 0 && errno != EINTR) return false;
    } else {
      return false;
    }
  }
  return true;
}

// The 80x25 is written out here and has to match VideoMemory::kCols and kRows, which CheckSize
// compares against. A 60x20 window gives "needs 80x25, now 60x20".
std::string TooSmallMessage(int cols, int rows) {
  return "needs 80x25, now " + std::to_string(cols) + "x" + std::to_string(rows);
}

TerminalBackend::TerminalBackend(int inFd, int outFd, const Options& options)
    : in_(inFd), out_(outFd), options_(options), decoder_(options.escTimeoutMs) {
  const char* term = std::getenv("TERM");
  linuxConsole_ = term && std::strcmp(term, "linux") == 0;
  RenderOptions ro;
  ro.color = ChooseColorMode(term, std::getenv("COLORTERM"), std::getenv("KSCRIB_COLORS"));
  ro.linuxConsoleCursor = linuxConsole_;
  ro.synchronized = !linuxConsole_;
  renderer_ = Renderer(ro);
}

TerminalBackend::~TerminalBackend() { Stop(); }

// Starts from the saved settings, not the current ones, so it gives the same result at start,
// after a stop and on Reclaim. With ISIG off, Ctrl-C and Ctrl-Z arrive as bytes instead of raising
// signals.
void TerminalBackend::EnterRaw() {
  termios raw = g_restore.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN | ICANON | ECHO | ECHONL);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(in_, TCSANOW, &raw);
  // ReadAvailable reads until nothing is left and relies on EAGAIN to come back.
  fcntl(in_, F_SETFL, g_restore.inFlags | O_NONBLOCK);
  g_active = 1;
}

// Enters the alternate screen first, because the kitty keyboard mode is kept separately for each
// screen; BuildRestoreString pops it before leaving for the same reason.
void TerminalBackend::SendStartStrings() {
  std::string s = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?2004h";
  if (!linuxConsole_) s += "\x1b[>4;1m\x1b[?1036s\x1b[?1036h";
  if (kittyPushed_) s += "\x1b[>1u";
  Send(s);
}

void TerminalBackend::ProbeKeyboard() {
  if (linuxConsole_) return;
  // The kitty query, then device attributes, which every terminal answers: once that
  // answer is in, a kitty answer would have come before it.
  Send("\x1b[?u\x1b[c");
  // The limit covers the whole probe: if bytes arrive after 120 ms without completing the answer,
  // the next poll waits at most 180 ms. Keys typed meanwhile go to stash_ and reach the first
  // WaitInput.
  const int64_t until = NowMs() + 300;
  while (!decoder_.DeviceAttributesSeen()) {
    int64_t now = NowMs();
    if (now >= until) break;
    pollfd p{in_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(until - now)) > 0) ReadAvailable(NowMs(), stash_);
  }
  if (decoder_.KittyAnswered()) {
    kittyPushed_ = true;
    Send("\x1b[>1u");
  }
}

// The checks come before any change to the terminal, so a false return leaves its settings as they
// were. A second call while started is a successful no-op.
bool TerminalBackend::Start(std::string* error) {
  if (started_) return true;
  if (g_active) {
    *error = "the terminal is already in use by this program";
    return false;
  }
  if (!isatty(in_) || !isatty(out_)) {
    *error = "standard input and output must be a terminal";
    return false;
  }
  if (tcgetattr(in_, &g_restore.saved) != 0) {
    *error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
    return false;
  }
  if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    *error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  g_restore.inFd = in_;
  g_restore.outFd = out_;
  g_restore.inFlags = fcntl(in_, F_GETFL);
  g_restore.outFlags = fcntl(out_, F_GETFL);
  g_restore.restoreLen = 0;  // nothing to write until the start strings have gone out
  g_winch = 0;
  g_cont = 0;

  for (int sig : kFatalSignals) Install(sig, OnFatalSignal, SA_RESETHAND);
  g_stop = 0;
  g_closing = 0;
  for (int sig : kEndSignals) Install(sig, OnEndSignal, SA_RESTART);
  // A write beyond the file-size limit fails with an error instead of killing the program.
  Install(SIGXFSZ, SIG_IGN, 0);
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGWINCH, OnWakeSignal, SA_RESTART);
  Install(SIGCONT, OnWakeSignal, SA_RESTART);
  // An atexit handler cannot be removed, so it is registered once per process, however often Start
  // runs.
  if (!g_atexitDone) {
    std::atexit(AtExit);
    g_atexitDone = true;
  }
  g_previousTerminate = std::set_terminate(OnTerminate);

  EnterRaw();
  started_ = true;
  // Built before the start strings go out, so a crash halfway through them can still be undone. It
  // is built again after the probe, when the kitty pop may have to be added.
  BuildRestoreString();
  SendStartStrings();
  ProbeKeyboard();
  if (kittyPushed_) BuildRestoreString();

  renderer_.Invalidate();
  CheckSize();
  return true;
}

void TerminalBackend::BuildRestoreString() {
  std::string r;
  if (kittyPushed_) r += "\x1b[<u";  // pop the keyboard mode before leaving the screen
  if (!linuxConsole_) r += "\x1b[>4m\x1b[?1036r";
  r += "\x1b[?2004l\x1b[0m";
  r += linuxConsole_ ? "\x1b[?0c" : "\x1b[0 q";
  r += "\x1b[?7h\x1b[?25h\x1b[?1049l";
  // A length of zero during the copy keeps a handler from writing a half-built string. The string
  // must fit the 160 bytes of the buffer; the longest one made here has 53.
  g_restore.restoreLen = 0;
  std::memcpy(g_restore.restore, r.data(), r.size());
  g_restore.restoreLen = r.size();
}

void TerminalBackend::Stop() {
  if (!started_) return;
  // Restores while the handlers are still in place, so a signal in between does not leave the
  // terminal raw.
  RestoreTerminal(true);
  for (int sig : kAllSignals) Uninstall(sig);
  std::set_terminate(g_previousTerminate);
  started_ = false;
  released_ = false;
}

void TerminalBackend::Send(const std::string& bytes) {
  if (!bytes.empty() && !hungUp_) WriteAll(out_, bytes.data(), bytes.size());
}

int TerminalBackend::StopSignal() { return g_stop; }

// A repeated call returns early and so does not push the deadline back.
void TerminalBackend::BeginClosing() {
  if (g_closing) return;
  g_closing = 1;
  Install(SIGALRM, OnCloseTimeout, 0);
  alarm(kCloseSeconds);
}

void TerminalBackend::CheckSize() {
  winsize ws{};
  if (ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols_ = ws.ws_col;
    rows_ = ws.ws_row;
  } else {
    cols_ = 80;  // size unknown: assume the screen fits
    rows_ = 25;
  }
  // One short side is enough: 80x24 counts as too small, 132x43 does not.
  const bool small = cols_ < VideoMemory::kCols || rows_ < VideoMemory::kRows;
  renderer_.Invalidate();
  if (small) {
    Send("\x1b[0m\x1b[2J\x1b[H\x1b[?25l" + TooSmallMessage(cols_, rows_));
  }
  tooSmall_ = small;
}

void TerminalBackend::Repaint() {
  if (lastVideo_) Show(*lastVideo_);
}

void TerminalBackend::HandleSignals() {
  if (!started_ || released_) return;
  // Flags are cleared before the work, so a signal arriving during it is handled on the next pass,
  // and the call back into this method through Repaint and Show finds nothing to do. Resuming
  // checks the size anyway, hence g_winch goes too.
  if (g_cont) {
    g_cont = 0;
    g_winch = 0;
    EnterRaw();
    SendStartStrings();
    CheckSize();
    Repaint();
  }
  if (g_winch) {
    g_winch = 0;
    CheckSize();
    Repaint();
  }
}

void TerminalBackend::Show(const VideoMemory& video) {
  // Keeps the pointer, not a copy, so the video memory must outlive its use here. It is stored
  // even while released, so that Reclaim paints the latest screen.
  lastVideo_ = &video;
  if (!started_ || released_) return;
  HandleSignals();
  // Tested after HandleSignals, which may just have measured a new size.
  if (tooSmall_) return;
  frame_.clear();
  renderer_.Render(video, frame_);
  Send(frame_);
}

void TerminalBackend::HangUp() {
  // The terminal is gone: the run ends as after SIGHUP, and nothing more is sent to it.
  hungUp_ = true;
  if (!g_stop) g_stop = SIGHUP;
}

void TerminalBackend::ReadAvailable(int64_t nowMs, std::deque<KeyEvent>& into) {
  if (hungUp_) return;
  char buf[4096];
  for (;;) {
    ssize_t n = read(in_, buf, sizeof buf);
    if (n > 0) {
      decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)), nowMs, into);
      // A short read means the input is drained for now. A 5000-byte paste takes two reads, 4096
      // and 904, and returns here.
      if (static_cast<size_t>(n) < sizeof buf) return;
    } else if (n == 0 || errno == EIO) {
      HangUp();
      return;
    } else if (errno == EINTR) {
      continue;
    } else {
      return;  // EAGAIN: nothing more for now
    }
  }
}

// Rings once per batch: three characters dropped together add 3 to the count but sound one bell.
void TerminalBackend::RingForDroppedCharacters() {
  if (const int dropped = decoder_.TakeBeeps(); dropped > 0) {
    dropped_ += dropped;
    Bell();
  }
}

int TerminalBackend::TakeDroppedCharacters() {
  const int dropped = dropped_;
  dropped_ = 0;
  return dropped;
}

// True only when keys were added; false means timeout or a stop, which StopSignal tells apart. A
// negative timeout waits without limit, and 0 still reads what is already there before giving up.
bool TerminalBackend::WaitInput(int timeoutMs, std::deque<KeyEvent>& into) {
  const size_t before = into.size();
  if (!started_ || released_) {
    into.insert(into.end(), stash_.begin(), stash_.end());
    stash_.clear();
    return into.size() > before;
  }
  const int64_t start = NowMs();
  for (;;) {
    HandleSignals();
    if (g_stop) return false;
    const int64_t now = NowMs();
    // Keys typed while the screen is hidden (a terminal too small) are held until it shows.
    decoder_.Tick(now, stash_);
    ReadAvailable(now, stash_);
    RingForDroppedCharacters();
    // Checked again because ReadAvailable may have found the terminal gone.
    if (g_stop) return false;
    if (!tooSmall_ && !stash_.empty()) {
      into.insert(into.end(), stash_.begin(), stash_.end());
      stash_.clear();
      return true;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      const int64_t left = start + timeoutMs - now;
      if (left <= 0) return false;
      wait = static_cast<int>(left);
    }
    const int esc = decoder_.MsUntilTimeout(now);
    // Sleeps until the nearer deadline: with 600 ms left and an Esc due in 50, it wakes after 50
    // so Tick can settle the Esc, then goes round again.
    if (esc >= 0 && (wait < 0 || esc < wait)) wait = esc;
    // A signal landing between the flag checks and this poll has left its byte in the pipe, so the
    // poll returns at once instead of sleeping through it.
    pollfd fds[2] = {{in_, POLLIN, 0}, {g_pipe[0], POLLIN, 0}};
    const int r = poll(fds, 2, wait);
    if (r > 0 && (fds[1].revents & POLLIN)) {
      char drain[64];
      while (read(g_pipe[0], drain, sizeof drain) > 0) {
      }
    }
    // With POLLIN also set, the remaining input is read first, and read itself then reports the
    // end.
    if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) &&
        !(fds[0].revents & POLLIN)) {
      HangUp();
    }
  }
}

void TerminalBackend::DiscardInput() {
  stash_.clear();
  if (!started_ || released_) return;
  // Decode and drop, so that a sequence or paste half read is not taken for typed text.
  std::deque<KeyEvent> dropped;
  ReadAvailable(NowMs(), dropped);
  // Discarded input must not ring the bell or count as dropped characters later.
  decoder_.TakeBeeps();
}

void TerminalBackend::Bell() {
  if (bell_) bell_();
}

void TerminalBackend::Release() {
  if (!started_ || released_) return;
  RestoreTerminal(true);
  released_ = true;
}

void TerminalBackend::Reclaim() {
  if (!started_ || !released_) return;
  // Cleared first, since Show would otherwise return before painting. The signal flags are dropped
  // because the steps below already do what they ask for.
  released_ = false;
  g_cont = 0;
  g_winch = 0;
  EnterRaw();
  SendStartStrings();
  CheckSize();
  Repaint();
}

}  // namespace platform::terminal
