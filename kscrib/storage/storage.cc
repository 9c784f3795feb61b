/*
 * Holds what the open files share: the pool of index pages, the list of data files and the
 * journal. A commit writes the changed pages, then the file headers, and empties the journal last,
 * so that a run stopped in between can still be rolled back. Switching to read-only mode keeps the
 * same order.
 */
#include "kscrib/storage/storage.h"

#include <algorithm>
#include <numeric>

#include "kscrib/storage/data_file.h"
#include "kscrib/storage/fatal.h"
#include "kscrib/storage/index_file.h"
#include "kscrib/storage/journal.h"

namespace kscrib {

// A size below 4 is raised to 4. After Reset recency counts up from 0, so slot 0 is the first
// candidate for reuse.
PagePool::PagePool(int size) : slots(static_cast<size_t>(std::max(size, 4))) { Reset(); }

void PagePool::Reset() {
  for (PoolSlot& s : slots) s = PoolSlot{};
  recency.resize(slots.size());
  std::iota(recency.begin(), recency.end(), 0);
}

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

void Storage::Commit() {
  if (readOnly_) return;
  WriteBackPool();
  // The loop runs over a copy, so a file that registers or unregisters meanwhile cannot invalidate
  // the iteration.
  std::vector<DataFile*> files = open_;
  for (DataFile* f : files) f->CommitHeader(writeVerification_);
  if (journal_ != nullptr) {
    journal_->SetSync(writeVerification_);
    if (int rc = journal_->Clear(); rc != 0 && !orderlyAbort_) {
      throw FatalIoError{rc, journal_->Path(), 0};
    }
  }
  ++commits_;
}

void Storage::SetReadOnly(bool on) {
  if (on && !readOnly_) {
    WriteBackPool();
    std::vector<DataFile*> files = open_;
    for (DataFile* f : files) f->Flush();
    if (journal_ != nullptr) journal_->Clear();
  }
  readOnly_ = on;
}

}  // namespace kscrib
