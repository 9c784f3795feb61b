// The host pieces of the terminal back end that work without a terminal: the bell speaker,
// and the shell.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/headless/headless.h"
#include "platform/terminal/bell_speaker.h"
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
  // This comes 200 ms after the first ring, under the 250 ms minimum.
  s.Sound(800);  // a new beep, too soon
  s.NoSound();
  EXPECT_EQ(bells, 1);
  clock.Advance(300);
  // Now 500 ms have passed since the first ring, so this one sounds, and the Beep right after it
  // is refused.
  s.Sound(800);
  s.NoSound();
  s.Beep();  // rate-limited as well
  EXPECT_EQ(bells, 2);

  BellSpeaker silent([&] { ++bells; }, clock, false);
  clock.Advance(1000);
  // A new speaker has no earlier ring to limit it, so only the disabled setting can keep the count
  // at 2.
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

TEST(HostShell, RunsTheCommandAndReportsItsStatus) {
  EXPECT_EQ(RunHostShell("exit 7", "/bin/sh"), 7);
  // $$ is the shell's own process id, so the shell itself dies by SIGTERM, which is signal 15.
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
  // The null device opens and reads like a file but is not a terminal, so Start has to fail and
  // say why.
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
  // The child counts the bytes and answers through its exit status, because a failed expectation
  // in it would not reach the parent.
  if (pid == 0) {
    // While the child holds a write end itself, its read would never return 0.
    close(p[1]);
    // The pipe was made non-blocking at both ends. The reader needs a blocking one, or an empty
    // pipe would give EAGAIN and end its loop early.
    fcntl(p[0], F_SETFL, 0);
    size_t total = 0;
    char buf[65536];
    ssize_t n;
    while ((n = read(p[0], buf, sizeof buf)) > 0) total += static_cast<size_t>(n);
    _exit(total == (1u << 20) ? 0 : 1);
  }
  close(p[0]);
  EXPECT_TRUE(WriteAll(p[1], data.data(), data.size()));
  // This gives the child its end of file and so must come before waitpid, or both processes would
  // wait for each other.
  close(p[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace platform::terminal

namespace platform::terminal {
namespace {

TEST(HostShell, ReadsALineOfTheTerminalAsCp437) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  // Four lines are written at once. ReadShellLine takes one byte at a time, so each call leaves
  // the following lines in the pipe.
  const std::string typed = "ls -l caf\xC3\xA9\nnext\n" + std::string(90, 'x') + "\n\xE2\x82\xAC\n";
  ASSERT_EQ(write(p[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  // With the write end closed, the fifth read finds end of input and gives kEnd instead of
  // waiting.
  close(p[1]);
  std::string line;
  EXPECT_EQ(ReadShellLine(p[0], 79, &line), Shell::LineResult::kLine);
  // C3 A9 is e acute in UTF-8, one character at 0x82 in CP437.
  EXPECT_EQ(line, "ls -l caf\x82");
  EXPECT_EQ(ReadShellLine(p[0], 79, &line), Shell::LineResult::kLine);
  EXPECT_EQ(line, "next");
  // The line has 90 characters and the limit is 79.
  EXPECT_EQ(ReadShellLine(p[0], 79, &line), Shell::LineResult::kTooLong);  // never cut
  EXPECT_EQ(ReadShellLine(p[0], 79, &line), Shell::LineResult::kTooLong);  // no CP437 form
  EXPECT_EQ(ReadShellLine(p[0], 79, &line), Shell::LineResult::kEnd);
  close(p[0]);
}

TEST(HostShell, CtrlCAtThePromptCancelsTheLineAndNotTheProgram) {
  int p[2];
  // The write end stays open until the end of the test, so the read blocks and cannot return kEnd
  // before the signal.
  ASSERT_EQ(pipe(p), 0);
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  // The signal comes from another thread, which blocks it, so that it interrupts the read.
  std::thread sender([&interrupt] {
    pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
    // Leaves time for ReadShellLine to install its handler and enter the read; under the default
    // action SIGINT would end the test program.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(getpid(), SIGINT);
  });
  // Starts with old text to show that a cancelled read clears it.
  std::string line = "old";
  EXPECT_EQ(ReadShellLine(p[0], 79, &line), Shell::LineResult::kCancelled);
  EXPECT_EQ(line, "");
  sender.join();
  close(p[0]);
  close(p[1]);
}

}  // namespace
}  // namespace platform::terminal
