/*
 * Drives background printing with a test printer and clock and real spool files in a temporary
 * directory. Tests queue reports through the channel, move printing on by idle steps, then compare
 * the printer's jobs, the flags and the files left behind. The first idle step after a report only
 * renames BACK.PRN to BACK.CUR and opens it; bytes flow from the next step on, so a test can act
 * between starting and sending.
 */
#include "kscrib/output/background_printing.h"

#include <gtest/gtest.h>

#include "kscrib/output/output_test_support.h"

namespace kscrib {
namespace {

namespace ps = platform::printer_status;

struct BackgroundPrintingTest : ::testing::Test, testing::OutputFixture {
  BackgroundPrintingTest() {
    hm.backend.idleLimit = 1 << 30;  // the block sender polls the keyboard at every byte
    channel.OpenFor(destination::kBackground);
  }
  void Report(const std::string& text) {
    channel.WriteLine(text);
    channel.JobFinished();
  }
  // Idle steps until one does no work.
  int RunIdle() {
    int steps = 0;
    while (background.IdleStep() && steps < 10000) ++steps;
    return steps;
  }
  BackgroundPrinting background{channel, keys, opener};
};

TEST_F(BackgroundPrintingTest, ReportsQueuedWhileOneBlockPrintsFollowInOrder) {
  const std::string first(3000, 'a');  // three blocks
  // With its line end the report is 3002 bytes, read as blocks of 1024, 1024 and 954.
  Report(first);
  EXPECT_TRUE(channel.flags.startWhenIdle);
  // One step starts the job (BACK.PRN becomes BACK.CUR); a waiting key stops the next.
  EXPECT_TRUE(background.IdleStep());
  EXPECT_TRUE(Exists("BACK.CUR"));
  EXPECT_EQ(hm.printer.bytes, "");
  hm.machine().keyboard.Push(platform::Ascii('k'));
  EXPECT_FALSE(background.IdleStep());
  EXPECT_EQ(hm.printer.bytes, "");
  hm.machine().keyboard.ReadKey();

  Report("second report");  // goes to the new BACK.PRN while the first prints
  EXPECT_FALSE(channel.flags.startWhenIdle);
  RunIdle();
  // The printer is flushed at the end of each job, which keeps the two reports apart as separate
  // jobs.
  EXPECT_EQ(hm.printer.jobs, (std::vector<std::string>{first + "\r\n", "second report\r\n"}));
  EXPECT_FALSE(Exists("BACK.CUR"));
  EXPECT_EQ(Slurp("BACK.PRN"), "");
  EXPECT_TRUE(channel.flags.spoolOpen);
  EXPECT_FALSE(background.Busy());
}

TEST_F(BackgroundPrintingTest, BusyPrinterEndsTheStepWithNoWorkSoTheKeyWaitSleeps) {
  Report("waiting for the printer");
  // Without the not-busy bit the byte is never offered, so the block position does not move and
  // the whole text can still print once the printer is ready.
  hm.printer.status = ps::kSelected;  // busy
  keys.idle().backgroundPrinting = [this] { return background.IdleStep(); };
  hm.backend.idleLimit = 200;
  const int64_t before = hm.clock.Millis();
  const int readsBefore = hm.printer.statusReads;
  EXPECT_TRUE(RunUntilKeysRunOut([&] { keys.WaitForKey(); }));
  // One status poll per idle step, each followed by a full sleep of the key wait.
  const int reads = hm.printer.statusReads - readsBefore;
  EXPECT_GE(reads, 2);
  // Between n polls lie at least n - 1 sleeps; each may fall 10 ms short of the wait time.
  EXPECT_GE(hm.clock.Millis() - before, int64_t{reads - 1} * (KeyReader::kIdleWaitMs - 10));
  hm.printer.status = ps::kReady;
  RunIdle();
  EXPECT_EQ(hm.printer.jobs, std::vector<std::string>{"waiting for the printer\r\n"});
}

TEST_F(BackgroundPrintingTest, CancellingTheCurrentJobKeepsOrDropsTheRemainingOnes) {
  struct Case {
    const char* keys;
    std::vector<std::string> printed;
  } cases[] = {
      {"YN", {"\f", "queued\r\n"}},  // the queued report prints next
      {"YY", {"\f"}},                // nothing remains
  };
  for (const Case& c : cases) {
    // The printer's list carries over from the case before, so only jobs added after this point
    // are compared.
    const auto before = static_cast<std::ptrdiff_t>(hm.printer.jobs.size());
    Report(std::string(2000, 'x'));
    background.IdleStep();  // printing starts, nothing sent yet
    Report("queued");
    hm.Type(c.keys);
    screen.popups().OpenMessageBox();
    // The first Y sends a lone form feed, since the job was running although none of its text had
    // gone out. The spool is then moved to BACK.CUR before the second question, so N prints that
    // file and Y erases it.
    background.CancelQuestions();
    EXPECT_EQ(hm.Text(12, 12, 55), "DO YOU WISH TO CANCEL THE REMAINING PRINTING JOB (Y/N)?");
    EXPECT_TRUE(channel.IsOpen());  // the spool is open again for the next report
    EXPECT_EQ(channel.Destination(), destination::kBackground);
    RunIdle();
    EXPECT_EQ(std::vector<std::string>(hm.printer.jobs.begin() + before, hm.printer.jobs.end()),
              c.printed)
        << c.keys;
    EXPECT_FALSE(Exists("BACK.CUR"));
    EXPECT_EQ(Slurp("BACK.PRN"), "");
  }
}

TEST_F(BackgroundPrintingTest, CancellingWithNothingPrintingSendsNoFormFeed) {
  Report("queued");  // about to start, not printing yet
  // The start is pending but printing is not running, so the first Y sends no form feed; the
  // second erases the queued report.
  hm.Type("YY");
  background.CancelQuestions();
  RunIdle();
  EXPECT_TRUE(hm.printer.jobs.empty());
  EXPECT_FALSE(background.Busy());
}

TEST_F(BackgroundPrintingTest, KeepingTheCurrentJobLeavesTheQueueWhereItIs) {
  Report("first");
  background.IdleStep();
  Report("second");
  // One answer is enough: with the job still printing, the questions end before the queue is
  // touched.
  hm.Type("N");
  background.CancelQuestions();
  EXPECT_TRUE(channel.flags.jobsQueued);
  channel.WriteLine("third");  // still written to the open spool
  channel.JobFinished();
  EXPECT_EQ(Slurp("BACK.PRN"), "second\r\nthird\r\n");
  RunIdle();
  EXPECT_EQ(hm.printer.jobs, (std::vector<std::string>{"first\r\n", "second\r\nthird\r\n"}));
}

TEST_F(BackgroundPrintingTest, QueueStaysInTheSpoolWhenItCannotBeRenamed) {
  // A file already named BACK.CUR makes the rename fail; the spool, closed for the attempt, is
  // opened again and appended to.
  std::ofstream(temp / "BACK.CUR") << "in the way";
  Report("queued");
  background.IdleStep();
  EXPECT_TRUE(channel.flags.jobsQueued);
  EXPECT_FALSE(channel.flags.printingRunning);
  Report("next");
  EXPECT_EQ(Slurp("BACK.PRN"), "queued\r\nnext\r\n");
  EXPECT_EQ(Slurp("BACK.CUR"), "in the way");
}

TEST_F(BackgroundPrintingTest, ExitStopsEverythingAndLeavesNoSpoolFiles) {
  Report(std::string(2000, 'x'));
  background.IdleStep();
  Report("queued");
  EXPECT_TRUE(background.ExitStops());
  background.StopAtExit();
  EXPECT_FALSE(Exists("BACK.CUR"));
  EXPECT_FALSE(Exists("BACK.PRN"));
  // The job had started but sent no byte, so the form feed is all the printer got.
  EXPECT_EQ(hm.printer.jobs, std::vector<std::string>{"\f"});
  EXPECT_EQ(channel.Destination(), destination::kBackground);  // kept for the next run
  channel.WriteLine("discarded");
  EXPECT_FALSE(Exists("BACK.PRN"));
  EXPECT_FALSE(background.IdleStep());
}

TEST_F(BackgroundPrintingTest, AbnormalEndKeepsBothFilesUnderFreeAbortNames) {
  // This name is taken, so the file being printed goes to ABORT1.BPF. Free names are sought for
  // each extension by itself, which leaves ABORT.OPF for the spool.
  std::ofstream(temp / "ABORT.BPF") << "older";
  Report(std::string(2000, 'x'));
  background.IdleStep();
  channel.WriteLine("half a report");
  background.AbortCleanUp();
  EXPECT_EQ(Slurp("ABORT.BPF"), "older");
  EXPECT_EQ(Slurp("ABORT1.BPF"), std::string(2000, 'x') + "\r\n");
  EXPECT_EQ(Slurp("ABORT.OPF"), "half a report\r\n");
  EXPECT_FALSE(Exists("BACK.CUR"));
  EXPECT_FALSE(Exists("BACK.PRN"));

  // The next start: a non-empty left-over is kept, an empty one erased.
  std::ofstream(temp / "BACK.PRN") << "left over";
  std::ofstream(temp / "BACK.CUR");
  background.KeepLeftovers();
  EXPECT_EQ(Slurp("ABORT1.OPF"), "left over");
  EXPECT_FALSE(Exists("BACK.CUR"));
  EXPECT_FALSE(Exists("ABORT2.BPF"));
}

TEST_F(BackgroundPrintingTest, DayFileStaysUnderItsNameAtAnAbnormalEnd) {
  channel.Close();
  channel.OpenFor(destination::kPrinterFile);
  channel.WriteLine("report");
  // No job is being printed and no spool is in use, so the clean-up closes the channel and renames
  // nothing.
  background.AbortCleanUp();
  EXPECT_EQ(Slurp("8JUL46.PRN"), "report\r\n");
  EXPECT_FALSE(Exists("ABORT.OPF"));
}

}  // namespace
}  // namespace kscrib
