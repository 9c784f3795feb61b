/*
 * Runs commands in the user's shell and provides line input and output for the program's own shell
 * session. Run puts Release and Reclaim around RunHostShell, so the terminal is handed over for
 * that one command; in a session Begin and End do this once, and Write, ReadLine and RunCommand
 * work between them. Text is CP437 on the program's side and UTF-8 on the terminal's side. Signal
 * actions changed for a command or a prompt are put back before the function returns.
 */
#include "platform/terminal/host_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/cp437.h"

namespace platform::terminal {

int RunHostShell(const std::string& commandLine, const char* shellEnv) {
  const std::string shell = shellEnv && *shellEnv ? shellEnv : "/bin/sh";
  // A close-on-exec pipe tells a failed exec apart from a command that exits 127.
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return -1;

  // As system() does: the shell gets Ctrl-C and Ctrl-\, this program ignores them meanwhile.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Set before the fork, so that there is no moment when Ctrl-C could end this program while the
  // child starts.
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    // An ignored signal stays ignored across exec, so without this the command could not be
    // interrupted.
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGPIPE, SIGTERM, SIGHUP, SIGWINCH, SIGCONT}) {
      signal(sig, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // execl returns only when it fails, so the second pass is the fallback to /bin/sh.
    for (const std::string& sh : {shell, std::string("/bin/sh")}) {
      if (commandLine.empty()) {
        execl(sh.c_str(), sh.c_str(), static_cast<char*>(nullptr));
      } else {
        execl(sh.c_str(), sh.c_str(), "-c", commandLine.c_str(), static_cast<char*>(nullptr));
      }
    }
    int err = errno;
    (void)!write(p[1], &err, sizeof err);
    _exit(127);
  }
  // With this copy of the write end open, the read below would never see end of file after a
  // successful exec.
  close(p[1]);
  int result = -1;
  if (pid > 0) {
    int err = 0;
    ssize_t n;
    do {
      n = read(p[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    int status = 0;
    pid_t r;
    do {
      r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // n is 0 when a successful exec closed the pipe; an error number in it means both attempts
    // failed, and result stays -1.
    if (n <= 0 && r == pid) {
      if (WIFEXITED(status)) result = WEXITSTATUS(status);
      else if (WIFSIGNALED(status)) result = 128 + WTERMSIG(status);
    }
  }
  close(p[0]);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

int HostShell::Run(const std::string& commandLine) {
  backend_.Release();
  int result = RunHostShell(commandLine, std::getenv("SHELL"));
  // An interactive shell may have kept the terminal for its own process group.
  if (isatty(0) && tcgetpgrp(0) != getpgrp()) {
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Setting the foreground group from a background group raises SIGTTOU, which would stop this
    // program, so it is ignored for the call.
    sigaction(SIGTTOU, &ignore, &old);
    tcsetpgrp(0, getpgrp());
    sigaction(SIGTTOU, &old, nullptr);
  }
  backend_.Reclaim();
  return result;
}

namespace {

volatile sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

// Appends the CP437 form of the UTF-8 text; false when a character has none.
bool AppendCp437(const std::string& utf8, std::string* out) {
  bool ok = true;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = c;
    size_t len = 1;
    if (c >= 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if (c >= 0x80) {
      cp = 0xFFFD;
    }
    for (size_t k = 1; k < len; ++k) {
      const unsigned char d = i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) : 0;
      // For C3 A9 the lead byte gives 3, and (3 << 6) | 0x29 is 0xE9, the code point of e acute.
      cp = (cp << 6) | (d & 0x3F);
    }
    i += len;
    const int b = cp < 0x80 ? static_cast<int>(cp) : UnicodeToCp437(cp);
    if (b < 0) {
      ok = false;
    } else {
      out->push_back(static_cast<char>(b));
    }
  }
  return ok;
}

}  // namespace

Shell::LineResult ReadShellLine(int fd, size_t max, std::string* line) {
  struct sigaction onInt {}, ignore {}, oldInt {}, oldQuit {};
  onInt.sa_handler = OnInterrupt;  // no SA_RESTART: the read ends with EINTR
  sigemptyset(&onInt.sa_mask);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  g_interrupted = 0;
  sigaction(SIGINT, &onInt, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  std::string bytes;
  Shell::LineResult result = Shell::LineResult::kLine;
  for (;;) {
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) {
      // Other handled signals can interrupt the read as well; the flag tells Ctrl-C from those,
      // which just resume the wait.
      if (g_interrupted) {
        result = Shell::LineResult::kCancelled;
        break;
      }
      continue;
    }
    if (n <= 0) {
      result = Shell::LineResult::kEnd;
      break;
    }
    if (c == '\n') break;
    bytes.push_back(c);
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  line->clear();
  if (result != Shell::LineResult::kLine) return result;
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  // The limit counts CP437 characters of one byte each, so it is tested after the conversion and
  // not on the UTF-8 bytes.
  if (!AppendCp437(bytes, line) || line->size() > max) return Shell::LineResult::kTooLong;
  return result;
}

void HostShell::Begin() { backend_.Release(); }

void HostShell::End() { backend_.Reclaim(); }

void HostShell::Write(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else {
      AppendUtf8(out, kCp437ToUnicode[b]);
    }
  }
  for (size_t done = 0; done < out.size();) {
    const ssize_t n = write(1, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

Shell::LineResult HostShell::ReadLine(size_t max, std::string* line) {
  return ReadShellLine(0, max, line);
}

int HostShell::RunCommand(const std::string& line) {
  // The child inherits this at the fork; it is removed afterwards so that a later Run does not
  // pass it on.
  setenv("KSCRIB_SHELL", "1", 1);
  const int result = RunHostShell(line, std::getenv("SHELL"));
  unsetenv("KSCRIB_SHELL");
  return result;
}

}  // namespace platform::terminal
