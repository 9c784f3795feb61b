// KSCRIB.SCR: a file of 4000-byte records, each a whole screen image. Records 0-11 come from
// the installation (help pages, form templates, strips); snapshots are kept from record 12 on.
#pragma once

#include <cstdint>
#include <string>

#include "kscrib/storage/file_opener.h"
#include "platform/files.h"

namespace kscrib {

class ScreensFile {
 public:
  static constexpr int kRecordSize = 4000;
  static constexpr int kInstalledRecords = 12;

  explicit ScreensFile(platform::FileSystem& files) : opener_(files) {}
  ~ScreensFile() { Close(); }
  ScreensFile(const ScreensFile&) = delete;
  ScreensFile& operator=(const ScreensFile&) = delete;

  // Every operation returns a DOS error code (0 on success).
  int Open(const std::string& path);
  int Close();
  bool IsOpen() const { return file_.handle != platform::kNoHandle; }
  const std::string& Path() const { return file_.name; }

  // Records in the file; a file cut inside a record is a read fault (100).
  int RecordCount(int* count);
  // The file's length in bytes.
  int Length(int64_t* bytes);
  // Reads record n into dest (4000 bytes); a record beyond the end or cut short is a read
  // fault (100), and dest is left as it was.
  int Read(int record, uint8_t* dest);
  // Writes record n (at most one past the last record).
  int Write(int record, const uint8_t* src);
  // Cuts the file back to this many records.
  int Truncate(int records);

 private:
  FileOpener opener_;
  RecordFileVar file_;
};

}  // namespace kscrib
