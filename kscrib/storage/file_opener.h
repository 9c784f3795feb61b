// The record-file and text-file openers used for every file outside the database
// (configuration, screens, spool, day files, work files), with record and line access.
// Every operation returns the DOS result code (0 on success) and keeps it as Result().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace kscrib {

struct RecordFileVar {
  platform::FileHandle handle = platform::kNoHandle;
  int recLen = 0;
  std::string name;
};

struct TextFileVar {
  platform::FileHandle handle = platform::kNoHandle;
  std::string name;
  bool forWriting = false;
  // Read buffer: bytes read ahead of the caller, and whether the end was reached.
  std::string buffer;
  size_t pos = 0;
  bool atEnd = false;
};

class FileOpener {
 public:
  explicit FileOpener(platform::FileSystem& fs) : fs_(fs) {}

  // mode 1 create/truncate, 2 open existing read/write, 4 erase.
  int OpenRecordFile(RecordFileVar& f, const std::string& name, int recLen, int mode);
  // mode 1 create, 2 open for reading, 3 open for appending, 4 erase.
  int OpenTextFile(TextFileVar& f, const std::string& name, int mode);
  int Result() const { return result_; }

  // Record n lies at byte n * recLen. A short read at the end of the file gives code 100.
  int ReadRecord(RecordFileVar& f, int n, uint8_t* dst);
  int WriteRecord(RecordFileVar& f, int n, const uint8_t* src);
  // File length / recLen; code 100 when the length is not a whole number of records.
  int RecordCount(RecordFileVar& f, int* count);
  int Close(RecordFileVar& f);

  // Text files: CP437 bytes, lines ended by CR LF. WriteText writes the bytes as given;
  // WriteLine adds CR LF.
  [[nodiscard]] int WriteText(TextFileVar& f, std::string_view bytes);
  [[nodiscard]] int WriteLine(TextFileVar& f, std::string_view line);
  // Reads one line without its end (CR LF, LF or CR); a Ctrl-Z ends the file. *eof is set
  // when there was no line left to read.
  [[nodiscard]] int ReadLine(TextFileVar& f, std::string* line, bool* eof);
  int Close(TextFileVar& f);

  platform::FileSystem& files() { return fs_; }

 private:
  int Keep(int code) { return result_ = code; }
  int Fill(TextFileVar& f);

  platform::FileSystem& fs_;
  int result_ = 0;
};

}  // namespace kscrib
