// The data directory's lock: one KSCRIB (or writing kscrutil command) at a time on a
// database. An advisory lock on KSCRIB.LCK in the data directory, or on PERSONS.DAT where
// the directory is read-only; the lock of a process that has ended never blocks. The holder
// writes its process id into KSCRIB.LCK, for a refused program to name it, and empties it
// when it lets go.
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
  // Whether another process holds directory's lock now; nothing is created or written.
  static bool InUse(platform::FileSystem& files, const std::string& directory);
  // The process id the holder of directory's lock wrote into KSCRIB.LCK (0: none known).
  static int HolderOf(platform::FileSystem& files, const std::string& directory);

 private:
  platform::FileSystem& files_;
  platform::FileHandle handle_ = platform::kNoHandle;
  bool wroteId_ = false;  // the process id is in KSCRIB.LCK
};

}  // namespace kscrib
