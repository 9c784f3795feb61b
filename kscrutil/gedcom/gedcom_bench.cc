// Import of the largest sample tree that fits a database (EnglishTudorRoyalFamily.ged, 347
// persons) into a new data directory, and the export of the result, as kscrutil runs them
// (with the real file system and its commits). The whole process with its peak memory is
// measured with /usr/bin/time -v around the kscrutil program; goal: each under 50 ms and
// 16 MB.
//
// The import of 500 persons around one of a file of 50,000, and of 500 persons each with a
// note; the peak of the memory allocated during the import (this program counts every
// allocation) and the peak resident size of the process are reported with each. Goals:
// 50,000 persons with --around in at most 250 ms and 20 MB; notes cost what records cost.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "kscrib/storage/test_dir.h"
#include "kscrutil/kscrutil.h"
#include "platform/posix_files.h"

// Every allocation of the program counted: the bytes in use and their peak.
namespace {
std::atomic<size_t> inUse{0}, peak{0};
void* Counted(size_t n) {
  void* p = std::malloc(n + sizeof(std::max_align_t));
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  const size_t now = inUse += n;
  size_t was = peak.load();
  while (now > was && !peak.compare_exchange_weak(was, now)) {
  }
  return static_cast<char*>(p) + sizeof(std::max_align_t);
}
void Uncounted(void* p) {
  if (p == nullptr) return;
  char* base = static_cast<char*>(p) - sizeof(std::max_align_t);
  inUse -= *reinterpret_cast<size_t*>(base);
  std::free(base);
}
}  // namespace

void* operator new(size_t n) { return Counted(n); }
void* operator new[](size_t n) { return Counted(n); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, size_t) noexcept { Uncounted(p); }

namespace kscrutil {
namespace {

// Runs the import once per iteration into a new folder; reports the peak bytes allocated
// during one import and the process's peak resident size.
void Import(benchmark::State& state, const std::vector<std::string>& extra,
            const std::string& file) {
  kscrib::testing::TempDir tmp;
  platform::PosixFileSystem fs;
  std::ostringstream out, err;
  size_t heapPeak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(tmp / "db");
    out.str("");
    const size_t base = inUse.load();
    peak = base;
    state.ResumeTiming();
    std::vector<std::string> args = {"import", file, tmp / "db"};
    args.insert(args.end(), extra.begin(), extra.end());
    if (Run(args, fs, out, err) != 0) state.SkipWithError("import");
    heapPeak = std::max(heapPeak, peak.load() - base);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["heap_peak_MB"] = static_cast<double>(heapPeak) / (1 << 20);
  state.counters["max_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// A file of n persons: couples with two children each, each child a partner of the next
// couple, every person with a name, sex, birth and family links.
std::string ChainFile(int persons, bool notes) {
  std::string f = "0 HEAD\n1 CHAR UTF-8\n";
  const int families = persons / 2 - 1;
  for (int i = 1; i <= persons; ++i) {
    const std::string n = std::to_string(i);
    f += "0 @I" + n + "@ INDI\n1 NAME Given" + n + " /Surname" + std::to_string(i % 97) +
         "/\n1 SEX " + (i % 2 ? "M" : "F") + "\n1 BIRT\n2 DATE " + std::to_string(1 + i % 28) +
         " MAR " + std::to_string(1500 + i / 100) + "\n2 PLAC Town" + std::to_string(i % 50) +
         ", Shire, England\n";
    if (notes) f += "1 NOTE A note of person " + n + ", a line of text as a family tree has.\n";
    const int own = (i + 1) / 2;     // the family of which the person is a partner
    const int parents = own - 1;     // the family of which the person is a child
    if (parents >= 1) f += "1 FAMC @F" + std::to_string(parents) + "@\n";
    if (own <= families) f += "1 FAMS @F" + std::to_string(own) + "@\n";
  }
  for (int k = 1; k <= families; ++k) {
    f += "0 @F" + std::to_string(k) + "@ FAM\n1 HUSB @I" + std::to_string(2 * k - 1) +
         "@\n1 WIFE @I" + std::to_string(2 * k) + "@\n1 CHIL @I" + std::to_string(2 * k + 1) +
         "@\n1 CHIL @I" + std::to_string(2 * k + 2) + "@\n1 MARR\n2 DATE 1520\n";
  }
  return f + "0 TRLR\n";
}

std::string WrittenFile(const std::string& name, const std::string& text) {
  static kscrib::testing::TempDir files;
  const std::string path = files / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void BM_Import500Around50000(benchmark::State& state) {
  static const std::string file = WrittenFile("chain50000.ged", ChainFile(50000, false));
  Import(state, {"--around", "I25000"}, file);
}
BENCHMARK(BM_Import500Around50000)->Unit(benchmark::kMillisecond);

void BM_Import500Persons(benchmark::State& state) {
  static const std::string file = WrittenFile("chain500.ged", ChainFile(500, false));
  Import(state, {}, file);
}
BENCHMARK(BM_Import500Persons)->Unit(benchmark::kMillisecond);

void BM_Import500PersonsWithNotes(benchmark::State& state) {
  static const std::string file = WrittenFile("notes500.ged", ChainFile(500, true));
  Import(state, {}, file);
}
BENCHMARK(BM_Import500PersonsWithNotes)->Unit(benchmark::kMillisecond);

// The export of 500 persons each with a note: the history folder is listed once.
void BM_Export500PersonsWithNotes(benchmark::State& state) {
  static const std::string file = WrittenFile("notes500e.ged", ChainFile(500, true));
  kscrib::testing::TempDir tmp;
  platform::PosixFileSystem fs;
  std::ostringstream out, err;
  if (Run({"import", file, tmp / "db"}, fs, out, err) != 0) state.SkipWithError("import");
  for (auto _ : state) {
    if (Run({"export", tmp / "db", tmp / "out.ged"}, fs, out, err) != 0)
      state.SkipWithError("export");
  }
}
BENCHMARK(BM_Export500PersonsWithNotes)->Unit(benchmark::kMillisecond);

const std::string kTree = std::string(KS_GEDCOM_TESTDATA) + "/EnglishTudorRoyalFamily.ged";

void BM_ImportTudorTree(benchmark::State& state) {
  kscrib::testing::TempDir tmp;
  platform::PosixFileSystem fs;
  std::ostringstream out, err;
  for (auto _ : state) {
    std::filesystem::remove_all(tmp / "db");
    if (Run({"import", kTree, tmp / "db"}, fs, out, err) != 0) state.SkipWithError("import");
  }
}
BENCHMARK(BM_ImportTudorTree)->Unit(benchmark::kMillisecond);

void BM_ExportTudorTree(benchmark::State& state) {
  kscrib::testing::TempDir tmp;
  platform::PosixFileSystem fs;
  std::ostringstream out, err;
  if (Run({"import", kTree, tmp / "db"}, fs, out, err) != 0) state.SkipWithError("import");
  for (auto _ : state) {
    if (Run({"export", tmp / "db", tmp / "out.ged"}, fs, out, err) != 0)
      state.SkipWithError("export");
  }
}
BENCHMARK(BM_ExportTudorTree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kscrutil
