/*
 * Checks the test machine itself: its virtual clock, recorded tones, printer, key script and file
 * faults. Each test builds its own HeadlessMachine, so counters, scripts and faults start fresh.
 * It sets up a fake through its public members, then acts through machine() or on the fake
 * directly. Time is virtual, so a minute's delay costs no waiting.
 */
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dos_error.h"

namespace platform::headless {
namespace {

TEST(Headless, VirtualClockAdvancesByDelay) {
  HeadlessMachine hm;
  hm.clock.Set(1946, 7, 8, 9, 5, 0);
  // 61000 ms is one minute and one second, so 9:05:00 becomes 9:06:01.
  hm.machine().Delay(61000);
  DateTime d = hm.clock.Now();
  EXPECT_EQ(d.year, 1946);
  EXPECT_EQ(d.hour, 9);
  EXPECT_EQ(d.minute, 6);
  EXPECT_EQ(d.second, 1);
  EXPECT_EQ(d.dayOfWeek, 1);  // a Monday
}

TEST(Headless, SpeakerRecordsTonesAtVirtualTimes) {
  HeadlessMachine hm;
  // Bell leaves two entries: the start at 800 Hz and, 50 virtual ms later, the stop, recorded as 0
  // Hz.
  hm.machine().Bell();
  ASSERT_EQ(hm.speaker.tones.size(), 2u);
  EXPECT_EQ(hm.speaker.tones[0].hz, 800);
  EXPECT_EQ(hm.speaker.tones[1].atMs - hm.speaker.tones[0].atMs, 50);
}

TEST(Headless, PrinterCapturesAndFailsOnDemand) {
  HeadlessMachine hm;
  // The bytes a and b use up the allowance of two; c gets the fault status and is not captured.
  hm.printer.failAfter = 2;
  hm.printer.failAfterStatus = printer_status::kOutOfPaper;
  EXPECT_EQ(hm.printer.Send('a') & printer_status::kNotBusy, printer_status::kNotBusy);
  hm.printer.Send('b');
  EXPECT_EQ(hm.printer.Send('c'), printer_status::kOutOfPaper);
  EXPECT_EQ(hm.printer.bytes, "ab");
}

TEST(Headless, PollingProgramGetsKeysAfterAFewEmptyPolls) {
  HeadlessMachine hm;
  hm.Type("k");
  Keyboard& kb = hm.machine().keyboard;
  int polls = 0;
  while (!kb.KeyPressed()) ++polls;
  EXPECT_EQ(polls, hm.backend.pollsBeforeKey);
  EXPECT_EQ(kb.ReadKey(), 'k');
}

TEST(Headless, FailsTheNthWriteWithTheChosenCode) {
  char tmpl[] = "/tmp/ks_fault_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  HeadlessMachine hm;
  FileHandle h;
  ASSERT_EQ(hm.files.Create(dir + "/F.DAT", &h), dos::kOk);
  // The count starts at this call: a is write 1, b is write 2 and fails, c passes because the
  // fault is not sticky.
  hm.files.FailWrite(2, dos::kDiskWriteError);
  EXPECT_EQ(hm.files.Write(h, "a", 1), dos::kOk);
  EXPECT_EQ(hm.files.Write(h, "b", 1), dos::kDiskWriteError);
  EXPECT_EQ(hm.files.Write(h, "c", 1), dos::kOk);
  hm.files.FailRead(1, dos::kDiskReadError, true);
  char buf[2];
  size_t got;
  EXPECT_EQ(hm.files.Read(h, buf, 1, &got), dos::kDiskReadError);
  EXPECT_EQ(hm.files.Read(h, buf, 1, &got), dos::kDiskReadError);
  hm.files.FailOpen("x.dat", dos::kAccessDenied);
  FileHandle x;
  EXPECT_EQ(hm.files.Create(dir + "/X.DAT", &x), dos::kAccessDenied);
  // h is closed first, or it would hold the only place under the limit of one.
  hm.files.Close(h);
  hm.files.ClearFaults();
  hm.files.SetOpenFileLimit(1);
  FileHandle a, b;
  EXPECT_EQ(hm.files.Open("NUL", Access::kWrite, &a), dos::kOk);
  EXPECT_EQ(hm.files.Open("NUL", Access::kWrite, &b), dos::kTooManyOpenFiles);
  hm.files.Close(a);
  EXPECT_EQ(hm.files.Open("NUL", Access::kWrite, &b), dos::kOk);
  hm.files.Close(b);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform::headless
