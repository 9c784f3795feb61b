// The undo journal KSCRIB.JNL in the data directory: before the first change to a record of a
// database file since the last commit, its old bytes are appended here (and, once per file,
// the file's length), so that a run killed between two commits can be rolled back to the
// last commit when the database is next opened. A commit empties the journal. The data files
// keep their layouts; an older program never reads this file.
//
// Entry layout (integers little-endian):
//
//   offset      width   field
//   0           1       kind: 'L' (file length) or 'R' (old bytes of a record)
//   1           1       n: length of the file's name (its name inside the data directory)
//   2           n       the name
//   2+n         4       'L': the file's length in bytes; 'R': the byte offset of the record
//   6+n         2       m: bytes that follow ('L': 0)
//   8+n         m       the old bytes
//   8+n+m       4       FNV-1a checksum of the bytes 0 .. 8+n+m-1
//
// An entry cut short or failing its checksum ends the journal: it was being written when the
// run stopped, and the change it guards had not been made yet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace kscrib {

inline constexpr const char* kJournalFile = "KSCRIB.JNL";

class Journal {
 public:
  explicit Journal(platform::FileSystem& fs) : fs_(fs) {}
  ~Journal();  // releases the handle without writing
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Rolls back what a stopped run left in dataDir's journal, then opens the journal empty.
  // Returns the number of records put back or taken away (0: there was nothing to undo). A journal that
  // cannot be opened or created (a read-only directory) leaves the journal closed.
  int OpenAndRecover(const std::string& dataDir);
  void Close();
  bool IsOpen() const { return handle_ != platform::kNoHandle; }
  // Nothing written to it since it was opened or last emptied.
  bool Empty() const { return empty_; }

  // With sync set, every entry reaches the disk before the change it guards is made.
  void SetSync(bool on) { sync_ = on; }

  // The commit count: a file compares it with the one it saw last to know whether the
  // records it saved belong to an earlier commit.
  uint32_t Epoch() const { return epoch_; }

  // Both return a DOS error code; the caller treats a failure as a failed write.
  int SaveLength(const std::string& file, int64_t bytes);
  int SaveRecord(const std::string& file, int64_t offset, const uint8_t* data, size_t len);
  // Empties the journal after a commit.
  int Clear();

  int64_t BytesWritten() const { return bytesWritten_; }
  // The journal's path ("" before it is opened).
  std::string Path() const { return dir_.empty() ? std::string() : dir_ + kJournalFile; }

  // The name a database file is journaled under: its name inside the data directory.
  static std::string BaseName(const std::string& path);

  struct Entry {
    char kind = 0;
    std::string file;
    int64_t value = 0;  // length or offset
    std::vector<uint8_t> bytes;
  };
  // The whole entries of a journal image, up to the first one cut short or damaged.
  static std::vector<Entry> Parse(const std::vector<uint8_t>& image);

 private:
  int Append(const std::vector<uint8_t>& entry);
  // Applies the entries to the files of dir, newest first. Returns records put back.
  int RollBack(const std::string& dir, const std::vector<Entry>& entries);

  platform::FileSystem& fs_;
  platform::FileHandle handle_ = platform::kNoHandle;
  std::string dir_;
  bool sync_ = false;
  bool empty_ = true;
  uint32_t epoch_ = 1;
  int64_t bytesWritten_ = 0;
};

}  // namespace kscrib
