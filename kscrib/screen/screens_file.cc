/*
 * Moves whole screen images between memory and one record file. Open has to succeed first: without
 * an open file, reading, writing, measuring and truncating answer kFileNotOpen, while Close
 * reports success. Write and Truncate ask RecordCount before acting, so its error stops them
 * before they change anything.
 */
#include "kscrib/screen/screens_file.h"

#include <algorithm>
#include <array>

#include "platform/dos_error.h"

namespace kscrib {

using platform::dos::kDiskReadError;
using platform::dos::kDiskWriteError;
using platform::dos::kFileNotOpen;

int ScreensFile::Open(const std::string& path) {
  Close();
  int rc = opener_.OpenRecordFile(file_, path, kRecordSize, 2);
  // Keeps IsOpen false after a failed open, whatever the opener left in file_.
  if (rc != 0) file_.handle = platform::kNoHandle;
  return rc;
}

int ScreensFile::Close() {
  if (!IsOpen()) return 0;
  return opener_.Close(file_);
}

int ScreensFile::RecordCount(int* count) {
  *count = 0;
  if (!IsOpen()) return kFileNotOpen;
  return opener_.RecordCount(file_, count);
}

int ScreensFile::Length(int64_t* bytes) {
  *bytes = 0;
  if (!IsOpen()) return kFileNotOpen;
  return opener_.files().Size(file_.handle, bytes);
}

int ScreensFile::Read(int record, uint8_t* dest) {
  if (!IsOpen()) return kFileNotOpen;
  if (record < 0) return kDiskReadError;
  // Reading into a local buffer is what leaves dest untouched when ReadRecord fails partway.
  std::array<uint8_t, kRecordSize> buf;
  if (int rc = opener_.ReadRecord(file_, record, buf.data()); rc != 0) return rc;
  std::copy(buf.begin(), buf.end(), dest);
  return 0;
}

int ScreensFile::Write(int record, const uint8_t* src) {
  if (!IsOpen()) return kFileNotOpen;
  int count = 0;
  if (int rc = RecordCount(&count); rc != 0) return rc;
  // A record equal to count appends: with 12 records, 12 is accepted and 13 is refused.
  if (record < 0 || record > count) return kDiskWriteError;
  return opener_.WriteRecord(file_, record, src);
}

int ScreensFile::Truncate(int records) {
  if (!IsOpen()) return kFileNotOpen;
  records = std::max(records, 0);
  int count = 0;
  if (int rc = RecordCount(&count); rc != 0) return rc;
  if (count <= records) return 0;  // never grows the file
  // Widened before multiplying, because 600000 records would already exceed 32 bits.
  return opener_.files().Truncate(file_.handle, int64_t{records} * kRecordSize);
}

}  // namespace kscrib
