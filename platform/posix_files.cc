#include "platform/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/device_names.h"
#include "platform/dos_error.h"

namespace platform {

namespace {

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

bool Exists(const std::string& p) {
  struct stat st{};
  return lstat(p.c_str(), &st) == 0;
}

// Finds an entry of dir whose name equals name without regard to case.
bool FindFolded(const std::string& dir, const std::string& name, std::string* found) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  bool ok = false;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      *found = e->d_name;
      ok = true;
      break;
    }
  }
  closedir(d);
  return ok;
}

// Open errors: a missing file whose directory is missing too is "path not found".
int OpenError(int err, const std::string& host) {
  if (err == ELOOP) return dos::kAccessDenied;  // a link where a file is written: refused
  if (err == ENOENT) {
    std::string::size_type slash = host.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      struct stat st{};
      if (stat(host.substr(0, slash).c_str(), &st) != 0) return dos::kPathNotFound;
    }
  }
  return DosErrorFromErrno(err, IoOp::kOpen);
}

}  // namespace

PosixFileSystem::PosixFileSystem() { driveRoots_.fill("/"); }

void PosixFileSystem::SetDriveRoot(char letter, const std::string& root) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return;
  driveRoots_[letter - 'A'] = root.empty() ? "/" : root;
}

bool PosixFileSystem::GivenPath(const std::string& dosPath, std::string* base,
                                std::vector<std::string>* parts) const {
  std::string path = dosPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (DeviceOf(path) == DosDevice::kNull) return false;

  base->clear();
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    char letter = static_cast<char>(path[0] >= 'a' ? path[0] - 32 : path[0]);
    path = path.substr(2);
    if (!path.empty() && path[0] == '/') {
      *base = driveRoots_[letter - 'A'];
    }
  } else if (!path.empty() && path[0] == '/') {
    *base = "/";
  }
  *parts = SplitPath(path);
  return true;
}

namespace {

// base and the components after it, one slash between each.
std::string Joined(const std::string& base, const std::vector<std::string>& parts) {
  std::string out = base;
  for (const std::string& part : parts) {
    if (!out.empty() && out.back() != '/') out += '/';
    out += part;
  }
  return out.empty() ? "." : out;
}

}  // namespace

std::string PosixFileSystem::HostPath(const std::string& dosPath) const {
  std::string base;
  std::vector<std::string> parts;
  if (!GivenPath(dosPath, &base, &parts)) return "/dev/null";
  // A path that exists as spelled is the one the walk would find, component by component:
  // one look-up instead of one for each directory on the way.
  std::string given = Joined(base, parts);
  return Exists(given) ? given : WalkPath(base, parts);
}

std::string PosixFileSystem::WalkPath(const std::string& base,
                                      const std::vector<std::string>& parts) const {
  // Walk the components, taking the spelling found on disk where the given one is absent.
  std::string out = base;
  bool matching = true;
  for (const std::string& part : parts) {
    std::string next = out;
    if (!next.empty() && next.back() != '/') next += '/';
    std::string found = part;
    if (matching && part != "." && part != ".." && !Exists(next + part)) {
      if (!FindFolded(out, part, &found)) {
        found = part;
        matching = false;
      }
    }
    out = next + found;
  }
  if (out.empty()) out = ".";
  return out;
}

std::string PosixFileSystem::HostPathOf(const std::string& path, struct stat* st) const {
  std::string base;
  std::vector<std::string> parts;
  std::string host = "/dev/null";
  if (GivenPath(path, &base, &parts)) {
    host = Joined(base, parts);
    if (stat(host.c_str(), st) == 0) return host;  // it exists as spelled
    host = WalkPath(base, parts);
  }
  if (stat(host.c_str(), st) != 0) return {};
  return host;
}

int PosixFileSystem::OpenFile(const std::string& path, Access access, FileHandle* h,
                              struct stat* st) {
  *h = kNoHandle;
  if (DeviceOf(path) == DosDevice::kPrinter) return dos::kAccessDenied;  // the port, no file
  // A file opened to be written is never reached through a link (the folders on the way may
  // be links); a link there is refused.
  const int flags =
      (access == Access::kRead ? O_RDONLY : (access == Access::kWrite ? O_WRONLY : O_RDWR)) |
      O_CLOEXEC | (access == Access::kRead ? 0 : O_NOFOLLOW);
  // A file that opens as spelled is the one the case-insensitive look-up would find; only a
  // path that does not is looked up component by component.
  std::string base;
  std::vector<std::string> parts;
  std::string host = "/dev/null";
  int fd = -1;
  if (GivenPath(path, &base, &parts)) {
    host = Joined(base, parts);
    fd = ::open(host.c_str(), flags);
    if (fd < 0) {
      const int error = errno;  // the walk's own look-ups may set errno
      const std::string walked = WalkPath(base, parts);
      if (walked == host) return OpenError(error, host);  // no other spelling on disk
      host = walked;
    }
  }
  if (fd < 0) {
    fd = ::open(host.c_str(), flags);
    if (fd < 0) return OpenError(errno, host);
  }
  if (fstat(fd, st) != 0) {
    *st = {};  // unknown: taken for a file, as the opening succeeded
    st->st_size = -1;
  } else if (S_ISDIR(st->st_mode)) {
    ::close(fd);
    return dos::kAccessDenied;
  }
  *h = fd;
  return dos::kOk;
}

