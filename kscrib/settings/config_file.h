// KSCRIB.BIN opened as a file of 128-byte records. Only whole records are read or written, and
// nothing else is ever written to the file (no header: record 0 holds the colours).
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace kscrib {

class ConfigFile {
 public:
  explicit ConfigFile(platform::FileSystem& files) : files_(files) {}
  ~ConfigFile() { Close(); }
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  // Every operation returns a DOS error code (0 on success).
  int Open(const std::string& path);    // an existing file, for reading and writing
  int Create(const std::string& path);  // a new, empty file (an existing one is emptied)
  int Close();
  // Whole records in the file; a trailing partial record does not count.
  int RecordCount(int* count);
  // Reads count consecutive records from first into dest; a record beyond the end is a read
  // fault (100) and dest is left as it was.
  int Read(int first, int count, uint8_t* dest);
  // Writes count consecutive records from first (first at most one past the last record).
  int Write(int first, int count, const uint8_t* src);

 private:
  platform::FileSystem& files_;
  platform::FileHandle handle_ = platform::kNoHandle;
};

}  // namespace kscrib
