// The host pieces of the terminal back end that work without a terminal: the bell speaker,
// the printer port and the shell.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/terminal/bell_speaker.h"
#include "platform/terminal/host_printer.h"
#include "platform/terminal/host_shell.h"
#include "platform/terminal/terminal_backend.h"

namespace platform::terminal {
namespace {

TEST(BellSpeaker, OneBellPerTuneAtMostOneEveryQuarterSecond) {
  headless::VirtualClock clock;
  int bells = 0;
  BellSpeaker s([&] { ++bells; }, clock, true);
  s.Sound(440);
  clock.Advance(100);
  s.Sound(660);  // the same tune
  clock.Advance(100);
  s.NoSound();
  EXPECT_EQ(bells, 1);
  s.Sound(800);  // a new beep, too soon
  s.NoSound();
  EXPECT_EQ(bells, 1);
  clock.Advance(300);
  s.Sound(800);
  s.NoSound();
  s.Beep();  // rate-limited as well
  EXPECT_EQ(bells, 2);

  BellSpeaker silent([&] { ++bells; }, clock, false);
  clock.Advance(1000);
  silent.Sound(800);
  silent.Beep();
  EXPECT_EQ(bells, 2);
}

TEST(BellSpeaker, SoundSetting) {
  EXPECT_TRUE(SoundWanted(true, nullptr));
  EXPECT_TRUE(SoundWanted(true, "on"));
  EXPECT_FALSE(SoundWanted(true, "off"));
  EXPECT_FALSE(SoundWanted(true, "OFF"));
  EXPECT_FALSE(SoundWanted(false, nullptr));
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kstermXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  static std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  static void SendAll(PrinterPort& p, const std::string& s) {
    for (char c : s) p.Send(static_cast<uint8_t>(c));
  }
  std::string dir;
};

using HostPrinterTest = TempDir;

TEST_F(HostPrinterTest, FileTargetAppendsEachJob) {
  const std::string path = dir + "/out.prn";
  HostPrinter p(path);
  EXPECT_EQ(p.Status(), printer_status::kReady);
  SendAll(p, "first\r\n");
  EXPECT_EQ(p.Flush(), printer_status::kReady);
  SendAll(p, std::string(10000, 'x'));  // more than one write's worth
  EXPECT_EQ(p.Flush(), printer_status::kReady);
  EXPECT_EQ(Slurp(path), "first\r\n" + std::string(10000, 'x'));
}

TEST_F(HostPrinterTest, PipeTargetGetsTheJobAtFlush) {
  const std::string path = dir + "/piped";
  HostPrinter p("|cat > '" + path + "'; echo noise");
  SendAll(p, "page\f");
  EXPECT_EQ(p.Flush(), printer_status::kReady);
  EXPECT_EQ(Slurp(path), "page\f");
}

TEST_F(HostPrinterTest, FailuresAreReportedAsStatusNeverThrown) {
  HostPrinter missing(dir + "/no/such/dir/out.prn");
  EXPECT_EQ(missing.Send('a'), HostPrinter::kFailed);
  EXPECT_EQ(missing.Status() & printer_status::kTimeOut, printer_status::kTimeOut);
  EXPECT_EQ(missing.Flush(), HostPrinter::kFailed);

  HostPrinter failing("|exit 3");
  failing.Send('a');
  EXPECT_EQ(failing.Flush(), HostPrinter::kFailed);  // the command failed: not printed

  // A command that quits without reading: the writes fail with EPIPE, not a SIGPIPE death.
  HostPrinter quitter("|exec 0<&-; sleep 0.2");
  SendAll(quitter, std::string(300000, 'y'));
  EXPECT_EQ(quitter.Flush(), HostPrinter::kFailed);
  EXPECT_EQ(quitter.Status(), printer_status::kReady);  // the next job tries again
}

TEST(HostShell, RunsTheCommandAndReportsItsStatus) {
  EXPECT_EQ(RunHostShell("exit 7", "/bin/sh"), 7);
  EXPECT_EQ(RunHostShell("kill -TERM $$", "/bin/sh"), 128 + 15);
  EXPECT_EQ(RunHostShell("exit 0", "/no/such/shell"), 0);  // falls back to /bin/sh
}

TEST(HostShell, HandsTheTerminalOverAndTakesItBack) {
  struct Watch : Backend {
    void Show(const VideoMemory&) override {}
    bool WaitInput(int, std::deque<KeyEvent>&) override { return false; }
    void Release() override { log += "release "; }
    void Reclaim() override { log += "reclaim"; }
    std::string log;
  } watch;
  HostShell shell(watch);
  EXPECT_EQ(shell.Run("true"), 0);
  EXPECT_EQ(watch.log, "release reclaim");
}

TEST(TerminalBackend, RefusesWhatIsNotATerminal) {
  int devnull = open("/dev/null", O_RDWR);
  ASSERT_GE(devnull, 0);
  TerminalBackend b(devnull, devnull, Options{});
  std::string error;
  EXPECT_FALSE(b.Start(&error));
  EXPECT_FALSE(error.empty());
  close(devnull);
  EXPECT_EQ(TooSmallMessage(60, 20), "needs 80x25, now 60x20");
}

TEST(WriteAll, FinishesOnANonBlockingPipe) {
  int p[2];
  ASSERT_EQ(pipe2(p, O_NONBLOCK), 0);
  std::string data(1 << 20, 'q');  // far more than the pipe holds: EAGAIN and partial writes
  std::string got;
  pid_t pid = fork();
  if (pid == 0) {
    close(p[1]);
    fcntl(p[0], F_SETFL, 0);
    size_t total = 0;
    char buf[65536];
    ssize_t n;
    while ((n = read(p[0], buf, sizeof buf)) > 0) total += static_cast<size_t>(n);
    _exit(total == (1u << 20) ? 0 : 1);
  }
  close(p[0]);
  EXPECT_TRUE(WriteAll(p[1], data.data(), data.size()));
  close(p[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace platform::terminal