int PosixFileSystem::Open(const std::string& path, Access access, FileHandle* h) {
  struct stat st{};
  return OpenFile(path, access, h, &st);
}

int PosixFileSystem::ReadWhole(const std::string& path, std::string* bytes) {
  FileHandle h = kNoHandle;
  struct stat st{};  // the length, from the look that tells a directory from a file
  if (int rc = OpenFile(path, Access::kRead, &h, &st)) return rc;
  // A regular file in one read of the length it has when opened; a pipe or a device, which
  // has no length to go by, to its end.
  const bool regular = st.st_size >= 0 && S_ISREG(st.st_mode);
  const int rc = ReadOpened(h, regular ? st.st_size : 0, !regular, bytes);
  const int closed = Close(h);
  return rc != dos::kOk ? rc : closed;
}

int PosixFileSystem::Create(const std::string& path, FileHandle* h) {
  *h = kNoHandle;
  if (DeviceOf(path) == DosDevice::kPrinter) return dos::kAccessDenied;
  std::string host = HostPath(path);
  int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return OpenError(errno, host);
  *h = fd;
  return dos::kOk;
}

int PosixFileSystem::CreateNew(const std::string& path, FileHandle* h) {
  *h = kNoHandle;
  std::string base;
  std::vector<std::string> parts;
  if (DeviceOf(path) != DosDevice::kNone || !GivenPath(path, &base, &parts)) return Create(path, h);
  const std::string host = Joined(base, parts);
  int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return OpenError(errno, host);
  *h = fd;
  return dos::kOk;
}

int PosixFileSystem::Lock(const std::string& path, FileHandle* h) {
  *h = kNoHandle;
  std::string host = HostPath(path);
  int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (fd < 0) return OpenError(errno, host);
  // flock belongs to the open file: it is gone when the process is, and a read-only
  // descriptor can hold it too.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? dos::kSharingViolation : DosErrorFromErrno(err, IoOp::kOther);
  }
  *h = fd;
  return dos::kOk;
}

int PosixFileSystem::Read(FileHandle h, void* buf, size_t n, size_t* got) {
  *got = 0;
  auto* p = static_cast<char*>(buf);
  while (*got < n) {
    ssize_t r = ::read(h, p + *got, n - *got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno, IoOp::kRead);
    }
    if (r == 0) break;
    *got += static_cast<size_t>(r);
  }
  return dos::kOk;
}

int PosixFileSystem::Write(FileHandle h, const void* buf, size_t n) {
  const auto* p = static_cast<const char*>(buf);
  // A write that stops part way (a full disk, the file-size limit) must not leave a partial
  // record: the file is cut back to the length it had, so that only the error remains. The
  // length alone is asked for: a look that takes the file's times too makes the kernel give
  // the next write a fine-grained time stamp, so that every write and the read after it
  // rewrite the inode.
  struct statx before{};
  const bool sized = statx(h, "", AT_EMPTY_PATH, STATX_SIZE, &before) == 0 &&
                     (before.stx_mask & STATX_SIZE) != 0;
  size_t done = 0;
  while (done < n) {
    ssize_t w = ::write(h, p + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      const int code = w < 0 ? DosErrorFromErrno(errno, IoOp::kWrite) : dos::kDiskWriteError;
      struct stat now{};
      const auto had = static_cast<off_t>(before.stx_size);
      if (done > 0 && sized && fstat(h, &now) == 0 && now.st_size > had) {
        (void)!::ftruncate(h, had);
      }
      return code;
    }
    done += static_cast<size_t>(w);
  }
  return dos::kOk;
}

int PosixFileSystem::Seek(FileHandle h, int64_t offset, SeekFrom from, int64_t* pos) {
  int whence = from == SeekFrom::kStart ? SEEK_SET : (from == SeekFrom::kCurrent ? SEEK_CUR : SEEK_END);
  off_t r = ::lseek(h, static_cast<off_t>(offset), whence);
  if (r < 0) return errno == EINVAL ? dos::kDiskReadError : DosErrorFromErrno(errno, IoOp::kOther);
  if (pos != nullptr) *pos = r;
  return dos::kOk;
}

int PosixFileSystem::Size(FileHandle h, int64_t* size) {
  struct stat st{};
  if (fstat(h, &st) != 0) return DosErrorFromErrno(errno, IoOp::kOther);
  *size = st.st_size;
  return dos::kOk;
}

int PosixFileSystem::Truncate(FileHandle h, int64_t length) {
  if (length < 0) return dos::kDiskWriteError;
  if (::ftruncate(h, static_cast<off_t>(length)) != 0) return DosErrorFromErrno(errno, IoOp::kWrite);
  return dos::kOk;
}

int PosixFileSystem::Commit(FileHandle h) {
  if (::fsync(h) != 0 && errno != EINVAL && errno != EROFS) {
    return DosErrorFromErrno(errno, IoOp::kWrite);
  }
  return dos::kOk;
}

