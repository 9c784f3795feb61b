#include "kscrib/settings/config_file.h"

#include <vector>

#include "kscrib/settings/config_layout.h"
#include "platform/dos_error.h"

namespace kscrib {

namespace dos = platform::dos;

int ConfigFile::Open(const std::string& path) {
  Close();
  return files_.Open(path, platform::Access::kReadWrite, &handle_);
}

int ConfigFile::Create(const std::string& path) {
  Close();
  return files_.Create(path, &handle_);
}

int ConfigFile::Close() {
  if (handle_ == platform::kNoHandle) return dos::kOk;
  int rc = files_.Close(handle_);
  handle_ = platform::kNoHandle;
  return rc;
}

int ConfigFile::RecordCount(int* count) {
  if (handle_ == platform::kNoHandle) return dos::kFileNotOpen;
  int64_t size = 0;
  if (int rc = files_.Size(handle_, &size)) return rc;
  *count = static_cast<int>(size / kConfigRecordSize);
  return dos::kOk;
}

int ConfigFile::Read(int first, int count, uint8_t* dest) {
  if (handle_ == platform::kNoHandle) return dos::kFileNotOpen;
  int records = 0;
  if (int rc = RecordCount(&records)) return rc;
  if (first < 0 || count < 0 || first + count > records) return dos::kDiskReadError;
  const size_t n = static_cast<size_t>(count) * kConfigRecordSize;
  std::vector<uint8_t> buf(n);
  int64_t pos = 0;
  if (int rc = files_.Seek(handle_, int64_t{first} * kConfigRecordSize,
                           platform::SeekFrom::kStart, &pos))
    return rc;
  size_t got = 0;
  if (int rc = files_.Read(handle_, buf.data(), n, &got)) return rc;
  if (got != n) return dos::kDiskReadError;
  std::copy(buf.begin(), buf.end(), dest);
  return dos::kOk;
}

int ConfigFile::Write(int first, int count, const uint8_t* src) {
  if (handle_ == platform::kNoHandle) return dos::kFileNotOpen;
  int records = 0;
  if (int rc = RecordCount(&records)) return rc;
  if (first < 0 || count < 0 || first > records) return dos::kDiskWriteError;
  int64_t pos = 0;
  if (int rc = files_.Seek(handle_, int64_t{first} * kConfigRecordSize,
                           platform::SeekFrom::kStart, &pos))
    return rc;
  return files_.Write(handle_, src, static_cast<size_t>(count) * kConfigRecordSize);
}

}  // namespace kscrib
