/*
 * Keeps the state that all open files share and ends each unit of work. Changed index pages wait
 * in the pool and changed headers in the registered files until Commit or the switch to read-only
 * writes them out, after which the undo journal is emptied. Pending works out from the journal,
 * the pool and the headers whether anything is waiting, so no separate flag has to be kept in
 * step.
 */
#include "kscrib/storage/storage.h"

#include <algorithm>
#include <cassert>
#include <numeric>

#include "kscrib/storage/data_file.h"
#include "kscrib/storage/fatal.h"
#include "kscrib/storage/index_file.h"
#include "kscrib/storage/journal.h"

namespace kscrib {

// A request for fewer than 4 slots still gets 4, so recency is never empty when its front or back
// is read.
PagePool::PagePool(int size) : slots(static_cast<size_t>(std::max(size, 4))) { Reset(); }

void PagePool::Reset() {
  for (PoolSlot& s : slots) s = PoolSlot{};
  recency.resize(slots.size());
  std::iota(recency.begin(), recency.end(), 0);
}

// With recency 0 1 2 3, Touch(1) gives 0 2 3 1; slot 0 stays first in line for reuse.
void PagePool::Touch(int s) {
  auto it = std::find(recency.begin(), recency.end(), s);
  if (it != recency.end()) recency.erase(it);
  recency.push_back(s);
}

int PagePool::Find(const IndexFile* owner, int pageNo) const {
  for (size_t s = 0; s < slots.size(); ++s) {
    if (slots[s].owner == owner && slots[s].pageNo == pageNo) return static_cast<int>(s);
  }
  return -1;
}

Storage::Storage(platform::FileSystem& fs, int poolPages) : fs_(fs), pool_(poolPages) {}

void Storage::Register(DataFile* f) {
  if (std::find(open_.begin(), open_.end(), f) == open_.end()) open_.push_back(f);
}

void Storage::Unregister(DataFile* f) {
  open_.erase(std::remove(open_.begin(), open_.end(), f), open_.end());
}

void Storage::WriteBackPool() {
  for (size_t s = 0; s < pool_.slots.size(); ++s) {
    PoolSlot& slot = pool_.slots[s];
    if (slot.owner && slot.updated) slot.owner->WriteBack(static_cast<int>(s));
  }
}

// The journal is asked first: once it holds entries the files on the disk may already be partly
// changed, which matters more than changes still in memory.
Storage::State Storage::Pending() const {
  if (journal_ != nullptr && journal_->IsOpen() && !journal_->Empty()) return State::kJournaled;
  for (const PoolSlot& slot : pool_.slots) {
    if (slot.owner != nullptr && slot.updated) return State::kWriting;
  }
  for (const DataFile* f : open_) {
    if (f->HeaderChanged()) return State::kWriting;
  }
  return State::kCommitted;
}

Storage::State Storage::CurrentState() const {
  if (orderlyAbort_) return State::kAborting;
  if (readOnly_) return State::kReadOnly;
  if (const State pending = Pending(); pending != State::kCommitted) return pending;
  if (open_.empty() && (journal_ == nullptr || !journal_->IsOpen())) return State::kClosed;
  return State::kCommitted;
}

bool Storage::UnitInProgress() const {
  const State s = CurrentState();
  return s == State::kWriting || s == State::kJournaled;
}

void Storage::CheckBetweenCommands() const { assert(!UnitInProgress()); }

void Storage::Commit() {
  if (readOnly_) return;
  // Nothing of a unit in progress: nothing to write (a damaged file's header is never
  // written, so it does not count). While aborting, what is pending is written too, as the
  // close that follows empties the journal.
  if (Pending() == State::kCommitted) return;
  WriteBackPool();
  // The loop runs over a copy, so a change to open_ during a header write cannot invalidate its
  // iterators.
  std::vector<DataFile*> files = open_;
  for (DataFile* f : files) f->CommitHeader(writeVerification_);
  if (journal_ != nullptr) {
    journal_->SetSync(writeVerification_);
    // Emptied only after the pages and headers are written, so a run stopped earlier can still be
    // rolled back. A failure here is fatal outside an abort: entries left behind would undo this
    // commit at the next opening.
    if (int rc = journal_->Clear(); rc != 0 && !orderlyAbort_) {
      throw FatalIoError{rc, journal_->Path(), 0};
    }
  }
  ++commits_;
  assert(orderlyAbort_ || Pending() == State::kCommitted);
}

void Storage::SetReadOnly(bool on) {
  if (on && !readOnly_) {
    WriteBackPool();
    std::vector<DataFile*> files = open_;
    for (DataFile* f : files) f->Flush();
    if (journal_ != nullptr) journal_->Clear();
  }
  readOnly_ = on;
  assert(!on || journal_ == nullptr || !journal_->IsOpen() || journal_->Empty() || orderlyAbort_);
}

}  // namespace kscrib