int PosixFileSystem::Close(FileHandle h) {
  if (h < 0) return dos::kInvalidHandle;
  if (::close(h) != 0 && errno != EINTR) return DosErrorFromErrno(errno, IoOp::kWrite);
  return dos::kOk;
}

int PosixFileSystem::Erase(const std::string& path) {
  if (IsDosDevice(path)) return dos::kAccessDenied;  // never /dev/null itself
  std::string host = HostPath(path);
  struct stat st{};
  if (lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dos::kAccessDenied;
  if (::unlink(host.c_str()) != 0) return OpenError(errno, host);
  return dos::kOk;
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (IsDosDevice(from) || IsDosDevice(to)) return dos::kAccessDenied;
  std::string src = HostPath(from);
  std::string dst = HostPath(to);
  if (Exists(dst) && src != dst) return dos::kAccessDenied;  // DOS never replaces a file
  if (::rename(src.c_str(), dst.c_str()) != 0) return OpenError(errno, src);
  return dos::kOk;
}

int PosixFileSystem::Replace(const std::string& from, const std::string& to) {
  if (IsDosDevice(from) || IsDosDevice(to)) return dos::kAccessDenied;
  std::string src = HostPath(from);
  std::string dst = HostPath(to);
  if (::rename(src.c_str(), dst.c_str()) != 0) return OpenError(errno, src);
  return dos::kOk;
}

int PosixFileSystem::ReplaceNew(const std::string& from, const std::string& to) {
  if (IsDosDevice(from) || IsDosDevice(to)) return dos::kAccessDenied;
  std::string src = HostPath(from);
  // The folders on the way are found as usual; the last name is taken as spelled.
  std::string dst = to;
  for (char& c : dst) {
    if (c == '\\') c = '/';
  }
  const std::string::size_type slash = dst.rfind('/');
  if (slash != std::string::npos && slash + 1 < dst.size()) {
    const std::string folder = HostPath(slash == 0 ? "/" : to.substr(0, slash));
    dst = (folder.back() == '/' ? folder : folder + "/") + dst.substr(slash + 1);
  } else {
    dst = HostPath(to);
  }
  if (::rename(src.c_str(), dst.c_str()) != 0) return OpenError(errno, src);
  return dos::kOk;
}

bool PosixFileSystem::FolderNames(const std::string& path, std::vector<std::string>* names) {
  names->clear();
  if (IsDosDevice(path)) return false;
  DIR* d = opendir(HostPath(path.empty() ? "." : path).c_str());
  if (d == nullptr) return false;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names->push_back(name);
  }
  closedir(d);
  return true;
}

int PosixFileSystem::MakeDir(const std::string& path) {
  std::string host = HostPath(path);
  if (::mkdir(host.c_str(), 0777) != 0) return OpenError(errno, host);
  return dos::kOk;
}

int PosixFileSystem::RemoveDir(const std::string& path) {
  std::string host = HostPath(path);
  if (::rmdir(host.c_str()) != 0) return OpenError(errno, host);
  return dos::kOk;
}

int PosixFileSystem::ChangeDir(const std::string& path) {
  std::string host = HostPath(path);
  if (::chdir(host.c_str()) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? dos::kPathNotFound
                                               : DosErrorFromErrno(errno, IoOp::kOpen);
  }
  return dos::kOk;
}

int PosixFileSystem::CurrentDir(std::string* dir) {
  std::vector<char> buf(4096);
  if (::getcwd(buf.data(), buf.size()) == nullptr) return DosErrorFromErrno(errno, IoOp::kOther);
  *dir = buf.data();
  return dos::kOk;
}

int PosixFileSystem::FreeSpace(const std::string& path, int64_t* bytes) {
  struct statvfs vfs{};
  std::string host = HostPath(path.empty() ? "." : path);
  if (statvfs(host.c_str(), &vfs) != 0) return dos::kInvalidDrive;
  *bytes = static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
  return dos::kOk;
}

bool PosixFileSystem::CanWriteIn(const std::string& path) {
  return ::access(HostPath(path.empty() ? "." : path).c_str(), W_OK | X_OK) == 0;
}

bool PosixFileSystem::FileExists(const std::string& path) {
  struct stat st{};
  return !HostPathOf(path, &st).empty() && !S_ISDIR(st.st_mode);
}

bool PosixFileSystem::DirExists(const std::string& path) {
  struct stat st{};
  return !HostPathOf(path, &st).empty() && S_ISDIR(st.st_mode);
}

bool PosixFileSystem::IsLink(const std::string& path) {
  if (IsDosDevice(path)) return false;
  struct stat st{};
  return ::lstat(HostPath(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int PosixFileSystem::OpenFileLimit() {
  rlimit lim{};
  if (getrlimit(RLIMIT_NOFILE, &lim) != 0) return 1024;
  if (lim.rlim_cur == RLIM_INFINITY || lim.rlim_cur > 1000000) return 1000000;
  return static_cast<int>(lim.rlim_cur);
}

}  // namespace platform
