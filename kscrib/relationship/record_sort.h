// The record sort: sorts a stream of fixed-size records (2 bytes or more) in page buffers
// sized from the free heap, spilling pages to the work file SOWRK.$$$ when they do not fit.
//
// The caller runs Sort with a job number, which chooses the comparison, and two steps: the
// input step hands records over one at a time with Release, the output step takes them back
// in sorted order with Return until EndOfOutput.
//
// Storage plan, with S the record size and M = free heap - 2 S - 2000:
//   P page buffers    M div 65534 + 1, at least 3
//   blocks per page   (M div 128) div P, cut to a multiple of 4 when above 20
//   page size         128 x blocks per page (so a page maps onto whole 128-byte blocks)
//   R records a page  page size div S; 0 means not enough memory
// Record k (numbered from 0 in release order) lies in logical page k div R at slot k mod R.
// Buffer i holds logical page i until the input passes P pages; from then on the last
// buffer takes each new page and the page it held goes to the work file, where logical page
// p occupies the bytes from p x page size on. While sorting, a page fetch brings a page in
// by writing back (when dirty) the first buffer whose page is not one of the two still in use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace kscrib {

// The jobs and their comparisons (ascending; the first field that differs decides; words
// are 16-bit signed little-endian values counted from the start of the record).
enum class SortJob {
  kLineage = 1,    // 11-byte lineage records: words 1, 2, 3, 4, then the 24-bit bytes 8-10
  kPaths = 2,      // 8-byte path records: words 2, 4, 3, 1
  kRegroup = 3,    // 8-byte path records: words 1, 2, 4, 3
  kRanking = 4,    // 8-byte relationship entries: words 1, 3, 4
  kLocations = 5,  // 4-byte location-list entries (person, event bits): words 1, 2
};

// Result codes of Sort.
namespace sort_code {
inline constexpr int kOk = 0;
inline constexpr int kNotEnoughMemory = 3;
inline constexpr int kRecordTooSmall = 8;
inline constexpr int kTooManyRecords = 9;
}  // namespace sort_code

inline constexpr int kMaxSortRecords = 32767;
inline constexpr int kSortBlockSize = 128;
// The free heap the storage plan starts from, as the status screen reports it.
inline constexpr int64_t kSortHeapBudget = 640 * 1024;
inline constexpr char kSortWorkFileName[] = "SOWRK.$$$";

template <SortJob job>
struct LessBy;

// The "less than" test of a job.
bool SortLess(SortJob job, const uint8_t* a, const uint8_t* b);

class RecordSort {
 public:
  // workFile names the work file; by default SOWRK.$$$ in the current directory, which is
  // the start directory.
  explicit RecordSort(platform::FileSystem& files, std::string workFile = kSortWorkFileName);
  ~RecordSort();
  RecordSort(const RecordSort&) = delete;
  RecordSort& operator=(const RecordSort&) = delete;

  // The free heap the next plans start from (tests force the work file with a small one).
  void SetFreeHeap(int64_t bytes) { freeHeap_ = bytes; }

  // Plans the storage, runs input, sorts, runs output, removes the work file and releases
  // all storage; returns the result code. When the plan fails the input step does not run
  // and the output step sees the end of the records at once.
  // A fault on the work file throws FatalIoError (after the work file is closed and erased).
  int Sort(SortJob job, int recordSize, const std::function<void()>& input,
           const std::function<void()>& output);

  // Input step: stores one record of the sort's record size.
  void Release(const uint8_t* record);
  // Output step: copies the next record in sorted order; false at the end.
  bool Return(uint8_t* record);
  // True when every record was returned or a result code is set.
  bool EndOfOutput() const;

  // What the last (or running) sort did, for tests and benchmarks.
  struct Stats {
    int pageBuffers = 0;
    int recordsPerPage = 0;
    int records = 0;
    bool usedWorkFile = false;
    int pageReads = 0;
    int pageWrites = 0;
  };
  const Stats& stats() const { return stats_; }
  const std::string& workFile() const { return workFile_; }

 private:
  void Plan(int recordSize);
  void QuickSort();
  template <typename Less>
  void QuickSortBy(Less less);
  // The buffer holding logical page a, fetched when absent, keeping pages b and c present.
  uint8_t* Fetch(int a, int b, int c);
  uint8_t* Record(int k, int keep1, int keep2);
  int PageOf(int k) const;
  void MarkDirty(int k);
  void WritePage(int buffer);
  void ReadPage(int buffer, int page);
  void CreateWorkFile();
  void Finish();
  [[noreturn]] void WorkFileFault(int code, int64_t offset);

  platform::FileSystem& files_;
  std::string workFile_;
  int64_t freeHeap_ = kSortHeapBudget;

  SortJob job_ = SortJob::kLineage;
  int size_ = 0;
  int code_ = sort_code::kOk;
  int pages_ = 0;     // P
  int pageSize_ = 0;  // bytes
  int perPage_ = 0;   // R
  uint64_t divider_ = 0;
  std::vector<std::vector<uint8_t>> buffers_;
  std::vector<int> pageOf_;  // the page table: logical page held by each buffer
  std::vector<bool> dirty_;
  std::vector<uint8_t> pivot_, swap_;
  int count_ = 0;
  int inPage_ = 0, inSlot_ = 0;
  int next_ = 0;
  platform::FileHandle handle_ = platform::kNoHandle;
  Stats stats_;
};

// Erases a work file a sort left behind; the abort clean-up calls it.
void EraseSortWorkFile(platform::FileSystem& files,
                       const std::string& workFile = kSortWorkFileName);

}  // namespace kscrib
