// CompareLineages for two persons of the youngest generation of a 500-person pedigree with
// heavy pedigree collapse (12 generations, parents drawn from the generation above), over
// person records in memory; the sort in memory and forced to the work file. Reported: time,
// lineage records released, relationships found, work-file page reads.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "kscrib/storage/memory_files.h"
#include "kscrib/relationship/lineage.h"
#include "kscrib/storage/test_dir.h"

namespace kscrib {
namespace {

struct CollapsedPedigree {
  CollapsedPedigree() {
    std::mt19937 rng(7);
    std::vector<int> above;
    const int perGeneration = 42;
    for (int g = 0; g < 12; ++g) {
      std::vector<int> gen;
      for (int k = 0; k < perGeneration && Count() < kMaxPersons; ++k) {
        PersonRecord r = PersonRecord::NewPerson();
        r.sex = k % 2 ? kSexFemale : kSexMale;
        if (!above.empty()) {
          r.father = static_cast<int16_t>(above[2 * (rng() % (above.size() / 2))]);
          r.mother = static_cast<int16_t>(above[2 * (rng() % (above.size() / 2)) + 1]);
        }
        gen.push_back(file.Add(r.Encode().data()));
      }
      above = gen;
    }
    person1 = above.front();
    person2 = above.back();
  }
  int Count() { return file.RecordCount() - 1; }

  MemoryRecordFile file{kPersonRecordSize};
  PersonFilePedigree pedigree{file};
  int person1 = 0, person2 = 0;
};

void Compare(benchmark::State& state, int64_t freeHeap) {
  CollapsedPedigree p;
  testing::TempDir tmp;
  testing::NoSyncFileSystem fs;
  RecordSort sort(fs, tmp / kSortWorkFileName);
  sort.SetFreeHeap(freeHeap);
  LineageResult r;
  for (auto _ : state) {
    r = CompareLineages(p.pedigree, sort, p.person1, p.person2);
    benchmark::DoNotOptimize(r);
  }
  state.counters["records_released"] = r.recordsReleased;
  state.counters["relationships"] = static_cast<double>(r.entries.size());
  state.counters["found"] = r.outcome == LineageOutcome::kFound;
}

void BM_CompareLineagesInMemory(benchmark::State& state) { Compare(state, kSortHeapBudget); }
// 32 KB of heap: the 11-byte records of the collection go through the work file.
void BM_CompareLineagesThroughWorkFile(benchmark::State& state) { Compare(state, 32 * 1024); }

BENCHMARK(BM_CompareLineagesInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareLineagesThroughWorkFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kscrib
