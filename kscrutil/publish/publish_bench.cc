// kscrutil publish and the SVG pictures over the Tudor tree (347 persons), imported once
// into a temporary directory: the site inside this process and as a whole process (with its
// peak resident memory), and each picture as kscrutil report makes it inside this process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kscrutil/gedcom/gedcom_import.h"
#include "kscrutil/kscrutil.h"
#include "platform/posix_files.h"

// POSIX leaves the declaration of environ to the program; BM_PublishProcess passes it on so that
// the child runs with this process's environment.
extern char** environ;

namespace {

// The static is filled on the first call, so the import happens once for all benchmarks. Each
// benchmark calls this before its timing loop, which keeps the import out of the measured time.
// mkdtemp writes the final name into tmpl, hence the array instead of a literal.
const std::string& WorkDirectory() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/ks_publish_bench_XXXXXX";
    const std::string d = std::string(mkdtemp(tmpl)) + "/";
    platform::PosixFileSystem fs;
    platform::SystemClock clock;
    std::ostringstream out, err;
    kscrutil::ImportOptions o;
    o.gedcomFile = KS_TUDOR_GEDCOM;
    o.dataDirectory = d + "data";
    if (kscrutil::ImportGedcomFile(o, fs, clock, out, err) != 0) std::abort();
    return d;
  }();
  return dir;
}

void BM_PublishInProcess(benchmark::State& state) {
  const std::string& dir = WorkDirectory();
  platform::PosixFileSystem fs;
  std::ostringstream out, err;
  for (auto _ : state) {
    // The site folder lies beside the data folder because Publish refuses a target inside it. The
    // first pass creates the site; later passes replace it, which includes removing the old one.
    if (kscrutil::Run({"publish", dir + "data", dir + "site", "--home", "14"}, fs, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
}
BENCHMARK(BM_PublishInProcess)->Unit(benchmark::kMillisecond);

// The whole program; max_rss_MB is the peak resident memory of the last run.
void BM_PublishProcess(benchmark::State& state) {
  const std::string& dir = WorkDirectory();
  const std::string data = dir + "data", site = dir + "site-process";
  long maxRss = 0;
  for (auto _ : state) {
    // The list must end with a null pointer, and it points into data and site, which outlive the
    // loop.
    std::vector<const char*> argv = {KSCRUTIL_PATH, "publish", data.c_str(), site.c_str(),
                                     "--home", "14", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns an error number and not -1, so anything but 0 is a failure.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()),
                    environ) != 0) {
      std::abort();
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // wait4 reports the resource use of this one child, so earlier runs do not raise the figure.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::abort();
    }
    maxRss = usage.ru_maxrss;
  }
  // Linux gives ru_maxrss in kilobytes, so 204800 is shown as 200.
  state.counters["max_rss_MB"] = static_cast<double>(maxRss) / 1024.0;
}
BENCHMARK(BM_PublishProcess)->Unit(benchmark::kMillisecond);

// args is taken by value because the command name and the common options are added around it.
void BM_Picture(benchmark::State& state, std::vector<std::string> args) {
  const std::string& dir = WorkDirectory();
  platform::PosixFileSystem fs;
  std::ostringstream out, err;
  args.insert(args.begin(), "report");
  args.insert(args.end(), {"--format", "svg", "--data", dir + "data", "--start", dir});
  for (auto _ : state) {
    // Emptied on each pass so that the bytes counter is the size of one picture and not the sum of
    // all passes.
    out.str("");
    if (kscrutil::Run(args, fs, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(out.str().size());
}
BENCHMARK_CAPTURE(BM_Picture, pedigree5, {"pedigree", "14"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, pedigree8, {"pedigree", "14", "--generations", "8"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, descendants, {"descendants", "1", "--generations", "6"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, fan7, {"fan", "14", "--generations", "7"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, relationship, {"relationship", "14", "2"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
