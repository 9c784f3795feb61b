// Keys per second for Add key, Find exact and Delete key on an index of 20,000 keys with
// the 16-page pool, and the page reads each Find exact costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "kscrib/storage/index_file.h"
#include "kscrib/storage/test_dir.h"

namespace {

constexpr int kKeys = 20000;

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) {
    char buf[16];
    // 7919 shares no factor with 100000, so the 20,000 numbers are all different and no key
    // repeats: i = 13 gives 102947, hence N02947SMITH. The fixed shuffle seed keeps the insertion
    // order the same from run to run.
    std::snprintf(buf, sizeof buf, "N%05dSMITH", (i * 7919) % 100000);
    keys.push_back(buf);
  }
  std::shuffle(keys.begin(), keys.end(), std::mt19937(1));
  return keys;
}

struct Index {
  // The order of these members matters: storage is built on fs and ix on storage, so each has to
  // exist before the next one and outlive it.
  kscrib::testing::TempDir tmp;
  platform::PosixFileSystem fs;
  kscrib::Storage storage{fs};
  kscrib::IndexFile ix{storage};
  std::vector<std::string> keys = Keys();

  explicit Index(bool fill) {
    ix.Create(tmp / "Person.IXN", 15, true);
    if (fill) {
      for (int i = 0; i < kKeys; ++i) ix.AddKey(i + 1, keys[static_cast<size_t>(i)]);
      ix.Flush();
    }
  }
};

void BM_AddKey(benchmark::State& state) {
  for (auto _ : state) {
    Index index(false);
    for (int i = 0; i < kKeys; ++i) index.ix.AddKey(i + 1, index.keys[static_cast<size_t>(i)]);
    index.ix.Flush();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_AddKey)->Unit(benchmark::kMillisecond);

void BM_FindExact(benchmark::State& state) {
  Index index(true);
  std::mt19937 rng(2);
  int64_t finds = 0;
  // Taken after the index is filled, so the counter leaves out the pages read while building it.
  const int64_t readsBefore = index.storage.pool().pageReads;
  for (auto _ : state) {
    int d = 0;
    const std::string& k = index.keys[rng() % kKeys];
    benchmark::DoNotOptimize(index.ix.FindExact(d, k));
    ++finds;
  }
  state.SetItemsProcessed(finds);
  state.counters["page_reads_per_find"] =
      static_cast<double>(index.storage.pool().pageReads - readsBefore) / static_cast<double>(finds);
}
BENCHMARK(BM_FindExact);

void BM_DeleteKey(benchmark::State& state) {
  for (auto _ : state) {
    // The index is filled with the clock stopped; the deletions and the final Flush run with it
    // going.
    state.PauseTiming();
    Index index(true);
    state.ResumeTiming();
    for (int i = 0; i < kKeys; ++i) {
      // Key i was added with number i + 1, and the same pair is passed here.
      int d = i + 1;
      index.ix.DeleteKey(d, index.keys[static_cast<size_t>(i)]);
    }
    index.ix.Flush();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_DeleteKey)->Unit(benchmark::kMillisecond);

}  // namespace
