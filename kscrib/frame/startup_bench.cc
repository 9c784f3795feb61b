// Start-up of KSCRIB on the headless machine, with a database of its own in a temporary
// start directory: to the first frame of the title sequence (the hidden letters, with
// KSCRIB.BIN, KSCRIB.SCR, today's text file and all nineteen database files open), and to
// the status screen with the title keys typed at once.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "kscrib/frame/frame.h"
#include "kscrib/storage/test_dir.h"
#include "kscrutil/kscrutil.h"
#include "platform/headless/headless.h"

namespace {

// A start directory with an installed KSCRIB.BIN/KSCRIB.SCR and a created database whose
// directory is saved, made once for the whole run and removed at its end.
const std::string& StartDirectory() {
  static const kscrib::testing::TempDir temp;
  static const std::string dir = [] {
    std::string d = temp.dir();
    d.pop_back();
    platform::PosixFileSystem fs;
    std::ostringstream out, err;
    kscrutil::InstallOptions options;
    options.dir = d;
    kscrutil::Install(options, fs, out, err);
    std::filesystem::create_directory(d + "/data");
    if (chdir(d.c_str()) != 0) std::abort();
    platform::headless::HeadlessMachine hm;
    hm.Type("C" + d + "/data\rYYxxx");
    kscrib::Frame frame(hm.machine(), {});
    try {
      frame.Run();
    } catch (const platform::headless::ScriptExhausted&) {
    }
    hm.Type("N");
    platform::Key code = kscrib::code::kNoOp;
    frame.ExitQuestions(code);  // leaves the settings block written
    return d;
  }();
  return dir;
}

void BM_StartUpToTitle(benchmark::State& state) {
  const std::string& dir = StartDirectory();
  if (chdir(dir.c_str()) != 0) std::abort();
  for (auto _ : state) {
    platform::headless::HeadlessMachine hm;
    kscrib::Frame frame(hm.machine(), {});
    frame.FileCapacityTest();
    frame.OpenEverything();
    frame.OutputChannelAtRestart();
    benchmark::DoNotOptimize(hm.video().Bytes());
    state.PauseTiming();
    frame.CloseEverything();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToTitle)->Unit(benchmark::kMillisecond);

void BM_StartUpToStatusScreen(benchmark::State& state) {
  const std::string& dir = StartDirectory();
  if (chdir(dir.c_str()) != 0) std::abort();
  for (auto _ : state) {
    platform::headless::HeadlessMachine hm;
    hm.Type("xxx");
    hm.backend.idleLimit = 10;  // the run ends as soon as the status screen waits
    kscrib::Frame frame(hm.machine(), {});
    try {
      frame.Run();  // ends waiting at the status screen's prompt
    } catch (const platform::headless::ScriptExhausted&) {
    }
    benchmark::DoNotOptimize(hm.video().Bytes());
    state.PauseTiming();
    frame.CloseEverything();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToStatusScreen)->Unit(benchmark::kMillisecond);

}  // namespace
