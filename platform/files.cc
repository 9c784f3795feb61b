#include "platform/files.h"

#include <algorithm>

#include "platform/dos_error.h"

namespace platform {

int FileSystem::ReadWhole(const std::string& path, std::string* bytes) {
  FileHandle file = kNoHandle;
  if (int rc = Open(path, Access::kRead, &file)) return rc;
  int64_t size = 0;
  int rc = Size(file, &size);
  if (rc == dos::kOk) rc = ReadOpened(file, size, true, bytes);
  const int closed = Close(file);
  return rc != dos::kOk ? rc : closed;
}

int FileSystem::ReadOpened(FileHandle h, int64_t size, bool toEnd, std::string* bytes) {
  // One read of the length the file has: nothing is copied through a buffer or grown a
  // piece at a time unless the file outgrows its length.
  bytes->resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
  size_t got = 0;
  const int rc = bytes->empty() ? dos::kOk : Read(h, bytes->data(), bytes->size(), &got);
  bytes->resize(rc == dos::kOk ? got : 0);  // shorter when the file was cut meanwhile
  return rc == dos::kOk && toEnd ? ReadToEnd(h, bytes) : rc;
}

int FileSystem::ReadToEnd(FileHandle h, std::string* bytes) {
  char buf[16384];
  for (;;) {
    size_t got = 0;
    if (int rc = Read(h, buf, sizeof buf, &got)) return rc;
    if (got == 0) return dos::kOk;
    bytes->append(buf, got);
  }
}

}  // namespace platform
