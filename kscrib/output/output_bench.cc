// Throughput of the output channel to a day file and to a printer command, and the processor
// time background printing takes while it waits on a busy printer in the key wait.
#include <benchmark/benchmark.h>
#include <time.h>

#include <stdexcept>

#include "kscrib/output/background_printing.h"
#include "kscrib/output/output_test_support.h"
#include "platform/printer_target.h"

namespace {

using kscrib::destination::kPrinter;
using kscrib::destination::kPrinterFile;

const std::string kLine(80, 'x');
constexpr int kLinesPerReport = 800;  // 65,600 bytes with the line ends

void ChannelToFile(benchmark::State& state) {
  kscrib::testing::OutputFixture f;
  f.channel.OpenFor(kPrinterFile);
  for (auto _ : state) {
    for (int i = 0; i < kLinesPerReport; ++i) f.channel.WriteLine(kLine);
    f.channel.JobFinished();
  }
  state.SetBytesProcessed(state.iterations() * kLinesPerReport * 82);
}
BENCHMARK(ChannelToFile)->Unit(benchmark::kMillisecond);

// A whole job per iteration into "|cat > /dev/null": the pipe, the command and its exit.
void ChannelToCommand(benchmark::State& state) {
  kscrib::testing::OutputFixture f;
  platform::PrinterTarget target("|cat > /dev/null");
  platform::SystemClock clock;  // the end of a job waits for the command in real time
  platform::Machine m(f.hm.backend, clock, f.hm.speaker, target, f.hm.files, f.hm.shell);
  kscrib::Screen screen(m);
  kscrib::KeyReader keys(screen);
  kscrib::OutputChannel channel(keys, f.settings, f.opener);
  channel.SetPlace(f.temp.dir(), "8JUL46");
  channel.OpenFor(kPrinter);
  for (auto _ : state) {
    for (int i = 0; i < kLinesPerReport; ++i) channel.WriteLine(kLine);
    channel.JobFinished();
  }
  state.SetBytesProcessed(state.iterations() * kLinesPerReport * 82);
}
BENCHMARK(ChannelToCommand)->UseRealTime()->Unit(benchmark::kMillisecond);

// A back end whose key waits really sleep and never bring a key, for a fixed wall time.
class SleepingBackend : public platform::Backend {
 public:
  explicit SleepingBackend(int64_t ms) : endNs_(Now() + ms * 1000000) {}
  void Show(const platform::VideoMemory&) override {}
  bool WaitInput(int timeoutMs, std::deque<platform::KeyEvent>&) override {
    if (Now() >= endNs_) throw std::runtime_error("time is up");
    if (timeoutMs > 0) {
      timespec ts{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
      nanosleep(&ts, nullptr);
    }
    return false;
  }
  static int64_t Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
  }

 private:
  int64_t endNs_;
};

int64_t CpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The share of one core used while a queued job waits two seconds on a busy printer.
void BackgroundWaitOnBusyPrinter(benchmark::State& state) {
  for (auto _ : state) {
    kscrib::testing::OutputFixture f;
    f.channel.OpenFor(kscrib::destination::kBackground);
    f.channel.WriteLine(kLine);
    f.channel.JobFinished();
    f.hm.printer.status = platform::printer_status::kSelected;  // busy
    SleepingBackend backend(2000);
    platform::SystemClock clock;
    platform::Machine m(backend, clock, f.hm.speaker, f.hm.printer, f.hm.files, f.hm.shell);
    kscrib::Screen screen(m);
    kscrib::KeyReader keys(screen);
    kscrib::OutputChannel channel(keys, f.settings, f.opener);
    channel.SetPlace(f.temp.dir(), "8JUL46");
    channel.flags = f.channel.flags;
    f.channel.Close();
    channel.OpenSpool();
    kscrib::BackgroundPrinting background(channel, keys, f.opener);
    keys.idle().backgroundPrinting = [&] { return background.IdleStep(); };
    const int64_t wall = SleepingBackend::Now(), cpu = CpuNs();
    try {
      keys.WaitForKey();
    } catch (const std::runtime_error&) {
    }
    const double used = double(CpuNs() - cpu) / double(SleepingBackend::Now() - wall);
    state.counters["cpu_percent_of_a_core"] = used * 100;
    state.counters["status_polls"] = f.hm.printer.statusReads;
    channel.Close();
  }
}
BENCHMARK(BackgroundWaitOnBusyPrinter)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
