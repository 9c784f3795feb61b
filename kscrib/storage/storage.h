// Folder kscrib/storage/ (library kscrib_storage): the storage engine at the bottom of KSCRIB.
// DataFile and IndexFile with the catalogue of the database's files; record_file.h is the
// seam every subsystem's records use (RecordFile, KeyIndex), with storage_adapters.h over
// the real files and memory_files.h for tests; fatal.h is the one exception family.
//
// The state the storage engine shares across every open file: the result flag StorageOk,
// the last I/O result, the write-verification, read-only and orderly-abort switches, and the
// pool of index pages. One Storage per program (a test builds its own).
//
// States of the storage (State() tells which one holds; a state lower in the list wins):
//
//   kClosed     no database file is open and the journal is closed.
//   kCommitted  files open; the journal is empty, no pool page is changed, every file's
//               header on the disk is the one in memory: the files on the disk are a whole
//               database, the one the last commit left.
//   kWriting    a command has changed index pages or file headers that are held in memory
//               only; the files on the disk are still those of the last commit.
//   kJournaled  the journal holds the old bytes of records changed since the last commit:
//               the files on the disk may hold part of the unit of work in progress, and the
//               next opening rolls them back to the last commit if the run stops now.
//   kReadOnly   the database is locked: nothing is written and nothing is journaled.
//   kAborting   the program is ending (an orderly abort, or the clean-up after an error):
//               errors are not reported again; a commit still writes what is pending.
//
// Invariants:
//   1. Between two commands the storage is kClosed, kCommitted, kReadOnly or kAborting:
//      every command that wrote ends with Commit(), which the program frame calls in one
//      place after each command (the person form, a form reached by a hot key, a delete,
//      a tool, an idle step of the location sort that started with nothing in progress).
//   2. A record of a journaled file is written only after its old bytes (and, once per
//      commit, the file's length) are in the journal; Commit() writes every changed page
//      and header first and empties the journal last.
//   3. In kReadOnly no file is written; switching to it commits what was in memory first.
//   4. Commit() in kCommitted writes nothing, so the frame may call it after every command.
// Debug builds check them with assertions (CheckBetweenCommands and inside the engine).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kscrib/storage/index_page.h"
#include "platform/files.h"

namespace kscrib {

class DataFile;
class IndexFile;
class Journal;

// One fault found by Verify(): the record or page it is in, and what is wrong.
struct Fault {
  int record = 0;
  std::string what;
};

// The pages of all open indexes held in memory, with least-recently-used replacement.
struct PoolSlot {
  Page page;
  IndexFile* owner = nullptr;  // nullptr: the slot is free
  int pageNo = 0;
  bool updated = false;
};

struct PagePool {
  static constexpr int kPages = 16;
  std::vector<PoolSlot> slots;
  std::vector<int> recency;  // slot numbers, least recently used first
  int64_t pageReads = 0;     // pages read from disk
  int64_t pageWrites = 0;    // pages written to disk

  explicit PagePool(int size = kPages);
  void Reset();
  // Makes slot s the most recently used.
  void Touch(int s);
  int LeastRecentlyUsed() const { return recency.front(); }
  int MostRecentlyUsed() const { return recency.back(); }
  // The slot holding page pageNo of owner, or -1.
  int Find(const IndexFile* owner, int pageNo) const;
};

class Storage {
 public:
  explicit Storage(platform::FileSystem& fs, int poolPages = PagePool::kPages);
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  platform::FileSystem& files() { return fs_; }

  // The result of the last open, create or index operation.
  bool StorageOk() const { return storageOk_; }
  void SetStorageOk(bool ok) { storageOk_ = ok; }
  // The DOS result of the last file operation.
  int LastIoResult() const { return lastIoResult_; }
  void SetLastIoResult(int code) { lastIoResult_ = code; }

  bool WriteVerification() const { return writeVerification_; }
  void SetWriteVerification(bool on) { writeVerification_ = on; }
  bool ReadOnly() const { return readOnly_; }
  // Switching read-only mode on first writes everything held in memory (changed index pages,
  // file headers) to the disk, so that the changes made before the lock are kept.
  void SetReadOnly(bool on);
  // While set, I/O errors are not reported again (the program is already ending).
  bool OrderlyAbort() const { return orderlyAbort_; }
  void SetOrderlyAbort(bool on) { orderlyAbort_ = on; }

  PagePool& pool() { return pool_; }
  // Empties every slot (all indexes must be closed).
  void ResetPool() { pool_.Reset(); }

  // Open files, so that locking can flush them. Called by DataFile itself.
  void Register(DataFile* f);
  void Unregister(DataFile* f);
  // Writes every changed index page of the pool to its file.
  void WriteBackPool();

  // The end of a unit of work (a form that changed records): every changed index page and
  // file header is written, so that the files on the disk are complete even if the process is
  // killed next; with write verification everything also reaches the disk. The pool keeps
  // its pages for reading. Then the undo journal is emptied.
  // In kCommitted, kClosed and kReadOnly it writes nothing.
  void Commit();
  enum class State { kClosed, kCommitted, kWriting, kJournaled, kReadOnly, kAborting };
  State CurrentState() const;
  // True while a unit of work is in progress (kWriting or kJournaled).
  bool UnitInProgress() const;
  // Asserts (in debug builds) invariant 1: nothing of a command is left uncommitted.
  void CheckBetweenCommands() const;
  // The undo journal that guards the database files (nullptr: none).
  Journal* journal() { return journal_; }
  void SetJournal(Journal* j) { journal_ = j; }
  int64_t Commits() const { return commits_; }

 private:
  platform::FileSystem& fs_;
  bool storageOk_ = false;
  int lastIoResult_ = 0;
  bool writeVerification_ = false;
  bool readOnly_ = false;
  bool orderlyAbort_ = false;
  PagePool pool_;
  std::vector<DataFile*> open_;
  // kJournaled or kWriting when changes wait for a commit, whatever the switches; else
  // kCommitted.
  State Pending() const;

  Journal* journal_ = nullptr;
  int64_t commits_ = 0;
};

}  // namespace kscrib
