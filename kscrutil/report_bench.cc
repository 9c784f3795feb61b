// kscrutil report as a whole process, beside /bin/true: a database of an eight-generation
// pedigree (255 persons, each with a birth place), made once in a temporary directory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "kscrib/persons/persons.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/storage_adapters.h"
#include "kscrib/textlines/text_line.h"
#include "kscrutil/kscrutil.h"
#include "platform/posix_files.h"

extern char** environ;

namespace {

class CreateFiles : public kscrib::CatalogueDialogue {
 public:
  void EarlierVersion(bool) override {}
  bool CreateNewFiles() override { return true; }
  bool ConfirmOverwrite() override { return true; }
  void FilesSaved(const std::string&) override {}
  void CannotSaveFiles(const std::string&) override {}
  void ForgetDataDirectory() override {}
  void CannotCreateHistory() override {}
  void CannotCreateFiles() override {}
};

const std::string& DataDirectory() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/ks_report_bench_XXXXXX";
    const std::string d = std::string(mkdtemp(tmpl)) + "/";
    platform::PosixFileSystem fs;
    kscrib::Storage storage(fs);
    platform::SystemClock clock;
    kscrib::Catalogue c(storage, clock);
    CreateFiles yes;
    c.OpenDatabase(d, yes);
    kscrib::StoragePersonFiles files(c.data(kscrib::kPersons), c.index(kscrib::kPersonIxn),
                                     c.index(kscrib::kPersonIxc), c.index(kscrib::kSpouseIx),
                                     c.index(kscrib::kMarryIxn), c.index(kscrib::kLocationIx));
    kscrib::Persons persons(files.files(), nullptr);
    kscrib::DataFileRecords lines(c.data(kscrib::kPNotes));
    kscrib::IndexFileKeys lineIndex(c.index(kscrib::kPNotesIxn));
    kscrib::TextLinePools pools(lineIndex);
    // Person n's parents are 2n and 2n + 1: its ahnentafel number is its person number.
    for (int n = 1; n < 256; ++n) {
      const int number = persons.Add().number;
      kscrib::PersonRecord r = kscrib::PersonRecord::NewPerson();
      r.name = kscrib::ComposeName("LINE" + std::to_string(n % 40), "Person");
      r.sex = n % 2 ? kscrib::kSexFemale : kscrib::kSexMale;
      if (n < 128) {
        r.father = static_cast<int16_t>(2 * n);
        r.mother = static_cast<int16_t>(2 * n + 1);
      }
      r.birthDate = kscrib::EncodeDate(1900 - 25 * (31 - __builtin_clz(n)), 1 + n % 12, 1 + n % 28,
                                       kscrib::DateQualifier::kExact);
      bool added = false;
      r.birthPlace = pools.FindOrAddLine(lines, kscrib::kLinePool,
                                         "Parish " + std::to_string(n % 30), &added);
      persons.Write(number, r);
      persons.Reindex(number, kscrib::IndexedFields{}, r);
    }
    c.EraseSearchFile();
    c.CloseAll();
    return d;
  }();
  return dir;
}

// Runs the program with standard output thrown away; aborts unless it exits 0.
void RunProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::abort();
  }
}

void BM_TrueProcess(benchmark::State& state) {
  for (auto _ : state) RunProcess({"/bin/true"});
}
BENCHMARK(BM_TrueProcess)->Unit(benchmark::kMillisecond);

void BM_ReportProcess(benchmark::State& state, const char* kind, const char* person) {
  const std::string& dir = DataDirectory();
  for (auto _ : state) {
    RunProcess({KSCRUTIL_PATH, "report", kind, person, "--data", dir, "--start", dir});
  }
}
// The chart of all 255; the descendants of a person of the eighth generation (seven lines).
BENCHMARK_CAPTURE(BM_ReportProcess, ahnentafel, "ahnentafel", "1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReportProcess, descendants, "descendants", "128")
    ->Unit(benchmark::kMillisecond);

// The same commands inside this process: the configuration read, every file of the database
// opened, copied and checked, the chart printed and converted; the rest of the whole-process
// figure is the program's start and end.
void BM_ReportInProcess(benchmark::State& state, const char* kind, const char* person) {
  const std::string& dir = DataDirectory();
  platform::PosixFileSystem fs;
  std::ostringstream out, err;
  for (auto _ : state) {
    out.str("");
    if (kscrutil::Run({"report", kind, person, "--data", dir, "--start", dir}, fs, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
}
BENCHMARK_CAPTURE(BM_ReportInProcess, ahnentafel, "ahnentafel", "1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReportInProcess, descendants, "descendants", "128")
    ->Unit(benchmark::kMillisecond);

}  // namespace
