#include "platform/files.h"

#include <algorithm>

#include "platform/dos_error.h"

namespace platform {

int FileSystem::ReadWhole(const std::string& path, std::string* bytes) {
  FileHandle file = kNoHandle;
  if (int rc = Open(path, Access::kRead, &file)) return rc;
  // One read of the length the file has: no buffer to copy through, no growing string.
  int64_t size = 0;
  int rc = Size(file, &size);
  size_t got = 0;
  if (rc == dos::kOk) {
    bytes->resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    rc = Read(file, bytes->data(), bytes->size(), &got);
  }
  bytes->resize(rc == dos::kOk ? got : 0);  // shorter when the file was cut meanwhile
  const int closed = Close(file);
  return rc != dos::kOk ? rc : closed;
}

}  // namespace platform
