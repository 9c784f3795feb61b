// The data directory's lock: one KSCRIB (or writing kscrutil command) at a time on a
// database. An advisory lock on KSCRIB.LCK in the data directory, or on PERSONS.DAT where
// the directory is read-only; the lock of a process that has ended never blocks.
#pragma once

#include <string>

#include "platform/files.h"

namespace kscrib {

class DirectoryLock {
 public:
  explicit DirectoryLock(platform::FileSystem& files) : files_(files) {}
  ~DirectoryLock() { Release(); }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  enum class Outcome { kTaken, kInUse, kNoLockFile };
  // Takes the lock of directory (ending in "/"), releasing any lock held before. kInUse:
  // another process holds it. kNoLockFile: neither file could be opened (a read-only
  // directory that holds no database yet), so there is nothing to share.
  Outcome Take(const std::string& directory);
  void Release();
  bool Held() const { return handle_ != platform::kNoHandle; }

 private:
  platform::FileSystem& files_;
  platform::FileHandle handle_ = platform::kNoHandle;
};

}  // namespace kscrib
