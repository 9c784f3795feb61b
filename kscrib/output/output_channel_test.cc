#include "kscrib/output/output_channel.h"

#include <gtest/gtest.h>

#include "kscrib/output/output_test_support.h"
#include "kscrib/storage/fatal.h"
#include "platform/dos_error.h"

namespace kscrib {
namespace {

namespace ps = platform::printer_status;

struct OutputChannelTest : ::testing::Test, testing::OutputFixture {
  std::string Reset() const {
    const ControlStrings& c = settings.keptControls();
    return c[9] + c[12] + c[7] + c[4] + c[2];
  }
  // A report as the charts write one: a control string, two lines, the end.
  void Report(const std::string& text) {
    channel.WriteControl(6);
    channel.WriteLine(text);
    channel.WriteLine("second line");
    channel.EndOfReport();
    channel.JobFinished();
  }
};

TEST_F(OutputChannelTest, EachDestinationGetsTheReportItsWay) {
  const std::string bold = settings.keptControls()[6];
  // With an empty string the comparisons below could not tell a sent control string from a
  // suppressed one.
  ASSERT_FALSE(bold.empty());
  const std::string body = "Ahnentafel\r\nsecond line\r\n\f";

  ASSERT_TRUE(channel.OpenFor(destination::kPrinterFile));
  Report("Ahnentafel");
  channel.Close();
  EXPECT_EQ(Slurp("8JUL46.PRN"), bold + body + Reset() + "\r\n");

  ASSERT_TRUE(channel.OpenFor(destination::kDocumentFile));
  EXPECT_EQ(settings.controls()[1], "|");
  Report("Ahnentafel");
  channel.Close();
  EXPECT_EQ(Slurp("8JUL46.DOC"), body + "\r\n");  // control strings suppressed
  EXPECT_EQ(settings.controls(), settings.keptControls());  // and exactly restored

  ASSERT_TRUE(channel.OpenFor(destination::kTrashCan));
  Report("gone");
  channel.Close();

  ASSERT_TRUE(channel.OpenFor(destination::kPrinter));
  Report("Ahnentafel");
  Report("Pedigree");
  channel.Close();
  // EndOfReport and JobFinished both end the job, so this also shows that an end with nothing sent
  // makes no job.
  ASSERT_EQ(hm.printer.jobs.size(), 2u);  // one job per report, never per buffer
  EXPECT_EQ(hm.printer.jobs[0], bold + body + Reset() + "\r\n");
  EXPECT_EQ(hm.printer.jobs[1].substr(bold.size(), 8), "Pedigree");
}

// With UTF-8 text every destination gets the text of a report in UTF-8, the rule characters
// as their shapes, and the printer control strings byte for byte (here one with a byte that
// is no text, as an 8-bit printer command).
TEST_F(OutputChannelTest, Utf8TextReachesEveryDestinationWithControlStringsUntouched) {
  ControlStrings controls = DefaultControlStrings(true);
  controls[6] = "\x9B" "1m";
  const std::vector<uint8_t> image = NewConfigurationImage(DefaultColours(), controls);
  std::ofstream(temp / "KSCRIB.BIN", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  settings.Load([this](std::string& d) {
    d = temp.dir();
    return false;
  });
  ASSERT_EQ(settings.controls()[6], "\x9B" "1m");
  channel.SetTextEncoding(TextEncoding::kUtf8);
  const std::string text = "N\x82" "e \xCD\xCD\xBA";
  const std::string utf8 = "N\u00e9e \u2550\u2550\u2551\r\nsecond line\r\n\f";

  ASSERT_TRUE(channel.OpenFor(destination::kPrinterFile));
  Report(text);
  channel.Close();
  EXPECT_EQ(Slurp("8JUL46.PRN"), "\x9B" "1m" + utf8 + Reset() + "\r\n");

  ASSERT_TRUE(channel.OpenFor(destination::kDocumentFile));
  Report(text);
  channel.Close();
  EXPECT_EQ(Slurp("8JUL46.DOC"), utf8 + "\r\n");

  ASSERT_TRUE(channel.OpenFor(destination::kPrinter));
  Report(text);
  channel.Close();
  ASSERT_EQ(hm.printer.jobs.size(), 1u);
  EXPECT_EQ(hm.printer.jobs[0], "\x9B" "1m" + utf8 + Reset() + "\r\n");

  ASSERT_TRUE(channel.OpenFor(destination::kBackground));  // the spool the printer gets
  Report(text);
  channel.Close();
  EXPECT_EQ(Slurp("BACK.PRN"), "\x9B" "1m" + utf8 + Reset() + "\r\n");
}

TEST(TextEncoding, NamedByKscribText) {
  EXPECT_EQ(TextEncodingNamed(nullptr), TextEncoding::kCp437);
  EXPECT_EQ(TextEncodingNamed(""), TextEncoding::kCp437);
  EXPECT_EQ(TextEncodingNamed("CP437"), TextEncoding::kCp437);
  EXPECT_EQ(TextEncodingNamed("utf-8"), TextEncoding::kUtf8);
  EXPECT_EQ(TextEncodingNamed("UTF8"), TextEncoding::kUtf8);
  EXPECT_EQ(TextEncodingNamed("latin1"), std::nullopt);
}

TEST_F(OutputChannelTest, PrinterBufferGoesOutEvery128BytesAndAtTheJobEnd) {
  channel.OpenFor(destination::kPrinter);
  channel.Write(std::string(127, 'a'));
  EXPECT_EQ(hm.printer.bytes, "");
  // This is byte 128, which sends the buffer at once; the four bytes of the tail wait for
  // JobFinished and still belong to the same job, 132 bytes in all.
  channel.Write("b");
  EXPECT_EQ(hm.printer.bytes.size(), 128u);
  channel.Write("tail");
  channel.JobFinished();
  EXPECT_EQ(hm.printer.jobs, std::vector<std::string>{std::string(127, 'a') + "btail"});
}

TEST_F(OutputChannelTest, AttemptsFromTheMeasuredTime) {
  // The expected values are 384 divided by the hundredths in whole numbers, at least 1, times
  // 4096: 2 gives 192, 383 gives 1, and 900 would give 0 but is held at 1. A measured 0 counts as
  // 1.
  struct Case {
    int hundredths, attempts;
  } cases[] = {{0, 384 * 4096}, {1, 384 * 4096}, {2, 192 * 4096}, {383, 4096}, {384, 4096},
               {900, 4096}};
  for (const Case& c : cases) EXPECT_EQ(PrinterDevice::AttemptsFor(c.hundredths), c.attempts);
}

TEST_F(OutputChannelTest, DeadPrinterIsGivenUpOnAtOnceAndAKeyRetries) {
  channel.OpenFor(destination::kPrinter);
  // With a limit this high, fewer than five status reads show that the status itself ended the
  // wait, not the count.
  settings.run().printAttempts = 1000000;
  hm.printer.busyReads = 2;
  hm.printer.busyStatus = 0x28;  // busy and out of paper: nobody is there
  channel.Write("x");
  EXPECT_TRUE(RunUntilKeysRunOut([&] { channel.Flush(); }));
  EXPECT_LT(hm.printer.statusReads, 5);
  EXPECT_EQ(hm.Text(19, 12, 45), "PRINTER IS NOT RESPONDING. FIX & PRESS A KEY.");
  EXPECT_EQ(hm.Attr(19, 12), screen.Colour(colour::kMessageBox) ^ 0x80);

  // Again with a key: the rows under the box come back and the character is sent.
  screen.WriteText("under the box", 1, 12, 7);
  const std::string under = hm.Row(12);
  hm.printer.busyReads = 2;
  hm.Type(" ");
  channel.Write("y");
  channel.JobFinished();
  // The x is absent because WriteOut had emptied the buffer before the wait threw.
  EXPECT_EQ(hm.printer.jobs, std::vector<std::string>{"y"});
  EXPECT_EQ(hm.Row(12), under);
}

TEST_F(OutputChannelTest, FailingPrinterRetriesTheCharacterOrSendsTheRestToTheTrashCan) {
  channel.OpenFor(destination::kPrinter);
  hm.printer.failAfter = 3;
  hm.printer.failAfterStatus = ps::kOutOfPaper | ps::kSelected | ps::kNotBusy;
  hm.Type(" ");  // paper put in, any key
  channel.Write("abcdef");
  channel.JobFinished();
  EXPECT_EQ(hm.printer.jobs, std::vector<std::string>{"abcdef"});
  EXPECT_EQ(hm.printer.retries, 1);

  hm.printer.recoverOnRetry = false;
  hm.printer.failAfter = 2;
  hm.Key(platform::CtrlLetter('P'));
  channel.Write("ghijkl");
  channel.WriteLine("more of the report");
  // The 26 bytes written so far fit in the buffer, so the printer first fails in here and
  // JobFinished then finds the trash can.
  channel.EndOfReport();
  channel.JobFinished();
  EXPECT_EQ(channel.Destination(), destination::kTrashCan);
  EXPECT_EQ(hm.printer.bytes, "abcdef");  // the unfinished job was dropped
  EXPECT_EQ(hm.printer.drops, 1);
  EXPECT_GE(ErrorBeeps(), 1);
}

TEST_F(OutputChannelTest, JobTheTargetRefusesAtItsEndIsSentAgainAfterAKey) {
  channel.OpenFor(destination::kPrinter);
  // The characters are taken and only the job end fails, so the retry has to send the whole report
  // again.
  hm.printer.failFlushes = 1;  // the command exits non-zero
  hm.printer.failAfterStatus = ps::kTimeOut | ps::kIoError | ps::kSelected | ps::kNotBusy;
  hm.Type(" ");
  channel.WriteLine("report");
  channel.JobFinished();
  EXPECT_EQ(hm.printer.jobs, std::vector<std::string>{"report\r\n"});
  EXPECT_EQ(hm.printer.retries, 1);
  EXPECT_EQ(channel.Destination(), destination::kPrinter);

  hm.printer.failFlushes = 1;
  hm.Key(platform::CtrlLetter('P'));
  channel.WriteLine("dropped");
  channel.JobFinished();
  EXPECT_EQ(hm.printer.jobs.size(), 1u);
  EXPECT_EQ(hm.printer.drops, 1);
  EXPECT_EQ(channel.Destination(), destination::kTrashCan);
}

TEST_F(OutputChannelTest, DayFileThatCannotBeMadeFallsBack) {
  hm.files.FailOpen(".DOC", platform::dos::kAccessDenied);
  hm.Type(" ");
  ASSERT_TRUE(channel.OpenFor(destination::kDocumentFile));
  EXPECT_EQ(channel.Destination(), destination::kPrinter);
  EXPECT_EQ(settings.controls(), settings.keptControls());  // never emptied: no .DOC opened
  channel.Close();

  // The flag is set by hand and BACK.PRN does not exist yet, so OpenSpool fails to append and
  // makes the file.
  channel.flags.jobsQueued = true;  // a report waits in the queue: the output joins it
  hm.Type(" ");
  ASSERT_TRUE(channel.OpenFor(destination::kDocumentFile));
  EXPECT_EQ(channel.Destination(), destination::kBackground);
  EXPECT_TRUE(channel.flags.spoolOpen);
  channel.WriteLine("queued");
  channel.Close();
  EXPECT_EQ(Slurp("BACK.PRN"), "queued\r\n");
}

TEST_F(OutputChannelTest, PrinterIsRefusedWhileBackgroundPrintingWorks) {
  channel.flags.printingRunning = true;
  EXPECT_TRUE(RunUntilKeysRunOut([&] { channel.OpenFor(destination::kPrinter); }));
  EXPECT_NE(hm.Row(12).find("CANNOT OUTPUT TO PRINTER WHILE BACKGROUND JOB IS WORKING. PRESS A KEY..."),
            std::string::npos);
  hm.Type(" ");
  // The first call ended in the exception, so the false result needs a second one with a key
  // typed.
  EXPECT_FALSE(channel.OpenFor(destination::kPrinter));
  EXPECT_FALSE(channel.IsOpen());
}

TEST_F(OutputChannelTest, OnlyDayFilesThisRunMadeAndWroteNoTextToAreErased) {
  // Being there already, the file is opened by appending and never marked as created.
  std::ofstream(temp / "8JUL46.PRN") << "from this morning";
  channel.OpenFor(destination::kPrinterFile);  // appended to: kept
  channel.ResetPrinter();
  channel.Close();
  channel.OpenFor(destination::kDocumentFile);  // made now, nothing but control strings
  channel.ResetPrinter();
  channel.EndOfReport();
  // Closing matters: a day file still open behind the channel is passed over.
  channel.Close();
  channel.EraseUnusedDayFiles();
  EXPECT_TRUE(Exists("8JUL46.PRN"));
  EXPECT_FALSE(Exists("8JUL46.DOC"));

  channel.OpenFor(destination::kDocumentFile);  // one short typed line is kept
  channel.WriteLine("Aunt Mary");
  channel.Close();
  channel.EraseUnusedDayFiles();
  EXPECT_EQ(Slurp("8JUL46.DOC"), "Aunt Mary\r\n");
}

TEST_F(OutputChannelTest, SpoolThatCannotBeOpenedEndsTheProgramWithItsCode) {
  hm.files.FailOpen("BACK.PRN", platform::dos::kAccessDenied);
  hm.Type(" ");
  try {
    channel.OpenFor(destination::kBackground);
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, platform::dos::kAccessDenied);
  }
  // Row 11 is where PrintingAreaFailure puts its first line after clearing the screen.
  EXPECT_EQ(hm.Row(11).substr(0, 39), "There are internal problems with the pr");
}

}  // namespace
}  // namespace kscrib
