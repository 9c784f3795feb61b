#include "kscrib/frame/fatal_screens.h"

#include <utility>

#include "kscrib/frame/exit_status.h"
#include "kscrib/frame/frame_test_support.h"
#include "kscrib/storage/fatal.h"
#include "kscrib/text/text.h"
#include "platform/dos_error.h"

namespace kscrib::frame_testing {
namespace {

// Arms a read fault at the first wait for a key on the status screen, so that the next read
// of the run fails.
void FailNextReadFromTheStatusScreen(Frame& frame, HeadlessMachine& hm, int code) {
  auto armed = std::make_shared<bool>(false);
  frame.keys().idle().backgroundPrinting = [&frame, &hm, code, armed] {
    if (frame.context().statusScreenShown && !*armed) {
      *armed = true;
      hm.files.FailRead(1, code, true);
    }
    return false;
  };
}

// One person, record 1 of PERSONS.DAT, remembered as the current person, so that the person
// screen reads that record first.
void AddCurrentPerson(platform::FileSystem& files, const std::string& dataDir,
                      const std::string& config) {
  Storage storage(files);
  DataFile persons(storage);
  persons.Open(dataDir + "PERSONS.DAT", 112);
  ASSERT_TRUE(storage.StorageOk());
  std::array<uint8_t, 112> record{};
  ASSERT_EQ(persons.Add(record.data()), 1);
  persons.Close();
  Settings settings(files, config);
  ASSERT_EQ(settings.Load().status, LoadOutcome::kOk);
  settings.SetCurrentPerson(1);
  ASSERT_EQ(settings.SaveSettingsBlock(), 0);
}

TEST_F(FrameTest, ReadFaultShowsTheIoErrorScreenAndEndsWithItsErrorCode) {
  ReadyDatabase();
  AddCurrentPerson(host_, data_, start_ + "/KSCRIB.BIN");
  FailNextReadFromTheStatusScreen(frame(), hm(), platform::dos::kDeviceReadFault);
  TitleKeys();
  hm().Type("U");
  ASSERT_FALSE(RunToEnd());  // "Press a key ..."
  const std::string lines[] = {
      "THE KINSCRIBE Input/Output Error 161 forces closing of the program.",
      "Make a note of the Error number, file name, and record number for reference.",
      "Don't be upset. But run the RECOVER selection from KSCRUTIL to maintain the",
      "integrity of your data records and index files!!",
      "That is, at the shell: kscrutil recover " + data_,
      "",
      "File " + data_ + "PERSONS.DAT Record 1          Press a key ...",
  };
  for (int i = 0; i < 7; ++i) EXPECT_EQ(At(1, 2 + i, lines[i]), lines[i]) << hm().Screen();
  // The screen it interrupted is pushed down by ten rows.
  EXPECT_EQ(At(1, 16, "Surname"), "Surname");
  EXPECT_EQ(Bells(hm()), 7);
  EXPECT_TRUE(frame().storage().OrderlyAbort());

  // After a key the program ends with the error code as its status (never 0, which a shell
  // reads as success) and leaves the files to the repair tool: the settings changed in the
  // run are not written.
  NewMachine();
  FailNextReadFromTheStatusScreen(frame(), hm(), platform::dos::kDeviceReadFault);
  TitleKeys();
  hm().Key(Ctrl('C'));
  hm().Key(Ctrl('C'));
  hm().Key(Esc());
  hm().Type("U ");
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, platform::dos::kDeviceReadFault);
  EXPECT_FALSE(Stored().options().idNumbersSuppressed);
  EXPECT_TRUE(hm().backend.script.empty());
}

// An error code becomes the exit status as it is; one that a shell would read as success
// (0, or a multiple of 256) becomes 100.
TEST(ExitStatus, ErrorCodesNeverReadAsSuccess) {
  for (auto [code, status] : {std::pair{161, 161}, {100, 100}, {101, 101}, {5, 5}, {203, 203},
                              {0, 100}, {256, 100}}) {
    EXPECT_EQ(ExitStatusOf(FatalIoError(code, "F", 1)), status) << code;
    EXPECT_EQ(ExitStatusOf(RunTimeError(code)), status) << code;
  }
  EXPECT_EQ(kExitOrderlyAbort % 256, 208);
}

TEST_F(FrameTest, TheClockStopsOnTheIoErrorScreen) {
  ReadyDatabase();
  AddCurrentPerson(host_, data_, start_ + "/KSCRIB.BIN");
  FailNextReadFromTheStatusScreen(frame(), hm(), platform::dos::kDeviceReadFault);
  TitleKeys();
  hm().Type("U");
  ASSERT_FALSE(RunToEnd());
  EXPECT_EQ(hm().Row(1), std::string(80, ' '));
}

TEST_F(FrameTest, ErrorNumberScreenLines) {
  struct Case {
    int code;
    std::string line;
  };
  const Case cases[] = {
      {100, "One of THE KINSCRIBE data or index files has been damaged."},
      {101, "Either the program disk or the data disk is out of space. Check the disks."},
      {103, "A necessary file was not opened by THE KINSCRIBE."},
      {150, "A disk in use is write-protected."},
      {202, "There is not enough internal stack space. Hmmmm. Please contact THE KINSCRIBE."},
      {203, "There is not enough internal heap space. Hmmmm. Please contact THE KINSCRIBE."},
      {208, "THE KINSCRIBE is unable to open its overlay file \"KSCRIB.OVR\"."},
      {209, "THE KINSCRIBE is unable to properly read its overlay file \"KSCRIB.OVR\"."},
      {5, "Please note the ERROR information and contact THE KINSCRIBE."},
      {204, "Please note the ERROR information and contact THE KINSCRIBE."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    NewMachine();
    Screen& screen = frame().screen();
    screen.WriteText("what was on the screen", 1, 3, 7);
    hm().machine().crt.GotoXY(1, 3);
    hm().Type("x");
    ASSERT_TRUE(Piece([&] { ShowErrorNumberScreen(frame().keys(), c.code); }));
    // Six rows inserted at the cursor, a line end, then the three lines.
    const std::string first =
        "THE KINSCRIBE has closed abnormally because of ERROR #" + std::to_string(c.code) + ".";
    EXPECT_EQ(At(1, 4, first), first);
    EXPECT_EQ(At(1, 5, c.line), c.line);
    // A damaged file: the command that repairs the database comes before the last line.
    const int lastRow = c.code == 100 ? 7 : 6;
    if (c.code == 100) {
      const std::string recover = "To repair the files, run: kscrutil recover DATADIR";
      EXPECT_EQ(At(1, 6, recover), recover);
    }
    const std::string last =
        "Please note the info and consult THE KINSCRIBE Manual. Press a key to exit.";
    EXPECT_EQ(At(1, lastRow, last), last);
    EXPECT_EQ(At(1, 9, "what was on the screen"), "what was on the screen");
    EXPECT_EQ(Bells(hm()), 2);
    EXPECT_TRUE(screen.rowClock().Suspended());
  }
}

// A run-time error during the run (here raised by an idle step, as background printing would
// raise it): the ERROR # screen, then the HALTING screen; the clean-up erases nothing, leaves
// the day's report file under its own name, saves the settings, and the program ends with the
// error number. The next start keeps the left-over spool as ABORT.OPF.
TEST_F(FrameTest, RunTimeErrorEndsThroughBothScreensAndTheAbortCleanUp) {
  ReadyDatabase();
  {
    Settings s = Stored();
    s.SetOutputDestination(2);  // the document file
    ASSERT_EQ(s.SaveSettingsBlock(), 0);
  }
  const std::string back = data_ + "BACK.PRN";
  bool raised = false;
  frame().keys().idle().backgroundPrinting = [&] {
    if (frame().context().statusScreenShown && hm().backend.script.empty() && !raised) {
      raised = true;
      WriteFile(back, "queued report");
      throw RunTimeError{203};
    }
    return false;
  };
  TitleKeys();
  Keys({Ctrl('C'), Ctrl('C'), Esc()});
  ASSERT_FALSE(RunToEnd());  // the ERROR # screen waits
  EXPECT_TRUE(ScreenHas("THE KINSCRIBE has closed abnormally because of ERROR #203."))
      << hm().Screen();
  EXPECT_TRUE(
      ScreenHas("There is not enough internal heap space. Hmmmm. Please contact THE KINSCRIBE."));
  EXPECT_TRUE(frame().database().catalogue().data(kPersons).IsOpen());  // nothing closed yet
}

// A disk error outside the storage engine at exit (KSCRIB.BIN cannot take the settings
// block) is not dropped: the run ends through the ERROR # screen with the DOS code as its
// status, never 0.
TEST_F(FrameTest, ASettingsBlockThatCannotBeWrittenAtExitIsARunTimeError) {
  ReadyDatabase();
  bool armed = false;
  // Every write fails from the first exit question on.
  const auto armAtExitQuestions = [&] {
    armed = false;
    frame().keys().idle().backgroundPrinting = [&] {
      if (!armed && At(5, 13, "DO YOU WISH") == "DO YOU WISH") {
        armed = true;
        hm().files.FailWrite(hm().files.writes + 1, platform::dos::kDiskWriteError, true);
      }
      return false;
    };
  };
  armAtExitQuestions();
  TitleKeys();
  hm().Type("QY");
  ASSERT_FALSE(RunToEnd());  // the ERROR # screen waits
  EXPECT_TRUE(armed);
  EXPECT_TRUE(ScreenHas("THE KINSCRIBE has closed abnormally because of ERROR #101."))
      << hm().Screen();

  NewMachine();
  armAtExitQuestions();
  TitleKeys();
  hm().Type("QY  ");  // then the ERROR # screen and the HALTING screen
  ASSERT_TRUE(RunToEnd()) << hm().Screen();
  EXPECT_EQ(exitCode_, platform::dos::kDiskWriteError);
}

TEST_F(FrameTest, AfterTheErrorScreensTheCleanUpKeepsWhatItCan) {
  ReadyDatabase();
  {
    Settings s = Stored();
    s.SetOutputDestination(2);  // the document file
    ASSERT_EQ(s.SaveSettingsBlock(), 0);
  }
  const std::string back = data_ + "BACK.PRN";
  bool raised = false;
  frame().keys().idle().backgroundPrinting = [&] {
    if (frame().context().statusScreenShown && hm().backend.script.size() == 2 && !raised) {
      raised = true;
      WriteFile(back, "queued report");
      throw RunTimeError{203};
    }
    return false;
  };
  TitleKeys();
  Keys({Ctrl('C'), Ctrl('C'), Esc()});
  hm().Type("  ");  // the ERROR # screen, the HALTING screen
  ASSERT_TRUE(RunToEnd()) << hm().Screen();
  EXPECT_EQ(exitCode_, 203);
  EXPECT_EQ(At(12, 13, "HALTING THE PROGRAM. CONSULT YOUR MANUAL. PRESS A KEY..."),
            "HALTING THE PROGRAM. CONSULT YOUR MANUAL. PRESS A KEY...");
  EXPECT_EQ(ReadFile(back), "queued report");
  EXPECT_TRUE(fs::exists(data_ + kToday + ".DOC"));
  EXPECT_FALSE(fs::exists(data_ + "ABORT.OPF"));
  EXPECT_TRUE(Stored().options().idNumbersSuppressed);
  EXPECT_FALSE(fs::exists(TodayText()));  // made by this run and never written
  EXPECT_FALSE(frame().database().catalogue().data(kPersons).IsOpen());
  NewMachine();
  RunToEnd();
  EXPECT_EQ(ReadFile(data_ + "ABORT.OPF"), "queued report");
  EXPECT_FALSE(fs::exists(back));
}

// A data file damaged on the disk is found at the opening: ERROR #100, naming the file.
TEST_F(FrameTest, DamagedFileAtTheOpeningIsErrorHundred) {
  ReadyDatabase();
  fs::resize_file(data_ + "PERSONS.DAT", 112 + 50);
  ASSERT_FALSE(RunToEnd());
  EXPECT_TRUE(ScreenHas("THE KINSCRIBE has closed abnormally because of ERROR #100."));
  EXPECT_TRUE(ScreenHas("One of THE KINSCRIBE data or index files has been damaged."));
  EXPECT_TRUE(ScreenHas("The damaged file is " + data_ + "PERSONS.DAT.")) << hm().Screen();
  EXPECT_TRUE(ScreenHas("To repair the files, run: kscrutil recover " + data_));
  NewMachine();
  hm().Type("  ");
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, 100);
  EXPECT_EQ(FileSize(data_ + "PERSONS.DAT"), 112 + 50);  // left for the repair tool
}

}  // namespace
}  // namespace kscrib::frame_testing
