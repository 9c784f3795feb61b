// Files of fixed-length records numbered from 0. Record 0 is a header; deleted records form
// a free list reused last-deleted-first.
//
// Record 0 (all integers 16-bit signed little-endian):
//
//   offset  width       field
//   0       2           FirstFree: first record of the free list, -1 when it is empty
//   2       2           NumberFree: records in the free list
//   4       2           Int1: spare word for the owner (an index keeps its root page here)
//   6       2           Int2: record count as of the last flush or close (never read back)
//   8       RecLen - 8  zeros
//
// A free record n >= 1 starts with the number of the next free record (-1 at the end); the
// rest is not interpreted. The file is a whole number of records long; record n starts at
// byte n * RecLen. RecLen is fixed by the owner and not stored.
//
// Every operation reports expected outcomes (missing file, refused create) through
// StorageOk; any other DOS error throws FatalIoError, and damage found in the file throws
// RunTimeError{100} and marks the file so that closing it writes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kscrib/storage/storage.h"
#include "platform/files.h"

namespace kscrib {

inline constexpr int kHeaderSize = 8;
inline constexpr int kMaxRecords = 32767;  // record numbers are 16-bit signed

class DataFile {
 public:
  explicit DataFile(Storage& storage);
  ~DataFile();  // releases the handle without writing
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Creates or empties the file (nothing in read-only mode). Access denied: StorageOk false.
  void Create(const std::string& name, int recLen);
  // Opens an existing file. File not found: StorageOk false. The check tools open for
  // reading only, so that a copy on read-only media can be checked.
  void Open(const std::string& name, int recLen,
            platform::Access access = platform::Access::kReadWrite);
  // The repair tool's opening: read-write, without the damage checks of Open. A length that
  // is not a whole number of records is padded with zeros to the next record, a file shorter
  // than its header gets one, and the header is taken as it stands (RebuildFreeList mends it).
  // File not found: StorageOk false. Returns the zero bytes added.
  int64_t OpenForRepair(const std::string& name, int recLen);
  // Makes freeRecords (each a record number of the file, in the order given) the free list:
  // each one's link word is written, the rest of the record is left as it is, and the header
  // names the first and the count.
  void RebuildFreeList(const std::vector<int>& freeRecords);
  // Writes the header (not in read-only mode, nor when the file was found damaged) and
  // closes the file.
  void Close();
  // Writes the header and makes the file reach the disk.
  void Flush();
  // The commit point: writes the header if it differs from the one on the disk; with sync,
  // makes everything written reach the disk.
  void CommitHeader(bool sync);
  // The header in memory differs from the one on the disk (the commit would write it).
  bool HeaderChanged() const;
  // Changes to this file are guarded by the storage's undo journal from now on.
  void SetJournaled(bool on) { journaled_ = on; }

  void Get(int n, uint8_t* dst);
  // Writes record n (nothing in read-only mode); with write verification, Flush follows.
  void Put(int n, const uint8_t* src);
  // The number of the record to fill next: the last deleted one, or the end of the file.
  int New();
  int Add(const uint8_t* src);
  void Delete(int n);

  int Length() const { return numRec_; }
  int UsedRecords() const { return numRec_ - numberFree_ - 1; }
  bool ValidRecordNumber(int n) const { return n > 0 && n < numRec_; }
  bool OutOfRange(int n) const { return n < 0 || n > numRec_ - 1; }

  // Every fault of the header, the length and the free list, with its record number.
  std::vector<Fault> Verify();
  // The free list as it stands, head first (stops at the first fault).
  std::vector<int> FreeList();
  // The bytes of record n as they are on the disk (zeros past the end); for the repair and
  // check tools, which must not go through the damage checks of Get.
  bool ReadRaw(int n, uint8_t* dst) { return ReadAt(n, dst, static_cast<size_t>(recLen_)); }

  bool IsOpen() const { return handle_ != platform::kNoHandle; }
  bool Damaged() const { return damaged_; }
  const std::string& Name() const { return name_; }
  int RecLen() const { return recLen_; }
  int FirstFree() const { return firstFree_; }
  int NumberFree() const { return numberFree_; }
  int Int1() const { return int1_; }
  void SetInt1(int v) { int1_ = static_cast<int16_t>(v); }
  Storage& storage() { return storage_; }

  // Marks the file damaged (closing it then writes nothing) and throws RunTimeError{100}.
  [[noreturn]] void Damage();

 private:
  // The I/O error check: keeps the code and throws FatalIoError unless it is 0 or the
  // program is already ending.
  bool Check(int code, int record);
  void WriteHeader();
  void Seek(int n);
  // Reads len bytes at the start of record n; false when the file ends before them.
  bool ReadAt(int n, uint8_t* dst, size_t len);
  void CloseHandle();
  // Saves the old bytes of record n in the journal before its first change since the last
  // commit (and the file's length before its first change of all).
  void BeforeWrite(int n);

  // One walk of the free list, shared by opening, listing and verifying: the records met,
  // and why the walk stopped.
  enum class FreeStop { kEnd, kOutside, kLoop, kBeyondEnd };
  struct FreeWalk {
    std::vector<int> records;
    FreeStop stop = FreeStop::kEnd;
    int from = 0;  // the record whose link was followed last (0: the header)
    int at = 0;    // the record number the walk stopped at
  };
  FreeWalk WalkFreeList();
  // Takes a walk that reached the end of the list as the set of free records.
  void KnowFreeList(const FreeWalk& walk);
  void MarkFree(int n, bool free);
  // The start of Create and Open: forgets any file held, opens one with open, and reports the
  // one refusal the caller expects through StorageOk (other errors are fatal). True when open.
  bool Attach(const std::string& name, int recLen, int expectedRefusal,
              const std::function<int(platform::FileHandle*)>& open);

  Storage& storage_;
  platform::FileHandle handle_ = platform::kNoHandle;
  std::string name_;
  int recLen_ = 0;
  int16_t firstFree_ = -1;
  int16_t numberFree_ = 0;
  int16_t int1_ = 0;
  int16_t int2_ = 0;
  int numRec_ = 0;
  bool damaged_ = false;
  int16_t diskHeader_[4] = {0, 0, 0, 0};  // the header as last written or read
  bool journaled_ = false;
  uint32_t journalEpoch_ = 0;   // the journal's commit count when this file last saved
  int64_t committedLength_ = 0; // bytes on the disk at this file's first change since then
  std::vector<bool> saved_;     // records whose old bytes are in the journal
  // The records on the free list, known from one whole walk of it (Open's check or the first
  // Delete) and kept up to date by New and Delete, so that Delete tells a record already free
  // without walking the list each time.
  std::vector<bool> freeMarks_;
  bool freeMarksKnown_ = false;
};

}  // namespace kscrib
