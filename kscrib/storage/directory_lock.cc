/*
 * Take tries two files in turn and stops at the first that it locks or finds in use; wroteId_ then
 * tells Release whether there is an id in KSCRIB.LCK to empty. InUse and HolderOf need no object:
 * one tries the lock and lets it go at once, the other reads the id.
 */
#include "kscrib/storage/directory_lock.h"

#include <unistd.h>

#include "platform/dos_error.h"

namespace {
constexpr const char* kLockFile = "KSCRIB.LCK";
}  // namespace

namespace kscrib {

DirectoryLock::Outcome DirectoryLock::Take(const std::string& directory) {
  Release();
  for (const char* name : {kLockFile, "PERSONS.DAT"}) {
    const int rc = files_.Lock(directory + name, &handle_);
    if (rc == platform::dos::kOk) {
      if (std::string(name) == kLockFile) {
        // Where the file opens for reading only, the write fails and the id it holds may be
        // an earlier holder's: it names a process, it decides nothing.
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Stays false when PERSONS.DAT is the file locked, which keeps Release from truncating a
        // database file.
        wroteId_ = files_.Truncate(handle_, 0) == platform::dos::kOk &&
                   files_.Write(handle_, pid.data(), pid.size()) == platform::dos::kOk;
      }
      return Outcome::kTaken;
    }
    handle_ = platform::kNoHandle;
    // A lock held elsewhere ends the search, since going on to PERSONS.DAT could give the
    // directory a second holder. Other errors lead to the next name.
    if (rc == platform::dos::kSharingViolation) return Outcome::kInUse;
  }
  return Outcome::kNoLockFile;
}

bool DirectoryLock::InUse(platform::FileSystem& files, const std::string& directory) {
  for (const char* name : {kLockFile, "PERSONS.DAT"}) {
    if (!files.FileExists(directory + name)) continue;
    platform::FileHandle h = platform::kNoHandle;
    const int rc = files.Lock(directory + name, &h);
    if (rc == platform::dos::kOk) {
      files.Close(h);
      return false;
    }
    if (rc == platform::dos::kSharingViolation) return true;
  }
  return false;
}

int DirectoryLock::HolderOf(platform::FileSystem& files, const std::string& directory) {
  std::string text;
  if (files.ReadWhole(directory + kLockFile, &text) != platform::dos::kOk) return 0;
  int pid = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Checked before the multiplication, so the result has at most nine digits and fits an int.
    if (pid > 99999999) return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

void DirectoryLock::Release() {
  if (handle_ == platform::kNoHandle) return;
  // The file stays, empty, for the next holder.
  if (wroteId_) static_cast<void>(files_.Truncate(handle_, 0));
  wroteId_ = false;
  files_.Close(handle_);
  handle_ = platform::kNoHandle;
}

}  // namespace kscrib
