// Import of the largest sample tree that fits a database (EnglishTudorRoyalFamily.ged, 347
// persons) into a new data directory, and the export of the result, as kscrutil runs them
// (with the real file system and its commits). The whole process with its peak memory is
// measured with /usr/bin/time -v around the kscrutil program; goal: each under 50 ms and
// 16 MB.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "kscrib/storage/test_dir.h"
#include "kscrutil/kscrutil.h"
#include "platform/posix_files.h"

namespace kscrutil {
namespace {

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
