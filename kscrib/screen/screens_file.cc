#include "kscrib/screen/screens_file.h"

#include <array>

#include "platform/dos_error.h"

namespace kscrib {

using platform::dos::kDiskReadError;
using platform::dos::kDiskWriteError;
using platform::dos::kFileNotOpen;

int ScreensFile::Open(const std::string& path) {
  Close();
  platform::FileHandle h = platform::kNoHandle;
  int rc = files_.Open(path, platform::Access::kReadWrite, &h);
  if (rc != 0) {
    // A read-only installation still shows its help pages and forms.
    rc = files_.Open(path, platform::Access::kRead, &h);
  }
  if (rc != 0) return rc;
  handle_ = h;
  path_ = path;
  return 0;
}

int ScreensFile::Close() {
  if (!IsOpen()) return 0;
  int rc = files_.Close(handle_);
  handle_ = platform::kNoHandle;
  return rc;
}

int ScreensFile::RecordCount(int* count) {
  *count = 0;
  if (!IsOpen()) return kFileNotOpen;
  int64_t size = 0;
  int rc = files_.Size(handle_, &size);
  if (rc != 0) return rc;
  *count = static_cast<int>(size / kRecordSize);
  return 0;
}

int ScreensFile::Read(int record, uint8_t* dest) {
  if (!IsOpen()) return kFileNotOpen;
  if (record < 0) return kDiskReadError;
  int count = 0;
  int rc = RecordCount(&count);
  if (rc != 0) return rc;
  if (record >= count) return kDiskReadError;
  int64_t pos = 0;
  rc = files_.Seek(handle_, static_cast<int64_t>(record) * kRecordSize, platform::SeekFrom::kStart, &pos);
  if (rc != 0) return rc;
  std::array<uint8_t, kRecordSize> buf;
  size_t got = 0;
  rc = files_.Read(handle_, buf.data(), buf.size(), &got);
  if (rc != 0) return rc;
  if (got != buf.size()) return kDiskReadError;
  std::copy(buf.begin(), buf.end(), dest);
  return 0;
}

int ScreensFile::Write(int record, const uint8_t* src) {
  if (!IsOpen()) return kFileNotOpen;
  int count = 0;
  int rc = RecordCount(&count);
  if (rc != 0) return rc;
  if (record < 0 || record > count) return kDiskWriteError;
  int64_t pos = 0;
  rc = files_.Seek(handle_, static_cast<int64_t>(record) * kRecordSize, platform::SeekFrom::kStart, &pos);
  if (rc != 0) return rc;
  return files_.Write(handle_, src, kRecordSize);
}

int ScreensFile::Truncate(int records) {
  if (!IsOpen()) return kFileNotOpen;
  if (records < 0) records = 0;
  int count = 0;
  int rc = RecordCount(&count);
  if (rc != 0) return rc;
  if (count <= records) return 0;  // never grows the file
  return files_.Truncate(handle_, static_cast<int64_t>(records) * kRecordSize);
}

}  // namespace kscrib
