// KSCRIB.BIN opened through the record-file opener as a file of 128-byte records. Only whole
// records are read or written, and nothing else is ever written to the file (it has no
// header: record 0 holds the colours and the data directory).
#pragma once

#include <cstdint>
#include <string>

#include "kscrib/storage/file_opener.h"
#include "platform/files.h"

namespace kscrib {

class ConfigFile {
 public:
  explicit ConfigFile(platform::FileSystem& files) : opener_(files) {}
  ~ConfigFile() { Close(); }
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  // Every operation returns a DOS error code (0 on success).
  int Open(const std::string& path);    // an existing file, for reading and writing
  int Create(const std::string& path);  // a new, empty file (an existing one is emptied)
  int Close();
  // Whole records in the file; a length that is not a whole number of records gives 100.
  int RecordCount(int* count);
  // Reads count consecutive records from first into dest; a record beyond the end is a read
  // fault (100) and dest is left as it was.
  int Read(int first, int count, uint8_t* dest);
  // Writes count consecutive records from first (first at most one past the last record).
  int Write(int first, int count, const uint8_t* src);

 private:
  FileOpener opener_;
  RecordFileVar var_;
};

}  // namespace kscrib
