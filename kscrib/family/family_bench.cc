// Finding persons over real files: by name, by a "?" given-name scan of 500 persons, and by
// place with the location list sorted afterwards. Time and index pages read per search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "kscrib/family/family_memory.h"
#include "kscrib/family/location_search.h"
#include "kscrib/family/person_find.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/storage/test_dir.h"

namespace kscrib {
namespace {

constexpr int kCounties = 20;

// A database in a temporary directory, built anew by each benchmark function before its timed loop
// starts.
struct BenchDatabase {
  BenchDatabase() {
    persons.Create(tmp / "PERSONS.DAT", kPersonRecordSize);
    names.Create(tmp / "Person.IXN", 15, true);
    children.Create(tmp / "Person.IXC", 5, true);
    spouses.Create(tmp / "Spouse.IX#", 2, true);
    marriages.Create(tmp / "Marry.IXN", 7, true);
    // The only index without duplicates: a location key ends with the person, and the bits for
    // that place are the entry's data.
    locations.Create(tmp / "Location.IX#", 6, false);
    // 500 persons over 40 surnames, every fifth given name holding "ANN"; each born in one
    // of 20 counties of NY and dying in one of PA.
    for (int n = 1; n <= kMaxPersons; ++n) {
      const int number = model.Add().number;
      PersonRecord r;
      model.Read(number, r);
      // Person 5 becomes "Mary Ann 5" and person 7 "Given 7", so 100 of the 500 hold "Ann".
      const std::string given = (n % 5 == 0 ? "Mary Ann " : "Given ") + std::to_string(n);
      r.name = ComposeName("Surname" + std::to_string(n % 40), given);
      model.Write(number, r);
      // The old fields are empty because a person just added has no keys to take out.
      model.Reindex(number, IndexedFields{}, r);
      // 500 persons over 20 counties make 25 to a county, in both states.
      model.SetLocationBit(LocationKey("NY", n % kCounties + 1), number, location_bit::kBirth);
      model.SetLocationBit(LocationKey("PA", n % kCounties + 1), number, location_bit::kDeath);
    }
    // Flushing here keeps this work out of the timed loops.
    for (IndexFile* f : {&names, &children, &spouses, &marriages, &locations}) f->Flush();
  }
  ~BenchDatabase() {
    persons.Close();
    for (IndexFile* f : {&names, &children, &spouses, &marriages, &locations}) f->Close();
  }
  int64_t PageReads() { return storage.pool().pageReads; }

  // The order of the members matters: storage refers to fs, the files to storage, and model to the
  // files, so each must be built before its users and destroyed after them.
  testing::TempDir tmp;
  testing::NoSyncFileSystem fs;
  Storage storage{fs};
  DataFile persons{storage};
  IndexFile names{storage}, children{storage}, spouses{storage}, marriages{storage},
      locations{storage};
  StoragePersonFiles files{persons, names, children, spouses, marriages, locations};
  Persons model{files.files(), nullptr};
};

// kAvgIterations divides the total by the number of iterations, so callers pass the whole count.
void PerSearch(benchmark::State& state, const char* name, int64_t count) {
  state.counters[name] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
}

void BM_FindByName(benchmark::State& state) {
  BenchDatabase db;
  // Read after the database is built, so that the page reads of filling it are left out.
  const int64_t before = db.PageReads();
  int n = 0;
  for (auto _ : state) {
    // Goes round all 40 surnames. Since 40 is a multiple of 5, the eight surnames 0, 5, 10 up to
    // 35 hold only "Mary Ann" persons, so for them no given name begins with "Given".
    const std::string surname = "Surname" + std::to_string(n++ % 40);
    benchmark::DoNotOptimize(FindByName(db.model, surname, "Given").person);
  }
  PerSearch(state, "page_reads_per_find", db.PageReads() - before);
}
BENCHMARK(BM_FindByName);

void BM_GivenNameScan500(benchmark::State& state) {
  BenchDatabase db;
  MemorySearchScratch scratch;
  GivenNameSearch search(db.model, scratch);
  const int64_t before = db.PageReads();
  for (auto _ : state) {
    search.StartSearch("ann", nullptr);
    search.GivenNameScanStep(nullptr);
    benchmark::DoNotOptimize(search.list().Count());
  }
  PerSearch(state, "page_reads_per_scan", db.PageReads() - before);
}
BENCHMARK(BM_GivenNameScan500);

void BM_PlaceSearchWithSort(benchmark::State& state) {
  BenchDatabase db;
  MemoryFamilyLines lines;
  MemorySearchScratch scratch;
  LocationSearch search(db.model, lines, scratch, [](std::vector<LocationEntry>& e) {
    // Orders entries by the number in their first two bytes, low byte first: 44 and 1 make 44 +
    // 256 = 300. Entries with equal numbers keep their order.
    std::stable_sort(e.begin(), e.end(), [](const LocationEntry& a, const LocationEntry& b) {
      return (a[0] | (a[1] << 8)) < (b[0] | (b[1] << 8));
    });
  });
  const int64_t before = db.PageReads();
  for (auto _ : state) {
    const int first = search.PlaceSearch("NY", "");
    while (search.Active()) search.LocationSearchStep(nullptr);
    // The sort waits until the search is no longer active, because entries are still being
    // gathered before that. It is part of the measured time.
    if (search.NeedsSort()) search.SortLocationList(first);
    benchmark::DoNotOptimize(search.list().Count());
  }
  PerSearch(state, "page_reads_per_search", db.PageReads() - before);
  PerSearch(state, "search_dat_reads_per_search", scratch.reads);
}
BENCHMARK(BM_PlaceSearchWithSort);

}  // namespace
}  // namespace kscrib
