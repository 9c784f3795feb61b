#include "platform/printer_target.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

constexpr size_t kChunk = 4096;

// One non-blocking write with SIGPIPE held back, so that a command that quit reports EPIPE
// instead of ending the program. Returns the bytes written, 0 when the target is full, -1 on
// failure.
ssize_t WriteSome(int fd, const char* data, size_t n) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  ssize_t w;
  do {
    w = write(fd, data, n);
  } while (w < 0 && errno == EINTR);
  const int err = errno;
  if (w < 0 && err == EPIPE) {
    timespec zero{};
    sigtimedwait(&pipeSet, nullptr, &zero);  // take the SIGPIPE this write raised
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (w < 0) return (err == EAGAIN || err == EWOULDBLOCK) ? 0 : -1;
  return w;
}

void SleepMs(int ms) {
  timespec ts{0, ms * 1000L * 1000L};
  nanosleep(&ts, nullptr);
}

}  // namespace

PrinterTarget::PrinterTarget(std::string target) : target_(std::move(target)) {
  if (target_.empty()) target_ = "|lp";
}

PrinterTarget::~PrinterTarget() {
  Finish(2000);
  if (fd_ >= 0) close(fd_);
  // A command still running is left to finish; when this program ends, init reaps it.
  ReapChildren();
}

std::string PrinterTarget::TargetFromEnvironment() {
  const char* t = std::getenv("KSCRIB_PRINTER");
  return t && *t ? std::string(t) : std::string("|lp");
}

bool PrinterTarget::OpenTarget() {
  if (!IsCommand()) {
    fd_ = open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
               0666);
    if (fd_ < 0) return false;
    struct stat st{};
    regularFile_ = fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    if (regularFile_) {
      if (jobStart_ < 0) {
        jobStart_ = st.st_size;
      } else if (ftruncate(fd_, jobStart_) != 0) {  // a retry: cut back to the job's start
        close(fd_);
        fd_ = -1;
        return false;
      }
      written_ = 0;
    }
    return true;  // a device resumes from the byte that failed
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
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(p[0]);
  fcntl(p[1], F_SETFL, fcntl(p[1], F_GETFL) | O_NONBLOCK);
  fd_ = p[1];
  child_ = pid;
  written_ = 0;  // a command gets the whole job
  return true;
}

void PrinterTarget::CloseTarget() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (child_ > 0) {
    kill(child_, SIGTERM);
    dropped_.push_back(child_);
    child_ = -1;
  }
}

void PrinterTarget::ReapChildren() {
  std::erase_if(dropped_, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

void PrinterTarget::Pump() {
  ReapChildren();
  if (failed_) return;
  if (fd_ < 0 && child_ < 0 && written_ < job_.size() && !OpenTarget()) {
    failed_ = true;
    return;
  }
  // Bytes go out a chunk at a time while the job grows, so that a byte costs no system call.
  const bool due = ended_ || job_.size() - written_ >= kChunk;
  while (due && fd_ >= 0 && written_ < job_.size()) {
    ssize_t w = WriteSome(fd_, job_.data() + written_, job_.size() - written_);
    if (w == 0) break;  // full: the rest waits
    if (w < 0) {
      failed_ = true;
      CloseTarget();
      return;
    }
    written_ += static_cast<size_t>(w);
  }
  if (ended_ && fd_ >= 0 && written_ == job_.size()) {
    if (close(fd_) != 0 && errno != EINTR) failed_ = true;
    fd_ = -1;
  }
  // The command is asked about only once its input is closed: a status read per byte must
  // not cost a system call.
  if (child_ > 0 && fd_ < 0) {
    int status = 0;
    pid_t r = waitpid(child_, &status, WNOHANG);
    if (r == child_ || (r < 0 && errno != EINTR)) {
      child_ = -1;
      if (r < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failed_ = true;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
      }
    }
  }
  if (!failed_ && ended_ && fd_ < 0 && child_ < 0 && written_ == job_.size()) {
    // Taken: the job is done.
    job_.clear();
    written_ = 0;
    jobStart_ = -1;
    ended_ = false;
  }
}

uint8_t PrinterTarget::Status() {
  Pump();
  if (failed_) return kFailed;
  if (ended_) return kBusy;  // the last job is still being taken
  if (job_.size() - written_ >= kBusyBytes) return kBusy;
  return printer_status::kReady;
}

uint8_t PrinterTarget::Send(uint8_t byte) {
  if (failed_) return kFailed;
  if (ended_) Finish(2000);  // the last job first (callers wait while the port is busy)
  if (failed_) return kFailed;
  if (ended_) return kBusy;
  job_.push_back(static_cast<char>(byte));
  return Status();
}

uint8_t PrinterTarget::Flush() {
  if (!job_.empty() || fd_ >= 0 || child_ > 0) ended_ = true;
  return Status();
}

uint8_t PrinterTarget::Retry() {
  if (!failed_) return Status();
  failed_ = false;
  CloseTarget();
  if (IsCommand() || regularFile_) written_ = 0;
  return Status();
}

void PrinterTarget::Drop() {
  CloseTarget();
  job_.clear();
  written_ = 0;
  jobStart_ = -1;
  ended_ = false;
  failed_ = false;
  ReapChildren();
}

uint8_t PrinterTarget::Finish(int ms) {
  uint8_t status = Flush();
  for (int waited = 0; status == kBusy && waited < ms; waited += 5) {
    SleepMs(5);
    status = Status();
  }
  return status;
}

}  // namespace platform
