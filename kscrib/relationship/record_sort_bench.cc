// Sort of 10,000 lineage records in memory and through the work file: time and page reads.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "kscrib/relationship/record_sort.h"
#include "kscrib/storage/test_dir.h"

namespace kscrib {
namespace {

void SortTenThousand(benchmark::State& state, int64_t freeHeap) {
  testing::TempDir tmp;
  testing::NoSyncFileSystem fs;
  RecordSort sort(fs, tmp / kSortWorkFileName);
  // With 16384 bytes the plan gives 3 buffers of 418 records, so the 10000 records take 24 pages.
  sort.SetFreeHeap(freeHeap);
  // The fixed seed gives both benchmarks the same records.
  std::mt19937 rng(42);
  std::vector<uint8_t> records(10000 * 11);
  for (uint8_t& b : records) b = static_cast<uint8_t>(rng());
  uint8_t out[11];
  int64_t reads = 0, writes = 0;
  for (auto _ : state) {
    // Release copies each record, so the input stays unsorted and every iteration does the same
    // work.
    sort.Sort(
        SortJob::kLineage, 11,
        [&] {
          for (size_t k = 0; k < records.size(); k += 11) sort.Release(&records[k]);
        },
        [&] {
          while (sort.Return(out)) benchmark::DoNotOptimize(out);
        });
    // Sort resets its stats at the start, so they are added up here after each run; kAvgIterations
    // later divides the sums by the iterations.
    reads += sort.stats().pageReads;
    writes += sort.stats().pageWrites;
  }
  state.counters["page_reads"] =
      benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
  state.counters["page_writes"] =
      benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
  // Makes the reported rate count records rather than whole sorts.
  state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_SortInMemory(benchmark::State& state) { SortTenThousand(state, kSortHeapBudget); }
// 16 KB of heap: 3 buffers of 5 KB for 110 KB of records.
void BM_SortThroughWorkFile(benchmark::State& state) { SortTenThousand(state, 16 * 1024); }

BENCHMARK(BM_SortInMemory);
BENCHMARK(BM_SortThroughWorkFile);

}  // namespace
}  // namespace kscrib
