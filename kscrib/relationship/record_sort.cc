#include "kscrib/relationship/record_sort.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "kscrib/storage/fatal.h"
#include "kscrib/text/little_endian.h"
#include "platform/dos_error.h"

namespace kscrib {
namespace {

// Word n (from 1) of a record.
inline int Word(const uint8_t* r, int n) { return GetInt(r, 2 * (n - 1)); }

// Negative, zero or positive as a is below, equal to or above b in the given words.
template <size_t N>
inline int WordsCompare(const uint8_t* a, const uint8_t* b, const int (&order)[N]) {
  for (int w : order) {
    const int x = Word(a, w), y = Word(b, w);
    // Two 16-bit values differ by at most 65535, so the subtraction cannot overflow an int.
    if (x != y) return x - y;
  }
  return 0;
}

// Each table lists word numbers as Word takes them, the deciding word first.
constexpr int kLineageOrder[] = {1, 2, 3, 4};
constexpr int kPathsOrder[] = {2, 4, 3, 1};
constexpr int kRegroupOrder[] = {1, 2, 4, 3};
// Word 2 is left out, so records that differ only there tie, and the quicksort gives tied records
// no fixed order.
constexpr int kRankingOrder[] = {1, 3, 4};
constexpr int kLocationsOrder[] = {1, 2};

// Bytes kept free besides the two record buffers.
constexpr int64_t kHeapReserve = 2000;
constexpr int64_t kBytesPerBuffer = 65534;

}  // namespace

template <SortJob job>
struct LessBy {
  bool operator()(const uint8_t* a, const uint8_t* b) const;
};

template <SortJob job>
inline bool LessBy<job>::operator()(const uint8_t* a, const uint8_t* b) const {
  if constexpr (job == SortJob::kLineage) {
    const int c = WordsCompare(a, b, kLineageOrder);
    return c != 0 ? c < 0 : GetThree(a, 8) < GetThree(b, 8);
  } else if constexpr (job == SortJob::kPaths) {
    return WordsCompare(a, b, kPathsOrder) < 0;
  } else if constexpr (job == SortJob::kRegroup) {
    return WordsCompare(a, b, kRegroupOrder) < 0;
  } else if constexpr (job == SortJob::kRanking) {
    return WordsCompare(a, b, kRankingOrder) < 0;
  } else {
    return WordsCompare(a, b, kLocationsOrder) < 0;
  }
}

bool SortLess(SortJob job, const uint8_t* a, const uint8_t* b) {
  switch (job) {
    case SortJob::kLineage:
      return LessBy<SortJob::kLineage>{}(a, b);
    case SortJob::kPaths:
      return LessBy<SortJob::kPaths>{}(a, b);
    case SortJob::kRegroup:
      return LessBy<SortJob::kRegroup>{}(a, b);
    case SortJob::kRanking:
      return LessBy<SortJob::kRanking>{}(a, b);
    case SortJob::kLocations:
      return LessBy<SortJob::kLocations>{}(a, b);
  }
  // Reached only by a value outside the enum; every pair then counts as tied.
  return false;
}

RecordSort::RecordSort(platform::FileSystem& files, std::string workFile)
    : files_(files), workFile_(std::move(workFile)) {}

RecordSort::~RecordSort() { Finish(); }

int RecordSort::Sort(SortJob job, int recordSize, const std::function<void()>& input,
                     const std::function<void()>& output) {
  // Storage and the work file go on every way out, an exception from a step included.
  struct Guard {
    RecordSort& sort;
    ~Guard() { sort.Finish(); }
  } guard{*this};
  // Must come before Plan, because it empties the buffers and tables that Plan sets up.
  Finish();
  job_ = job;
  code_ = sort_code::kOk;
  count_ = inPage_ = inSlot_ = next_ = 0;
  stats_ = Stats{};
  Plan(recordSize);
  // A failed plan skips the input; the output step still runs and sees the end at once.
  if (code_ == sort_code::kOk && input) input();
  stats_.records = count_;
  // Release may have set a result code during the input; the sort is then skipped and the output
  // step gets no records.
  if (code_ == sort_code::kOk) QuickSort();
  if (output) output();
  return code_;
}

void RecordSort::Plan(int recordSize) {
  size_ = recordSize;
  if (recordSize < 2) {
    code_ = sort_code::kRecordTooSmall;
    return;
  }
  // Example: a heap of 6000 and 8-byte records give m = 3984, so 3 buffers; 31 blocks div 3 is 10
  // blocks, a page of 1280 bytes and 160 records per page.
  const int64_t m = freeHeap_ - 2 * static_cast<int64_t>(recordSize) - kHeapReserve;
  perPage_ = 0;
  if (m > 0) {
    pages_ = std::max<int64_t>(m / kBytesPerBuffer + 1, 3);
    int64_t blocks = (m / kSortBlockSize) / pages_;
    if (blocks > 20) blocks -= blocks % 4;
    pageSize_ = static_cast<int>(kSortBlockSize * blocks);
    perPage_ = pageSize_ / recordSize;
  }
  // Catches both a heap that leaves nothing after the reserve and a page smaller than one record.
  // It also guards the division below.
  if (perPage_ == 0) {
    code_ = sort_code::kNotEnoughMemory;
    return;
  }
  // Lets PageOf multiply instead of divide. With 160 records per page the value is 26843546:
  // record 159 gives page 0 and record 160 gives page 1.
  divider_ = (uint64_t{1} << 32) / perPage_ + 1;
  pivot_.assign(recordSize, 0);
  swap_.assign(recordSize, 0);
  buffers_.assign(pages_, {});  // each buffer is allocated when its first record comes
  pageOf_.resize(pages_);
  for (int i = 0; i < pages_; ++i) pageOf_[i] = i;
  dirty_.assign(pages_, false);
  stats_.pageBuffers = pages_;
  stats_.recordsPerPage = perPage_;
}

void RecordSort::Release(const uint8_t* record) {
  // Once a code is set, further records are dropped, so the input step may run on without
  // checking.
  if (code_ != sort_code::kOk) return;
  if (count_ == kMaxSortRecords) {
    code_ = sort_code::kTooManyRecords;
    return;
  }
  const int last = pages_ - 1;
  // Tested when a record arrives, not when a page fills, so input that exactly fills the buffers
  // stays in memory. With 3 buffers of 160, the record numbered 480 writes page 2 out, and the
  // last buffer becomes page 3.
  if (inSlot_ == 0 && inPage_ >= pages_) {
    if (handle_ == platform::kNoHandle) CreateWorkFile();
    WritePage(last);
    pageOf_[last] = inPage_;
  }
  std::vector<uint8_t>& buffer = buffers_[std::min(inPage_, last)];
  if (buffer.empty()) buffer.resize(pageSize_);
  uint8_t* page = buffer.data();
  std::memcpy(page + static_cast<size_t>(inSlot_) * size_, record, size_);
  ++count_;
  if (++inSlot_ == perPage_) {
    inSlot_ = 0;
    ++inPage_;
  }
}

bool RecordSort::EndOfOutput() const { return code_ != sort_code::kOk || next_ >= count_; }

bool RecordSort::Return(uint8_t* record) {
  if (EndOfOutput()) return false;
  // Naming the previous record keeps its page from being the one replaced. The pointer holds only
  // until a later fetch reuses the buffer, hence the copy.
  const uint8_t* r = Record(next_, next_ > 0 ? next_ - 1 : next_, next_);
  std::memcpy(record, r, size_);
  ++next_;
  return true;
}

uint8_t* RecordSort::Fetch(int a, int b, int c) {
  if (handle_ == platform::kNoHandle) return buffers_[a].data();
  for (int i = 0; i < pages_; ++i) {
    if (pageOf_[i] == a) return buffers_[i].data();
  }
  // Takes the first buffer whose page is not to be kept. With pages 0, 1 and 3 loaded and 0 and 3
  // kept, page 2 replaces page 1.
  int victim = 0;
  while (pageOf_[victim] == b || pageOf_[victim] == c) ++victim;  // P >= 3: one is free
  // A clean page already has the same bytes in the work file and can be overwritten.
  if (dirty_[victim]) WritePage(victim);
  ReadPage(victim, a);
  return buffers_[victim].data();
}

inline int RecordSort::PageOf(int k) const {
  // k * ceil(2^32 / R) / 2^32 is k div R exactly for k and R below 2^16.
  return static_cast<int>((static_cast<uint64_t>(k) * divider_) >> 32);
}

// The pointer is good only while its page stays loaded, so callers holding pointers must name
// those records as keep1 or keep2. With 160 records of 8 bytes per page, record 170 is page 1,
// byte 80.
inline uint8_t* RecordSort::Record(int k, int keep1, int keep2) {
  const int page = PageOf(k);
  const size_t at = static_cast<size_t>(k - page * perPage_) * size_;
  if (handle_ == platform::kNoHandle) return buffers_[page].data() + at;
  return Fetch(page, PageOf(keep1), PageOf(keep2)) + at;
}

void RecordSort::MarkDirty(int k) {
  if (handle_ == platform::kNoHandle) return;
  const int page = PageOf(k);
  for (int i = 0; i < pages_; ++i) {
    if (pageOf_[i] == page) dirty_[i] = true;
  }
}

void RecordSort::QuickSort() {
  if (count_ < 2) return;
  // After the input the file holds no current copy of any page still in a buffer, at best zeros.
  // Unless all are marked, a replaced page would lose its records.
  std::fill(dirty_.begin(), dirty_.end(), true);
  switch (job_) {
    case SortJob::kLineage:
      return QuickSortBy(LessBy<SortJob::kLineage>{});
    case SortJob::kPaths:
      return QuickSortBy(LessBy<SortJob::kPaths>{});
    case SortJob::kRegroup:
      return QuickSortBy(LessBy<SortJob::kRegroup>{});
    case SortJob::kRanking:
      return QuickSortBy(LessBy<SortJob::kRanking>{});
    case SortJob::kLocations:
      return QuickSortBy(LessBy<SortJob::kLocations>{});
  }
}

template <typename Less>
void RecordSort::QuickSortBy(Less less) {
  // Pushing the larger part and going on with the smaller keeps the stack within
  // log2(count) ranges.
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(0, count_ - 1);
  while (!stack.empty()) {
    auto [lo, hi] = stack.back();
    stack.pop_back();
    while (lo < hi) {
      // The pivot is copied because swaps can move the middle record and fetches can replace its
      // page.
      std::memcpy(pivot_.data(), Record((lo + hi) / 2, lo, hi), size_);
      int i = lo, j = hi;
      do {
        while (less(Record(i, j, j), pivot_.data())) ++i;
        while (less(pivot_.data(), Record(j, i, i))) --j;
        if (i <= j) {
          // Skipping i == j avoids a memcpy onto itself, which is not allowed to overlap.
          if (i != j) {
            // Each call keeps the other record's page, so fetching rj cannot invalidate ri.
            uint8_t* ri = Record(i, j, j);
            uint8_t* rj = Record(j, i, i);
            std::memcpy(swap_.data(), ri, size_);
            std::memcpy(ri, rj, size_);
            std::memcpy(rj, swap_.data(), size_);
            MarkDirty(i);
            MarkDirty(j);
          }
          ++i;
          --j;
        }
      } while (i <= j);
      // The parts left are lo..j and i..hi. With lo 0, j 3, i 4 and hi 9, the range 4..9 is pushed
      // and 0..3 goes on.
      if (j - lo < hi - i) {
        stack.emplace_back(i, hi);
        hi = j;
      } else {
        stack.emplace_back(lo, j);
        lo = i;
      }
    }
  }
}

void RecordSort::CreateWorkFile() {
  platform::FileHandle h = platform::kNoHandle;
  const int code = files_.Create(workFile_, &h);
  if (code != platform::dos::kOk) throw FatalIoError(code, workFile_, 0);
  // Set only after a successful create, so after a failed one Finish has nothing to close or
  // erase.
  handle_ = h;
  stats_.usedWorkFile = true;
  // Reserve the places of the pages still held in the other buffers.
  const std::vector<uint8_t> zeros(pageSize_, 0);
  // With 3 buffers of 1280 bytes this writes 2560 bytes, just up to where page 2 goes next.
  for (int p = 0; p < pages_ - 1; ++p) {
    const int w = files_.Write(handle_, zeros.data(), zeros.size());
    if (w != platform::dos::kOk) WorkFileFault(w, static_cast<int64_t>(p) * pageSize_);
  }
}

void RecordSort::WritePage(int buffer) {
  const int64_t offset = static_cast<int64_t>(pageOf_[buffer]) * pageSize_;
  int64_t pos = 0;
  int code = files_.Seek(handle_, offset, platform::SeekFrom::kStart, &pos);
  if (code == platform::dos::kOk) code = files_.Write(handle_, buffers_[buffer].data(), pageSize_);
  if (code != platform::dos::kOk) WorkFileFault(code, offset);
  dirty_[buffer] = false;
  ++stats_.pageWrites;
}

void RecordSort::ReadPage(int buffer, int page) {
  const int64_t offset = static_cast<int64_t>(page) * pageSize_;
  int64_t pos = 0;
  size_t got = 0;
  int code = files_.Seek(handle_, offset, platform::SeekFrom::kStart, &pos);
  if (code == platform::dos::kOk) code = files_.Read(handle_, buffers_[buffer].data(), pageSize_, &got);
  // Every page read was written before: a short read means the file was cut behind our back.
  if (code == platform::dos::kOk && got != static_cast<size_t>(pageSize_)) {
    code = platform::dos::kDiskReadError;
  }
  if (code != platform::dos::kOk) WorkFileFault(code, offset);
  // The table changes only after a full read, since a fault throws before this line.
  pageOf_[buffer] = page;
  dirty_[buffer] = false;
  ++stats_.pageReads;
}

void RecordSort::WorkFileFault(int code, int64_t offset) {
  // The error carries a block number, not a byte offset: offset 2560 is block 20.
  throw FatalIoError(code, workFile_, static_cast<int>(offset / kSortBlockSize));
}

// May run repeatedly, at the start and end of Sort and in the destructor; the handle test keeps
// the file from being closed twice.
void RecordSort::Finish() {
  if (handle_ != platform::kNoHandle) {
    files_.Close(handle_);
    handle_ = platform::kNoHandle;
    // A work file left behind is harmless: the next sort creates it afresh.
    static_cast<void>(files_.Erase(workFile_));
  }
  next_ = count_;  // nothing more is returned once the storage is gone
  buffers_.clear();
  buffers_.shrink_to_fit();
  pageOf_.clear();
  dirty_.clear();
  pivot_.clear();
  swap_.clear();
}

void EraseSortWorkFile(platform::FileSystem& files, const std::string& workFile) {
  if (files.FileExists(workFile)) static_cast<void>(files.Erase(workFile));
}

}  // namespace kscrib
