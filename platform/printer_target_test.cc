/*
 * Drives the printer port against real files and shell commands and checks the status byte
 * together with what reached the target. Bytes go in through Send; Settled then ends the job and
 * polls until it is taken or has failed. Failures are provoked from outside, by a flag file, a
 * file-size limit or a command that closes its input, and then cleared so that Retry or Drop can
 * be followed to a ready port.
 */
#include "platform/printer_target.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {
namespace {

class PrinterTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ks_prn_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  static std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  static void SendAll(PrinterPort& p, const std::string& s) {
    // The status of each byte is ignored, so a job that fails midway is noticed only by a later
    // status check.
    for (char c : s) p.Send(static_cast<uint8_t>(c));
  }
  // The status once a finished job has been taken (or has failed).
  static uint8_t Settled(PrinterTarget& p) { return p.Finish(5000); }
  static bool NoChildLeft() {
    int status = 0;
    // ECHILD means that no child exists at all, running or zombie; a command still running would
    // make waitpid return 0.
    return waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
  }
  std::string dir;
};

TEST_F(PrinterTargetTest, FileTargetAppendsEachJob) {
  const std::string path = dir + "/out.prn";
  PrinterTarget p(path);
  EXPECT_EQ(p.Status(), printer_status::kReady);
  SendAll(p, "first\r\n");
  EXPECT_EQ(Settled(p), printer_status::kReady);
  SendAll(p, std::string(100000, 'x'));  // more than the busy mark: a file never fills
  // Bytes are written once 4096 are waiting: 24 chunks make 98304, and the last 1696 stay in the
  // job until Settled ends it. That is far below kBusyBytes, so the port is ready.
  EXPECT_EQ(p.Status(), printer_status::kReady);
  EXPECT_EQ(Settled(p), printer_status::kReady);
  EXPECT_EQ(Slurp(path), "first\r\n" + std::string(100000, 'x'));
}

TEST_F(PrinterTargetTest, CommandGetsOneJobPerFlushAndIsReaped) {
  const std::string path = dir + "/piped";
  // The .count file gains one line per run of the command, which shows how many jobs were started.
  // The final echo goes to the discarded output.
  PrinterTarget p("|cat >> '" + path + "'; echo job >> '" + path + ".count'; echo noise");
  SendAll(p, "page one");
  SendAll(p, "\f");
  EXPECT_EQ(Settled(p), printer_status::kReady);
  SendAll(p, "page two\f");
  EXPECT_EQ(Settled(p), printer_status::kReady);
  EXPECT_EQ(Slurp(path), "page one\fpage two\f");
  EXPECT_EQ(Slurp(path + ".count"), "job\njob\n");
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(PrinterTargetTest, FailedCommandKeepsTheJobUntilRetriedOrDropped) {
  const std::string path = dir + "/out";
  const std::string flag = dir + "/fixed";
  // Fails until the flag file exists, then takes the job.
  PrinterTarget p("|cat > '" + path + ".tmp'; test -e '" + flag + "' && mv '" + path + ".tmp' '" +
                  path + "'");
  SendAll(p, "the whole job");
  EXPECT_EQ(Settled(p), PrinterTarget::kFailed);
  EXPECT_EQ(p.Send('x'), PrinterTarget::kFailed);  // nothing more is taken while failed
  // No new Flush is needed, since the job stays marked as ended through a failure.
  EXPECT_EQ(p.Retry(), printer_status::kSelected);  // sent again, not fixed yet
  EXPECT_EQ(Settled(p), PrinterTarget::kFailed);
  std::ofstream(flag) << "";
  p.Retry();
  EXPECT_EQ(Settled(p), printer_status::kReady);
  // The refused 'x' is absent: Send returned before adding it to the kept job.
  EXPECT_EQ(Slurp(path), "the whole job");

  SendAll(p, "dropped");
  // The command has been running since the first byte, but it tests the flag only after cat meets
  // end of input. Settled closes that input, so the flag may still be changed here.
  std::filesystem::remove(flag);
  EXPECT_EQ(Settled(p), PrinterTarget::kFailed);
  p.Drop();
  EXPECT_EQ(p.Status(), printer_status::kReady);
  SendAll(p, "next");
  std::ofstream(flag) << "";
  EXPECT_EQ(Settled(p), printer_status::kReady);
  EXPECT_EQ(Slurp(path), "next");
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(PrinterTargetTest, FileRetryCutsBackToTheStartOfTheJob) {
  const std::string path = dir + "/out.prn";
  std::ofstream(path) << "earlier job|";
  // A file-size limit makes the write fail in the middle of the job.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again without privilege. The earlier job
  // takes 12 bytes, leaving room for 8 of the new job's 20.
  small.rlim_cur = 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  PrinterTarget p(path);
  SendAll(p, "0123456789ABCDEFGHIJ");
  EXPECT_EQ(Settled(p), PrinterTarget::kFailed);
  EXPECT_EQ(Slurp(path), "earlier job|01234567");
  setrlimit(RLIMIT_FSIZE, &old);
  p.Retry();
  EXPECT_EQ(Settled(p), printer_status::kReady);
  EXPECT_EQ(Slurp(path), "earlier job|0123456789ABCDEFGHIJ");

  PrinterTarget bad(dir + "/no/such/dir/out.prn");
  // Opening creates a missing file but not missing directories, so the first byte already fails.
  // It stays in the job, which is why Retry tries to open again, and Drop must empty the job
  // before the port is ready.
  EXPECT_EQ(bad.Send('a'), PrinterTarget::kFailed);
  EXPECT_EQ(bad.Status() & printer_status::kTimeOut, printer_status::kTimeOut);
  EXPECT_EQ(bad.Retry(), PrinterTarget::kFailed);
  bad.Drop();
  EXPECT_EQ(bad.Status(), printer_status::kReady);
}

TEST_F(PrinterTargetTest, FullPipeIsBusyAndNeverBlocks) {
  // A command that reads nothing until told to: the pipe fills and the port reports busy
  // instead of blocking the program (a blocking write would hang this test).
  const std::string path = dir + "/slow";
  const std::string go = dir + "/go";
  PrinterTarget p("|while [ ! -e '" + go + "' ]; do sleep 0.02; done; cat > '" + path + "'");
  // 265536 bytes: a default Linux pipe takes 65536, and the roughly 200000 left exceed kBusyBytes.
  const std::string big(PrinterTarget::kBusyBytes + 200000, 'z');
  uint8_t status = printer_status::kReady;
  for (char c : big) status = p.Send(static_cast<uint8_t>(c));
  EXPECT_EQ(status, PrinterTarget::kBusy);
  EXPECT_EQ(p.Flush(), PrinterTarget::kBusy);
  std::ofstream(go) << "";
  EXPECT_EQ(Settled(p), printer_status::kReady);
  // Send goes on accepting bytes while busy, so the full size must arrive.
  EXPECT_EQ(Slurp(path).size(), big.size());
}

TEST_F(PrinterTargetTest, CommandThatQuitsEarlyFailsWithoutKillingTheProgram) {
  // The shell closes its input but lives on briefly, so a write meets a pipe without a reader.
  // 300000 bytes cannot all fit in the pipe before that happens.
  PrinterTarget quitter("|exec 0<&-; sleep 0.2");
  SendAll(quitter, std::string(300000, 'y'));
  EXPECT_EQ(Settled(quitter), PrinterTarget::kFailed);
  quitter.Drop();
  EXPECT_EQ(quitter.Status(), printer_status::kReady);
}

}  // namespace
}  // namespace platform
