#include "kscrib/relationship/record_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kscrib/storage/fatal.h"
#include "kscrib/storage/test_dir.h"
#include "platform/dos_error.h"
#include "platform/headless/headless.h"

namespace kscrib {
namespace {

using Rec = std::vector<uint8_t>;

// Small value ranges so that many records tie on leading fields.
std::vector<Rec> RandomRecords(int count, int size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Rec> out(count, Rec(size));
  for (Rec& r : out) {
    for (int b = 0; b < size; ++b) {
      // Odd bytes, the high halves of the words, are FF about one time in three and otherwise 0;
      // even bytes are 0 to 3. The words thus run from 0 to 3 or from -256 to -253, so the sign
      // matters in the order.
      r[b] = static_cast<uint8_t>(b % 2 ? (rng() % 3 == 0 ? 0xFF : 0) : rng() % 4);
    }
  }
  return out;
}

struct SortRun {
  int code = 0;
  std::vector<Rec> output;
  // Sampled inside the output step, because Sort erases the file before it returns.
  bool workFileDuringOutput = false;
};

SortRun RunSort(RecordSort& sort, platform::FileSystem& fs, SortJob job, int size,
                const std::vector<Rec>& input) {
  SortRun run;
  run.code = sort.Sort(
      job, size,
      [&] {
        for (const Rec& r : input) sort.Release(r.data());
      },
      [&] {
        run.workFileDuringOutput = fs.FileExists(sort.workFile());
        Rec r(size);
        // Holds EndOfOutput and Return to the same answer: Return must succeed while records
        // remain and fail after the last. A failed ASSERT_TRUE leaves only this lambda, not the
        // test.
        while (!sort.EndOfOutput()) {
          ASSERT_TRUE(sort.Return(r.data()));
          run.output.push_back(r);
        }
        EXPECT_FALSE(sort.Return(r.data()));
      });
  return run;
}

class RecordSortTest : public ::testing::Test {
 protected:
  // The order matters: fs_ wraps host_, and sort_ refers to fs_. Destruction runs in reverse, so
  // the sort's destructor still finds a live file system.
  testing::TempDir tmp_;
  platform::PosixFileSystem host_;
  platform::headless::FaultFileSystem fs_{host_};
  RecordSort sort_{fs_, tmp_ / kSortWorkFileName};
};

TEST(SortLessTest, EachJobComparesItsFieldsInOrderAsSignedWords) {
  // Builds a record from words, low byte first, and adds three more bytes for the lineage job.
  auto rec = [](std::initializer_list<int> words, uint32_t three = 0, bool withThree = false) {
    Rec r;
    for (int w : words) {
      r.push_back(static_cast<uint8_t>(w & 0xFF));
      r.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
    }
    if (withThree) {
      // Low byte first as well: 0x10000 becomes 0, 0, 1.
      for (int i = 0; i < 3; ++i) r.push_back(static_cast<uint8_t>(three >> (8 * i)));
    }
    return r;
  };
  struct Case {
    SortJob job;
    Rec a, b;
    bool less;
  };
  // The -1 case would fail with unsigned words, and the 0x10000 and 0xFFFF pairs would fail if the
  // last three bytes were compared from the first byte on. Equal records must give false, as a
  // strict order demands.
  const Case cases[] = {
      {SortJob::kLineage, rec({1, 9, 9, 9}, 0, true), rec({2, 0, 0, 0}, 0, true), true},
      {SortJob::kLineage, rec({-1, 0, 0, 0}, 0, true), rec({1, 0, 0, 0}, 0, true), true},
      {SortJob::kLineage, rec({1, 2, 3, 4}, 0x10000, true), rec({1, 2, 3, 4}, 0xFFFF, true),
       false},
      {SortJob::kLineage, rec({1, 2, 3, 4}, 0xFFFF, true), rec({1, 2, 3, 4}, 0x10000, true),
       true},
      {SortJob::kLineage, rec({1, 2, 3, 4}, 5, true), rec({1, 2, 3, 4}, 5, true), false},
      // paths: child, side, generation, ancestor
      {SortJob::kPaths, rec({9, 1, 5, 2}), rec({1, 2, 1, 1}), true},
      {SortJob::kPaths, rec({1, 1, 5, 1}), rec({9, 1, 4, 2}), true},
      {SortJob::kPaths, rec({1, 1, 2, 1}), rec({9, 1, 3, 1}), true},
      // regroup: ancestor, child, side, generation
      {SortJob::kRegroup, rec({1, 1, 9, 1}), rec({1, 1, 1, 2}), true},
      // ranking: nearer, difference, serial (the side does not count)
      {SortJob::kRanking, rec({2, 2, 0, 1}), rec({2, 1, 0, 2}), true},
      {SortJob::kRanking, rec({2, 2, 1, 1}), rec({2, 1, 0, 2}), false},
      {SortJob::kLocations, rec({3, 1}), rec({3, 2}), true},
      {SortJob::kLocations, rec({4, 1}), rec({3, 2}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SortLess(c.job, c.a.data(), c.b.data()), c.less) << static_cast<int>(c.job);
  }
}

TEST_F(RecordSortTest, RandomRecordsComeOutSortedAndComplete_InMemoryAndThroughTheWorkFile) {
  struct Job {
    SortJob job;
    int size;
  };
  const Job jobs[] = {{SortJob::kLineage, 11}, {SortJob::kPaths, 8}, {SortJob::kRegroup, 8},
                      {SortJob::kRanking, 8}, {SortJob::kLocations, 4}};
  for (bool spill : {false, true}) {
    sort_.SetFreeHeap(spill ? 6000 : kSortHeapBudget);
    for (const Job& j : jobs) {
      SCOPED_TRACE(::testing::Message() << "job " << static_cast<int>(j.job) << " spill " << spill);
      const std::vector<Rec> input = RandomRecords(3000, j.size, 17 + j.size);
      SortRun run = RunSort(sort_, fs_, j.job, j.size, input);
      ASSERT_EQ(run.code, sort_code::kOk);
      EXPECT_EQ(sort_.stats().usedWorkFile, spill);
      EXPECT_EQ(run.workFileDuringOutput, spill);
      EXPECT_FALSE(fs_.FileExists(sort_.workFile()));
      if (spill) {
        EXPECT_GT(sort_.stats().pageReads, 0);
      }
      for (size_t k = 1; k < run.output.size(); ++k) {
        ASSERT_FALSE(SortLess(j.job, run.output[k].data(), run.output[k - 1].data())) << k;
      }
      // Every record comes out once: the two sides compared as sorted lists of byte strings
      // (std::string rather than the vectors' operator<=>, for which GCC 12 at -O2 warns
      // -Wstringop-overread inside std::sort).
      auto sorted = [](const std::vector<Rec>& records) {
        std::vector<std::string> s;
        for (const Rec& r : records) s.emplace_back(r.begin(), r.end());
        std::sort(s.begin(), s.end());
        return s;
      };
      EXPECT_EQ(sorted(input), sorted(run.output));
    }
  }
}

TEST_F(RecordSortTest, RecordsFillingEveryBufferStayInMemoryAndOneMoreOpensTheWorkFile) {
  sort_.SetFreeHeap(6000);
  // A run without records still makes the plan, and its stats outlast Sort. Here they give 3
  // buffers of 160 records, a capacity of 480.
  SortRun probe = RunSort(sort_, fs_, SortJob::kRanking, 8, {});
  const int capacity = sort_.stats().pageBuffers * sort_.stats().recordsPerPage;
  ASSERT_GE(sort_.stats().pageBuffers, 3);
  EXPECT_EQ(probe.code, sort_code::kOk);
  EXPECT_TRUE(probe.output.empty());

  SortRun full = RunSort(sort_, fs_, SortJob::kRanking, 8, RandomRecords(capacity, 8, 1));
  EXPECT_EQ(full.output.size(), static_cast<size_t>(capacity));
  EXPECT_FALSE(sort_.stats().usedWorkFile);
  EXPECT_FALSE(full.workFileDuringOutput);

  // The 481st record needs a fourth page, which has no buffer of its own.
  SortRun over = RunSort(sort_, fs_, SortJob::kRanking, 8, RandomRecords(capacity + 1, 8, 1));
  EXPECT_EQ(over.output.size(), static_cast<size_t>(capacity + 1));
  EXPECT_TRUE(sort_.stats().usedWorkFile);
  EXPECT_TRUE(over.workFileDuringOutput);
  EXPECT_FALSE(fs_.FileExists(sort_.workFile()));
}

TEST_F(RecordSortTest, ResultCodes) {
  bool inputRan = false;
  auto input = [&] { inputRan = true; };
  // The output step may be null, since Sort tests both steps before calling them.
  EXPECT_EQ(sort_.Sort(SortJob::kRanking, 1, input, nullptr), sort_code::kRecordTooSmall);
  EXPECT_FALSE(inputRan);
  // Leaves m = 100, and 100 div 128 is 0 blocks.
  sort_.SetFreeHeap(2000 + 2 * 8 + 100);  // not a single 128-byte block per buffer
  EXPECT_EQ(sort_.Sort(SortJob::kRanking, 8, input, nullptr), sort_code::kNotEnoughMemory);
  // Here m is negative, so the plan stops before it counts any buffers.
  sort_.SetFreeHeap(0);
  EXPECT_EQ(sort_.Sort(SortJob::kRanking, 8, input, nullptr), sort_code::kNotEnoughMemory);
  EXPECT_FALSE(inputRan);

  // 32768 records: code 9, the output sees the end at once, the work file is gone.
  sort_.SetFreeHeap(20000);
  // This heap holds 3 x 1408 = 4224 records, so the work file is long open when the limit is
  // passed.
  SortRun run = RunSort(sort_, fs_, SortJob::kLocations, 4, RandomRecords(kMaxSortRecords + 1, 4, 5));
  EXPECT_EQ(run.code, sort_code::kTooManyRecords);
  EXPECT_TRUE(run.output.empty());
  EXPECT_TRUE(sort_.stats().usedWorkFile);
  EXPECT_FALSE(fs_.FileExists(sort_.workFile()));

  // Uses the same object after the failed run, which shows that a new Sort clears the old result
  // code.
  SortRun exact = RunSort(sort_, fs_, SortJob::kLocations, 4, RandomRecords(kMaxSortRecords, 4, 5));
  EXPECT_EQ(exact.code, sort_code::kOk);
  EXPECT_EQ(exact.output.size(), static_cast<size_t>(kMaxSortRecords));
}

TEST_F(RecordSortTest, AWorkFileFaultEndsThroughTheIoErrorAndTheFileIsErased) {
  sort_.SetFreeHeap(6000);
  // The input step only writes to the work file, and reads first come with the sort, so the two
  // faults strike in different steps.
  for (bool readFault : {false, true}) {
    SCOPED_TRACE(readFault ? "read" : "write");
    if (readFault) {
      fs_.FailRead(1, platform::dos::kDiskReadError);
    } else {
      fs_.FailWrite(2, platform::dos::kDiskWriteError);
    }
    try {
      RunSort(sort_, fs_, SortJob::kLineage, 11, RandomRecords(2000, 11, 9));
      FAIL() << "no fault";
    } catch (const FatalIoError& e) {
      EXPECT_EQ(e.code, readFault ? platform::dos::kDiskReadError : platform::dos::kDiskWriteError);
      EXPECT_EQ(e.file, sort_.workFile());
    }
    // The exception has left Sort by now, and its guard has erased the file on the way out.
    EXPECT_FALSE(fs_.FileExists(sort_.workFile()));
    // Otherwise the write fault could still be set in the read round.
    fs_.ClearFaults();
  }
}

TEST_F(RecordSortTest, TheAbortCleanUpErasesALeftWorkFile) {
  testing::WriteAll(sort_.workFile(), "left");
  EraseSortWorkFile(fs_, sort_.workFile());
  EXPECT_FALSE(fs_.FileExists(sort_.workFile()));
  EraseSortWorkFile(fs_, sort_.workFile());  // none there: nothing happens
}

}  // namespace
}  // namespace kscrib
