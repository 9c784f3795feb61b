/*
 * Keeps fixed-length records in one file, with record 0 as a header that holds the head and count
 * of the free list and the number of records. Deleted records are chained through their first two
 * bytes; New takes from that chain before it extends the file, and Delete puts records back at its
 * head. Changes to the header stay in memory until CommitHeader or Flush writes them. Overwrites
 * of existing records call BeforeWrite first, so the journal can restore the last commit, and
 * results of I/O go through Check, which decides between throwing and carrying on.
 */
#include "kscrib/storage/data_file.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>

#include "kscrib/storage/fatal.h"
#include "kscrib/storage/journal.h"
#include "kscrib/text/little_endian.h"
#include "platform/dos_error.h"

namespace kscrib {

namespace {
constexpr int kCommitFailed = 240;  // what the I/O error screen shows when a flush fails
}

DataFile::DataFile(Storage& storage) : storage_(storage) {}

DataFile::~DataFile() { CloseHandle(); }

// Used by the destructor and before another file is attached: it writes no header and ignores the
// result of closing, so it does not throw through Check.
void DataFile::CloseHandle() {
  if (handle_ != platform::kNoHandle) {
    storage_.files().Close(handle_);
    handle_ = platform::kNoHandle;
    storage_.Unregister(this);
  }
}

// During an orderly abort a failure is only recorded and false returned, so that clean-up can go
// on to the next file. At other times it throws, and callers that ignore the result rely on that.
bool DataFile::Check(int code, int record) {
  storage_.SetLastIoResult(code);
  if (code == 0) return true;
  if (!storage_.OrderlyAbort()) throw FatalIoError{code, name_, record};
  return false;
}

// The mark is set before throwing because the file is still open: it keeps a later commit, flush
// or close from writing a header over the damaged file.
void DataFile::Damage() {
  damaged_ = true;
  throw RunTimeError(kDamagedFile, name_);
}

void DataFile::Seek(int n) {
  int64_t pos = 0;
  Check(storage_.files().Seek(handle_, int64_t{n} * recLen_, platform::SeekFrom::kStart, &pos), n);
}

// Whatever could not be read is filled with zeros, so dst is defined even at the end of the file.
// The result is false for a short read, which some callers take as damage and others accept.
bool DataFile::ReadAt(int n, uint8_t* dst, size_t len) {
  Seek(n);
  size_t got = 0;
  int rc = storage_.files().Read(handle_, dst, len, &got);
  if (!Check(rc, n)) got = 0;
  if (got < len) std::memset(dst + got, 0, len - got);
  return got == len;
}

// Writes the whole of record 0, with zeros after the four words, and then notes what is on disk so
// that CommitHeader can tell whether another write is needed.
void DataFile::WriteHeader() {
  std::vector<uint8_t> buf(static_cast<size_t>(recLen_), 0);
  PutWord(&buf[0], firstFree_);
  PutWord(&buf[2], numberFree_);
  PutWord(&buf[4], int1_);
  PutWord(&buf[6], int2_);
  BeforeWrite(0);
  Seek(0);
  Check(storage_.files().Write(handle_, buf.data(), buf.size()), 0);
  diskHeader_[0] = firstFree_;
  diskHeader_[1] = numberFree_;
  diskHeader_[2] = int1_;
  diskHeader_[3] = int2_;
}

// Saves the old content of record n in the journal, once between two commits. It must run before
// the write, and before the caller's Seek, because reading the old bytes moves the file position.
void DataFile::BeforeWrite(int n) {
  assert(!storage_.ReadOnly());
  Journal* journal = storage_.journal();
  if (!journaled_ || journal == nullptr || !journal->IsOpen()) return;
  // A failure of the journal is reported under the journal's own path, not under the name of this
  // file.
  auto failed = [&](int rc) {
    if (rc != 0 && !storage_.OrderlyAbort()) throw FatalIoError{rc, journal->Path(), 0};
  };
  // The first write of a new epoch notes how long the file was at the commit. With 112-byte
  // records and 336 bytes, saved_ gets 3 entries, and record 3 or later needs no copy.
  if (journalEpoch_ != journal->Epoch()) {
    journalEpoch_ = journal->Epoch();
    Check(storage_.files().Size(handle_, &committedLength_), n);
    saved_.assign(static_cast<size_t>(committedLength_ / recLen_), false);
    failed(journal->SaveLength(name_, committedLength_));
  }
  // A record past the committed end goes when the length is put back.
  if (n < 0 || static_cast<size_t>(n) >= saved_.size() || saved_[static_cast<size_t>(n)]) return;
  std::vector<uint8_t> old(static_cast<size_t>(recLen_));
  ReadAt(n, old.data(), old.size());
  failed(journal->SaveRecord(name_, int64_t{n} * recLen_, old.data(), old.size()));
  // Set only after the journal has taken the record, so a failed save is not mistaken for a
  // finished one.
  saved_[static_cast<size_t>(n)] = true;
}

// Writes the header only if one of its words differs from the disk, so a commit without changes
// costs no write. The record count is brought up to date first, because New changes only numRec_.
void DataFile::CommitHeader(bool sync) {
  if (!IsOpen() || damaged_ || storage_.ReadOnly()) return;
  int2_ = static_cast<int16_t>(numRec_);
  if (diskHeader_[0] != firstFree_ || diskHeader_[1] != numberFree_ || diskHeader_[2] != int1_ ||
      diskHeader_[3] != int2_) {
    WriteHeader();
  }
  if (sync && storage_.files().Commit(handle_) != 0) Check(kCommitFailed, 0);
}

// Makes the same comparison as CommitHeader without changing anything; numRec_ stands in for
// int2_, which is not updated until the commit.
bool DataFile::HeaderChanged() const {
  if (!IsOpen() || damaged_ || storage_.ReadOnly()) return false;
  return diskHeader_[0] != firstFree_ || diskHeader_[1] != numberFree_ || diskHeader_[2] != int1_ ||
         diskHeader_[3] != static_cast<int16_t>(numRec_);
}

// Follows the links from the head and tells where and why it stopped. With head 3, link 1 in
// record 3 and link -1 in record 1, it returns records 3 and 1 and kEnd. On a fault, at is the
// record number that failed, from the last good record before it, and records holds what was
// reached.
DataFile::FreeWalk DataFile::WalkFreeList() {
  FreeWalk walk;
  std::vector<bool> seen(static_cast<size_t>(numRec_), false);
  uint8_t link[2];
  // Bounded by the file's length: a list longer than that must loop.
  for (int n = firstFree_; n != -1;) {
    walk.at = n;
    if (!ValidRecordNumber(n)) {
      walk.stop = FreeStop::kOutside;
      return walk;
    }
    if (seen[static_cast<size_t>(n)]) {
      walk.stop = FreeStop::kLoop;
      return walk;
    }
    seen[static_cast<size_t>(n)] = true;
    if (!ReadAt(n, link, 2)) {
      walk.stop = FreeStop::kBeyondEnd;
      return walk;
    }
    walk.records.push_back(n);
    walk.from = n;
    n = GetInt(link);
  }
  walk.stop = FreeStop::kEnd;
  return walk;
}

// Marks are kept only for a list that reached its end; a partial walk would make some free records
// look as if they were in use.
void DataFile::KnowFreeList(const FreeWalk& walk) {
  freeMarksKnown_ = walk.stop == FreeStop::kEnd;
  freeMarks_.assign(static_cast<size_t>(numRec_), false);
  if (!freeMarksKnown_) return;
  for (int n : walk.records) freeMarks_[static_cast<size_t>(n)] = true;
}

void DataFile::MarkFree(int n, bool free) {
  if (!freeMarksKnown_) return;
  // New may have extended the file since the marks were made.
  if (static_cast<size_t>(n) >= freeMarks_.size()) freeMarks_.resize(static_cast<size_t>(n) + 1, false);
  freeMarks_[static_cast<size_t>(n)] = free;
}

// Shared start of Create, Open and OpenForRepair. The expected refusal, such as a missing file
// when opening, only clears StorageOk so that the caller can ask the user; other errors go through
// Check and normally throw.
bool DataFile::Attach(const std::string& name, int recLen, int expectedRefusal,
                      const std::function<int(platform::FileHandle*)>& open) {
  freeMarksKnown_ = false;
  CloseHandle();
  name_ = name;
  // Shorter records are raised to the header's size, since the header has to fit in record 0.
  recLen_ = std::max(recLen, kHeaderSize);
  damaged_ = false;
  platform::FileHandle h = platform::kNoHandle;
  int rc = open(&h);
  if (rc == expectedRefusal) {
    storage_.SetLastIoResult(rc);
    storage_.SetStorageOk(false);
    return false;
  }
  if (!Check(rc, 0)) {
    storage_.SetStorageOk(false);
    return false;
  }
  handle_ = h;
  storage_.Register(this);
  return true;
}

void DataFile::Create(const std::string& name, int recLen) {
  if (storage_.ReadOnly()) return;
  if (!Attach(name, recLen, platform::dos::kAccessDenied,
              [&](platform::FileHandle* h) { return storage_.files().Create(name, h); })) {
    return;
  }
  // The header counts as a record, so the first one New gives out is number 1.
  numRec_ = 1;
  journalEpoch_ = 0;
  firstFree_ = -1;
  numberFree_ = 0;
  int1_ = 0;
  int2_ = 0;
  WriteHeader();
  storage_.SetStorageOk(true);
}

void DataFile::Open(const std::string& name, int recLen, platform::Access access) {
  if (!Attach(name, recLen, platform::dos::kFileNotFound, [&](platform::FileHandle* h) {
        return storage_.files().Open(name, access, h);
      })) {
    return;
  }
  int64_t size = 0;
  Check(storage_.files().Size(handle_, &size), 0);
  // A file shorter than its header, not a whole number of records, or longer than record
  // numbers reach has been damaged.
  if (size < recLen_ || size % recLen_ != 0 || size / recLen_ > kMaxRecords) Damage();
  // The count comes from the length of the file and not from the header, whose own count may be
  // out of date.
  numRec_ = static_cast<int>(size / recLen_);
  std::vector<uint8_t> buf(static_cast<size_t>(recLen_));
  if (!ReadAt(0, buf.data(), buf.size())) Damage();
  firstFree_ = GetInt(&buf[0]);
  numberFree_ = GetInt(&buf[2]);
  int1_ = GetInt(&buf[4]);
  int2_ = GetInt(&buf[6]);
  diskHeader_[0] = firstFree_;
  diskHeader_[1] = numberFree_;
  diskHeader_[2] = int1_;
  diskHeader_[3] = int2_;
  journalEpoch_ = 0;
  // A head of 0 is the stale header that New repairs; any other head must lead through
  // records of the file to the end of the list without meeting a record twice.
  if (firstFree_ != 0) {
    // Record 0 is never free, so a file of 10 records can have at most 9 free ones.
    if (numberFree_ < 0 || numberFree_ > numRec_ - 1) Damage();
    const FreeWalk walk = WalkFreeList();
    if (walk.stop != FreeStop::kEnd) Damage();
    KnowFreeList(walk);
  }
  storage_.SetStorageOk(true);
}

// Accepts a file that Open would call damaged: the length is rounded up to whole records and the
// free list is not checked. With 112-byte records, 300 bytes count as 3 records, and 36 zero bytes
// are added and returned.
int64_t DataFile::OpenForRepair(const std::string& name, int recLen) {
  if (storage_.ReadOnly()) {
    storage_.SetStorageOk(false);
    return 0;
  }
  if (!Attach(name, recLen, platform::dos::kFileNotFound, [&](platform::FileHandle* h) {
        return storage_.files().Open(name, platform::Access::kReadWrite, h);
      })) {
    return 0;
  }
  int64_t size = 0;
  Check(storage_.files().Size(handle_, &size), 0);
  // An empty file counts as one record, so that it still gets a header.
  const int64_t whole = std::max<int64_t>((size + recLen_ - 1) / recLen_, 1);
  numRec_ = static_cast<int>(std::min<int64_t>(whole, kMaxRecords));
  std::vector<uint8_t> buf(static_cast<size_t>(recLen_));
  ReadAt(0, buf.data(), buf.size());  // zeros past the end
  firstFree_ = GetInt(&buf[0]);
  numberFree_ = GetInt(&buf[2]);
  int1_ = GetInt(&buf[4]);
  int2_ = GetInt(&buf[6]);
  for (int i = 0; i < 4; ++i) diskHeader_[i] = GetInt(&buf[static_cast<size_t>(2 * i)]);
  journalEpoch_ = 0;
  int64_t added = 0;
  // A file longer than record numbers can reach is not touched here; the part past the limit is
  // just not counted.
  if (size != int64_t{numRec_} * recLen_ && size < int64_t{kMaxRecords} * recLen_) {
    // The last record, cut short, is written out whole: what it held stays, zeros follow.
    const int last = numRec_ - 1;
    ReadAt(last, buf.data(), buf.size());
    Seek(last);
    Check(storage_.files().Write(handle_, buf.data(), buf.size()), last);
    added = int64_t{numRec_} * recLen_ - size;
  }
  storage_.SetStorageOk(true);
  return added;
}

// Links the given records in the order of the vector: 4, 2, 7 gives head 4, links 2, 7 and -1, and
// a count of 3. Only the first two bytes of each record are overwritten.
void DataFile::RebuildFreeList(const std::vector<int>& freeRecords) {
  if (!IsOpen() || storage_.ReadOnly()) return;
  // The numbers are checked before anything is written, so a bad one leaves the old list whole.
  for (int n : freeRecords) {
    if (!ValidRecordNumber(n)) throw RunTimeError(kDamagedFile, name_);
  }
  uint8_t link[2];
  for (size_t i = 0; i < freeRecords.size(); ++i) {
    PutWord(link, static_cast<int16_t>(i + 1 < freeRecords.size() ? freeRecords[i + 1] : -1));
    BeforeWrite(freeRecords[i]);
    Seek(freeRecords[i]);
    Check(storage_.files().Write(handle_, link, 2), freeRecords[i]);
  }
  firstFree_ = static_cast<int16_t>(freeRecords.empty() ? -1 : freeRecords.front());
  numberFree_ = static_cast<int16_t>(freeRecords.size());
  freeMarksKnown_ = false;
  // Must come before Flush, which does nothing while the file is marked as damaged.
  damaged_ = false;
  Flush();
}

void DataFile::Close() {
  if (!IsOpen()) return;
  if (!damaged_ && !storage_.ReadOnly()) CommitHeader(false);
  platform::FileHandle h = handle_;
  // The handle is given up before the result is checked, so if Check throws, the destructor will
  // not close it a second time.
  handle_ = platform::kNoHandle;
  storage_.Unregister(this);
  Check(storage_.files().Close(h), 0);
}

// Unlike CommitHeader, writes the header even when it has not changed, and then has the file
// committed.
void DataFile::Flush() {
  if (!IsOpen() || damaged_ || storage_.ReadOnly()) return;
  int2_ = static_cast<int16_t>(numRec_);
  WriteHeader();
  if (storage_.files().Commit(handle_) != 0) Check(kCommitFailed, 0);
}

void DataFile::Get(int n, uint8_t* dst) {
  if (n < 0 || n >= numRec_) {
    // In read-only mode New hands out the end of the file without growing it; that record
    // reads as empty.
    if (storage_.ReadOnly() && n == numRec_ && IsOpen()) {
      std::memset(dst, 0, static_cast<size_t>(recLen_));
      return;
    }
    throw RunTimeError(kDamagedFile, name_);
  }
  // A record given out by New but not yet written reads as zeros.
  ReadAt(n, dst, static_cast<size_t>(recLen_));
}

// Record n must already have been given out by New or be in the file; Put does not extend the
// count. In read-only mode it returns before the range check.
void DataFile::Put(int n, const uint8_t* src) {
  if (storage_.ReadOnly()) return;
  if (n < 0 || n >= numRec_) throw RunTimeError(kDamagedFile, name_);
  BeforeWrite(n);
  Seek(n);
  Check(storage_.files().Write(handle_, src, static_cast<size_t>(recLen_)), n);
  if (storage_.WriteVerification()) Flush();
}

int DataFile::New() {
  // The stale list is given up, not followed. The count is only ever raised to the file's length,
  // because records already given out may not have been written yet.
  if (firstFree_ == 0) {
    firstFree_ = -1;
    numberFree_ = 0;
    freeMarksKnown_ = false;
    int64_t size = 0;
    Check(storage_.files().Size(handle_, &size), 0);
    numRec_ = std::max(numRec_, static_cast<int>(std::min<int64_t>(size / recLen_, kMaxRecords)));
  }
  if (firstFree_ == -1) {
    // Only the count grows here; the file gets longer when the record is written. In read-only
    // mode the count stays too, so repeated calls return the same number.
    int n = numRec_;
    if (!storage_.ReadOnly()) {
      // Record numbers are 16-bit: a full file cannot take another record.
      if (numRec_ >= kMaxRecords) throw RunTimeError{platform::dos::kDiskWriteError};
      ++numRec_;
    }
    return n;
  }
  int n = firstFree_;
  if (!ValidRecordNumber(n)) Damage();
  uint8_t link[2];
  if (!ReadAt(n, link, 2)) Damage();
  int next = GetInt(link);
  if (!storage_.ReadOnly()) {
    // A record linked to itself would be handed out again and again, and a link outside the file
    // would become the next head.
    if (next == n || (next != -1 && !ValidRecordNumber(next))) Damage();
    firstFree_ = static_cast<int16_t>(next);
    if (numberFree_ > 0) --numberFree_;
    MarkFree(n, false);
    // With write verification the header leaves the free list before the record is filled,
    // so that a failure in between cannot leave the list pointing into data.
    if (storage_.WriteVerification()) Flush();
  }
  return n;
}

// In read-only mode the number is returned although nothing is stored.
int DataFile::Add(const uint8_t* src) {
  int n = New();
  Put(n, src);
  return n;
}

// Puts n at the head of the free list and clears its content. With head 5 and count 2, deleting
// record 3 writes link 5 into it and leaves head 3 and count 3.
void DataFile::Delete(int n) {
  if (!ValidRecordNumber(n)) throw RunTimeError(kDamagedFile, name_);
  if (storage_.ReadOnly()) return;
  // A record already free is left alone: linking it in again would make the list loop.
  if (n == firstFree_) return;
  if (firstFree_ > 0) {
    // The marks are built at the first Delete that needs them and then kept up to date, so later
    // calls need not walk the list again.
    if (!freeMarksKnown_) {
      const FreeWalk walk = WalkFreeList();
      KnowFreeList(walk);
      // A list that does not reach its end is walked again at each Delete, as far as it goes.
      if (!freeMarksKnown_ &&
          std::find(walk.records.begin(), walk.records.end(), n) != walk.records.end()) {
        return;
      }
    }
    if (freeMarksKnown_ && static_cast<size_t>(n) < freeMarks_.size() &&
        freeMarks_[static_cast<size_t>(n)]) {
      return;
    }
  }
  std::vector<uint8_t> buf(static_cast<size_t>(recLen_), 0);
  PutWord(&buf[0], firstFree_);
  BeforeWrite(n);
  Seek(n);
  // The record is written before the head changes in memory, so if the write throws, the list is
  // as it was.
  Check(storage_.files().Write(handle_, buf.data(), buf.size()), n);
  if (firstFree_ == -1) {
    // The list was empty: n is all of it now.
    freeMarks_.assign(static_cast<size_t>(numRec_), false);
    freeMarksKnown_ = true;
  } else if (firstFree_ == 0) {
    freeMarksKnown_ = false;  // linked to the stale head: walked again when next needed
  }
  MarkFree(n, true);
  firstFree_ = static_cast<int16_t>(n);
  ++numberFree_;
  if (storage_.WriteVerification()) Flush();
}

std::vector<int> DataFile::FreeList() {
  // Both an empty list (-1) and the stale head (0) give no records.
  if (!IsOpen() || firstFree_ <= 0) return {};
  return WalkFreeList().records;
}

// Gathers the faults it finds instead of stopping at the first. Structural damage is returned and
// not thrown, though a failing read can still throw through Check.
std::vector<Fault> DataFile::Verify() {
  std::vector<Fault> faults;
  if (!IsOpen()) {
    faults.push_back({0, "file is not open"});
    return faults;
  }
  int64_t size = 0;
  Check(storage_.files().Size(handle_, &size), 0);
  if (size < recLen_) faults.push_back({0, "file is shorter than its header"});
  if (size % recLen_ != 0) faults.push_back({0, "length is not a whole number of records"});
  // The opposite case is no fault: a record given out by New but not yet written makes the count
  // larger than the file.
  if (size / recLen_ > numRec_) faults.push_back({0, "file holds more records than counted"});
  if (firstFree_ != -1 && !ValidRecordNumber(firstFree_)) {
    faults.push_back({0, "free-list head " + std::to_string(firstFree_) + " is outside the file"});
    return faults;
  }
  if (numberFree_ < 0 || numberFree_ > numRec_ - 1) {
    faults.push_back({0, "free count " + std::to_string(numberFree_) + " is impossible"});
  }
  FreeWalk walk = WalkFreeList();
  const int count = static_cast<int>(walk.records.size());
  const std::string at = std::to_string(walk.at);
  switch (walk.stop) {
    case FreeStop::kEnd: break;
    case FreeStop::kOutside:
      faults.push_back({walk.from, "free link " + at + " is outside the file"});
      break;
    case FreeStop::kLoop:
      faults.push_back({walk.from, "free list loops back to record " + at});
      break;
    case FreeStop::kBeyondEnd:
      faults.push_back({walk.at, "free record lies beyond the end of the file"});
      break;
  }
  // A walk that stopped early counts only the records it reached, so one broken link often gives
  // two faults: the link itself and this difference.
  if (count != numberFree_) {
    faults.push_back({0, "free list holds " + std::to_string(count) + " records, header says " +
                             std::to_string(numberFree_)});
  }
  return faults;
}

}  // namespace kscrib
