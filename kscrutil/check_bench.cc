// kscrutil check over a database of 500 persons (a nine-generation pedigree with births,
// deaths, marriages and places, some dates qualified), imported once from a GEDCOM text made
// here into a temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kscrib/checks/checks.h"
#include "kscrutil/check.h"
#include "kscrutil/gedcom/gedcom_import.h"
#include "kscrutil/kscrutil.h"
#include "kscrutil/read_only_database.h"
#include "platform/clock.h"
#include "platform/posix_files.h"

namespace {

constexpr int kPersons = 500;

// Person n's parents are 2n and 2n + 1, born about 28 years before their child.
std::string Pedigree() {
  static const char* kPlaces[] = {"Salem, Essex, MA", "salem, Essex, MA", "Boston, MA",
                                  "Lowell, MA",       "St. Albans, VT",   "St Albans, VT"};
  static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::ostringstream g;
  g << "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n";
  for (int n = 1; n <= kPersons; ++n) {
    const int generation = 31 - __builtin_clz(static_cast<unsigned>(n));
    const int year = 1950 - 28 * generation + n % 5;
    const char* qualifier = n % 7 == 0 ? "ABT " : n % 11 == 0 ? "BEF " : "";
    g << "0 @I" << n << "@ INDI\n1 NAME Person" << n % 37 << " /Line" << n % 23 << "/\n1 SEX "
      << (n % 2 ? "F" : "M") << "\n1 BIRT\n2 DATE " << qualifier << 1 + n % 28 << " "
      << kMonths[n % 12] << " " << year << "\n2 PLAC " << kPlaces[n % 6] << "\n";
    if (n > 8) g << "1 DEAT\n2 DATE " << year + 40 + n % 30 << "\n";
    if (n < 250) g << "1 FAMC @F" << n << "@\n";
    if (n > 1 && n / 2 < 250) g << "1 FAMS @F" << n / 2 << "@\n";
  }
  for (int n = 1; n < 250; ++n) {
    const int year = 1950 - 28 * (31 - __builtin_clz(static_cast<unsigned>(n))) - 3;
    g << "0 @F" << n << "@ FAM\n1 HUSB @I" << 2 * n << "@\n1 WIFE @I" << 2 * n + 1 << "@\n1 CHIL @I"
      << n << "@\n1 MARR\n2 DATE " << year << "\n2 PLAC " << kPlaces[(n + 1) % 6] << "\n";
  }
  g << "0 TRLR\n";
  return g.str();
}

const std::string& DataDirectory() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/ks_check_bench_XXXXXX";
    const std::string d = mkdtemp(tmpl);
    const std::string ged = d + "/pedigree.ged";
    std::ofstream(ged) << Pedigree();
    platform::PosixFileSystem fs;
    platform::SystemClock clock;
    std::ostringstream out, err;
    kscrutil::ImportOptions o;
    o.gedcomFile = ged;
    o.dataDirectory = d + "/data";
    if (kscrutil::ImportGedcomFile(o, fs, clock, out, err) != 0) std::abort();
    return o.dataDirectory + "/";
  }();
  return dir;
}

// The whole command in this process: every file opened and verified, the checks, the text.
void BM_CheckCommand(benchmark::State& state) {
  platform::PosixFileSystem fs;
  std::ostringstream out, err;
  for (auto _ : state) {
    out.str("");
    if (kscrutil::CheckCommand({DataDirectory()}, fs, out, err) == 2) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
}
BENCHMARK(BM_CheckCommand)->Unit(benchmark::kMillisecond);

// The checks alone over the database opened once: the goal is 5 ms for 500 persons.
void BM_RunChecks(benchmark::State& state) {
  platform::PosixFileSystem fs;
  kscrutil::ReadOnlyDatabase db(fs);
  if (!db.Open(DataDirectory())) std::abort();
  kscrib::FileOpener notes(fs);
  kscrutil::ReadOnlyView view(db, notes, DataDirectory());
  size_t findings = 0;
  for (auto _ : state) {
    const kscrib::CheckResult result =
        kscrib::RunChecks(view.charts().source(), view.sheets(), kscrib::CheckOptions{});
    findings = result.findings.size();
    benchmark::DoNotOptimize(findings);
  }
  state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_RunChecks)->Unit(benchmark::kMillisecond);

}  // namespace
