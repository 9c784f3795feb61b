/*
 * Sends printer bytes to a file or a shell command, one job at a time. Send opens the target on
 * the first byte and gathers bytes in pending_, WriteOut empties that buffer, and Flush writes the
 * remainder, closes the job and reports its result. The first error sets failed_, after which
 * bytes are dropped until Flush or Initialize clears it.
 */
#include "platform/terminal/host_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace platform::terminal {

namespace {

constexpr size_t kChunk = 4096;

bool IsPipe(const std::string& target) { return !target.empty() && target[0] == '|'; }

// Writes with SIGPIPE held back, so that a command that quit reports EPIPE instead of
// ending the program.
bool WriteNoSigpipe(int fd, const char* data, size_t n) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  bool ok = true;
  size_t done = 0;
  while (done < n) {
    ssize_t w = write(fd, data + done, n - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else {
      ok = false;
      break;
    }
  }
  if (!ok && errno == EPIPE) {
    timespec zero{};
    // The zero timeout makes this return at once when nothing is pending. It must come before the
    // mask is restored, or the pending SIGPIPE would be delivered then.
    sigtimedwait(&pipeSet, nullptr, &zero);  // take the SIGPIPE this write raised
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

}  // namespace

HostPrinter::HostPrinter(std::string target) : target_(std::move(target)) {
  if (target_.empty()) target_ = "|lp";
}

HostPrinter::~HostPrinter() { Flush(); }

std::string HostPrinter::TargetFromEnvironment() {
  const char* t = std::getenv("KSCRIB_PRINTER");
  return t && *t ? std::string(t) : std::string("|lp");
}

uint8_t HostPrinter::Status() { return failed_ ? kFailed : printer_status::kReady; }

bool HostPrinter::OpenJob() {
  if (!IsPipe(target_)) {
    fd_ = open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    return fd_ >= 0;
  }
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return false;
  const std::string command = target_.substr(1);
  pid_t pid = fork();
  if (pid < 0) {
    close(p[0]);
    close(p[1]);
    return false;
  }
  if (pid == 0) {
    dup2(p[0], 0);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH, SIGCONT}) {
      signal(sig, SIG_DFL);  // not this program's terminal handlers
    }
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // Leaves without running the parent's exit handlers; the 127 makes CloseJob report a failure.
    _exit(127);
  }
  // If the parent kept the read end, writing to a command that has quit would fill the pipe
  // instead of failing with EPIPE.
  close(p[0]);
  fd_ = p[1];
  child_ = pid;
  return true;
}

bool HostPrinter::WriteOut() {
  if (pending_.empty()) return true;
  bool ok = fd_ >= 0 && WriteNoSigpipe(fd_, pending_.data(), pending_.size());
  pending_.clear();
  return ok;
}

bool HostPrinter::CloseJob() {
  bool ok = true;
  if (fd_ >= 0) {
    // Closing comes before the wait, because the command sees the end of its input only then.
    if (close(fd_) != 0 && errno != EINTR) ok = false;
    fd_ = -1;
  }
  if (child_ > 0) {
    // Wait for the command to take the job; one that hangs is left to finish on its own.
    int status = 0;
    pid_t r = 0;
    for (int i = 0; i < 1000; ++i) {
      r = waitpid(child_, &status, WNOHANG);
      if (r != 0 && !(r < 0 && errno == EINTR)) break;
      timespec ts{0, 10 * 1000 * 1000};
      nanosleep(&ts, nullptr);
    }
    // After 1000 waits of 10 ms, about 10 seconds, r is still 0 and the job does not count as
    // failed.
    if (r == child_ && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) ok = false;
    child_ = -1;
  }
  return ok;
}

uint8_t HostPrinter::Send(uint8_t byte) {
  if (failed_) return Status();
  if (fd_ < 0 && !OpenJob()) {
    failed_ = true;
    return Status();
  }
  pending_.push_back(static_cast<char>(byte));
  if (pending_.size() >= kChunk && !WriteOut()) failed_ = true;
  return Status();
}

uint8_t HostPrinter::Flush() {
  if (fd_ >= 0 || child_ > 0) {
    if (!WriteOut()) failed_ = true;
    if (!CloseJob()) failed_ = true;
  }
  pending_.clear();
  // Taken before failed_ is reset, so the caller still learns how this job ended.
  const uint8_t status = Status();
  failed_ = false;  // the next job tries again
  return status;
}

uint8_t HostPrinter::Initialize() {
  pending_.clear();
  if (fd_ >= 0 || child_ > 0) CloseJob();
  failed_ = false;
  return Status();
}

}  // namespace platform::terminal
