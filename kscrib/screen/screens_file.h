// KSCRIB.SCR: a file of 4000-byte records, each a whole screen image. Records 0-11 come from
// the installation (help pages, form templates, strips); snapshots are kept from record 12 on.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace kscrib {

class ScreensFile {
 public:
  static constexpr int kRecordSize = 4000;
  static constexpr int kInstalledRecords = 12;

  explicit ScreensFile(platform::FileSystem& files) : files_(files) {}
  ~ScreensFile() { Close(); }
  ScreensFile(const ScreensFile&) = delete;
  ScreensFile& operator=(const ScreensFile&) = delete;

  // Every operation returns a DOS error code (0 on success).
  int Open(const std::string& path);
  int Close();
  bool IsOpen() const { return handle_ != platform::kNoHandle; }
  const std::string& Path() const { return path_; }

  // Whole records in the file (a trailing partial record does not count).
  int RecordCount(int* count);
  // Reads record n into dest (4000 bytes); a record beyond the end or cut short is a read
  // fault (100), and dest is left as it was.
  int Read(int record, uint8_t* dest);
  // Writes record n (at most one past the last record).
  int Write(int record, const uint8_t* src);
  // Cuts the file back to this many records.
  int Truncate(int records);

 private:
  platform::FileSystem& files_;
  platform::FileHandle handle_ = platform::kNoHandle;
  std::string path_;
};

}  // namespace kscrib
