#include "platform/terminal/host_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGPIPE, SIGTERM, SIGHUP, SIGWINCH, SIGCONT}) {
      signal(sig, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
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
    sigaction(SIGTTOU, &ignore, &old);
    tcsetpgrp(0, getpgrp());
    sigaction(SIGTTOU, &old, nullptr);
  }
  backend_.Reclaim();
  return result;
}

}  // namespace platform::terminal
