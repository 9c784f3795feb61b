/*
 * Moves runs of 128-byte records between the configuration file and the caller's buffers, through
 * one record variable that the opener works on. Open or Create comes first, and both close
 * whatever was open before. Read and Write start by counting the records, so a bad range is
 * refused before data moves.
 */
#include "kscrib/settings/config_file.h"

#include <algorithm>
#include <vector>

#include "kscrib/settings/config_layout.h"
#include "platform/dos_error.h"

namespace kscrib {

namespace dos = platform::dos;

namespace {
constexpr int kModeCreate = 1;
constexpr int kModeOpen = 2;
}  // namespace

int ConfigFile::Open(const std::string& path) {
  Close();
  return opener_.OpenRecordFile(var_, path, kConfigRecordSize, kModeOpen);
}

int ConfigFile::Create(const std::string& path) {
  Close();
  return opener_.OpenRecordFile(var_, path, kConfigRecordSize, kModeCreate);
}

int ConfigFile::Close() {
  if (var_.handle == platform::kNoHandle) return dos::kOk;
  return opener_.Close(var_);
}

int ConfigFile::RecordCount(int* count) { return opener_.RecordCount(var_, count); }

int ConfigFile::Read(int first, int count, uint8_t* dest) {
  int records = 0;
  if (int rc = RecordCount(&records)) return rc;
  if (first < 0 || count < 0 || first + count > records) return dos::kDiskReadError;
  // Records collect here first, so a failure on a later one leaves dest untouched.
  std::vector<uint8_t> buf(static_cast<size_t>(count) * kConfigRecordSize);
  for (int i = 0; i < count; ++i) {
    if (int rc = opener_.ReadRecord(var_, first + i, buf.data() + i * kConfigRecordSize))
      return rc;
  }
  std::copy(buf.begin(), buf.end(), dest);
  return dos::kOk;
}

int ConfigFile::Write(int first, int count, const uint8_t* src) {
  int records = 0;
  if (int rc = RecordCount(&records)) return rc;
  // Starting at records is allowed and appends: writing 9 from record 4 of a 4-record file makes
  // 13.
  if (first < 0 || count < 0 || first > records) return dos::kDiskWriteError;
  for (int i = 0; i < count; ++i) {
    if (int rc = opener_.WriteRecord(var_, first + i, src + i * kConfigRecordSize)) return rc;
  }
  return dos::kOk;
}

}  // namespace kscrib
