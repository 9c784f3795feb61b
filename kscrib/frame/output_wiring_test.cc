// The output subsystem as the frame reaches it: Ctrl-P and its panel row, the screen to the
// document file, the exit questions with background printing, R on the status screen.
#include <gtest/gtest.h>

#include "kscrib/frame/frame.h"
#include "kscrib/frame/frame_test_support.h"

namespace kscrib::frame_testing {
namespace {

namespace ps = platform::printer_status;

TEST_F(FrameTest, CtrlPChoosesTheDocumentFileAndShiftF9WritesTheScreenToIt) {
  ReadyDatabase();
  TitleKeys();
  Keys({Ctrl('P'), Ctrl('P'), Ctrl('P'), platform::Ascii(' ')});  // printer, queue, document
  hm().Ext(92);  // Shift-F9
  ASSERT_FALSE(RunToEnd());  // back at the menu prompt
  EXPECT_TRUE(ScreenHas("PRINTER output is going to the document file \"" + std::string(kToday) +
                        ".DOC\"."));
  const std::string doc = ReadFile(data_ + kToday + ".DOC");
  EXPECT_EQ(doc.size(), 2 + 25 * 82 + 2u);
  EXPECT_NE(doc.find("CURRENT STATUS REPORT"), std::string::npos);
}

// With the printer busy the captured screen waits in BACK.CUR.
class BackgroundExitTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ReadyDatabase();
    Settings s = Stored();
    s.SetOutputDestination(1);
    ASSERT_EQ(s.SaveSettingsBlock(), 0);
    hm().printer.status = ps::kSelected;
    TitleKeys();
    hm().Ext(92);  // Shift-F9 into the queue
  }
};

TEST_F(BackgroundExitTest, EscapeAtTheSecondQuestionLeavesBackgroundPrintingAlone) {
  hm().Type("QY");  // cancel the background printing ...
  Keys({Esc()});    // ... but not the exit after all
  ASSERT_FALSE(RunToEnd());
  EXPECT_TRUE(frame().output().channel.flags.printingRunning);
  EXPECT_EQ(FileSize(data_ + "BACK.CUR"), 2 + 25 * 82 + 2);
}

TEST_F(BackgroundExitTest, ExitWithPrintingCancelledLeavesNoSpoolFiles) {
  hm().Type("QYY");
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(exitCode_, 0);
  EXPECT_FALSE(fs::exists(data_ + "BACK.CUR"));
  EXPECT_FALSE(fs::exists(data_ + "BACK.PRN"));
}

TEST_F(FrameTest, ResearcherScreenFromTheStatusScreen) {
  ReadyDatabase();
  TitleKeys();
  hm().Type("R");
  ASSERT_FALSE(RunToEnd());
  EXPECT_TRUE(ScreenHas("<<< EDIT RESEARCHER INFORMATION >>>"));
}

}  // namespace
}  // namespace kscrib::frame_testing
