/*
 * Take tries two lock files in turn and keeps the handle of the one it locked until Release closes
 * it.
 */
#include "kscrib/storage/directory_lock.h"

#include "platform/dos_error.h"

namespace kscrib {

DirectoryLock::Outcome DirectoryLock::Take(const std::string& directory) {
  Release();
  for (const char* name : {"KSCRIB.LCK", "PERSONS.DAT"}) {
    const int rc = files_.Lock(directory + name, &handle_);
    if (rc == platform::dos::kOk) return Outcome::kTaken;
    handle_ = platform::kNoHandle;
    // Going on to the second file here could lock a database that another process already holds.
    if (rc == platform::dos::kSharingViolation) return Outcome::kInUse;
  }
  return Outcome::kNoLockFile;
}

void DirectoryLock::Release() {
  if (handle_ == platform::kNoHandle) return;
  files_.Close(handle_);
  handle_ = platform::kNoHandle;
}

}  // namespace kscrib
