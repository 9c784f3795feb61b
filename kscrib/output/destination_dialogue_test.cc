/*
 * Drives both screens with keys queued in advance and then checks the channel, the settings and
 * the screen rows. A key script must match the dialogue's reads exactly, including the answers to
 * the cancel questions and the key that acknowledges a refusal. The cases cover the cycle of
 * destinations, the switch of control strings, a refused printer, and the width and margin rule
 * together with its saving.
 */
#include "kscrib/output/destination_dialogue.h"

#include <gtest/gtest.h>

#include "kscrib/output/output_test_support.h"

namespace kscrib {
namespace {

struct DestinationDialogueTest : ::testing::Test, testing::OutputFixture {
  void CtrlP(int times) {
    for (int i = 0; i < times; ++i) hm.Key(platform::CtrlLetter('P'));
  }
  void Run() {
    Key code = code::kNoOp;
    DestinationDialogue(channel, background, keys, "8JUL46", code);
    EXPECT_EQ(code, code::kNoOp);
  }
  BackgroundPrinting background{channel, keys, opener};
};

TEST_F(DestinationDialogueTest, CtrlPCyclesTheFiveDestinations) {
  channel.OpenFor(destination::kPrinter);
  const char* const names[] = {"PRINTER.", "background PRINTING job.", "document file \"8JUL46.DOC\".",
                               "PRINTER file \"8JUL46.PRN\".", "KINSCRIBE trash can.", "PRINTER."};
  // No accepting key is queued, so each run stops with the row still on screen and the channel's
  // destination unchanged; every round therefore starts at the printer again, and the fifth press
  // wraps from 4 to 0.
  for (int i = 0; i <= 5; ++i) {
    CtrlP(i);
    EXPECT_TRUE(RunUntilKeysRunOut([&] { Run(); }));
    const std::string text = "PRINTER output is going to the " + std::string(names[i]) + " PRESS A KEY ...";
    EXPECT_NE(hm.Row(12).find(text), std::string::npos) << hm.Row(12);
    Key code = code::kNoOp;
    screen.popups().CloseMessageBox(code);  // the run stopped inside the dialogue
  }
  CtrlP(5);
  hm.Type(" ");
  Run();
  EXPECT_EQ(channel.Destination(), destination::kPrinter);
  EXPECT_TRUE(channel.IsOpen());
}

TEST_F(DestinationDialogueTest, LeavingTheDocumentFileRestoresTheControlStrings) {
  channel.OpenFor(destination::kPrinter);
  // Two presses go from 0 to 2; the single press further down starts at 2 and reaches 3, so
  // closing the document file is what must bring the kept strings back.
  CtrlP(2);
  hm.Type(" ");
  Run();
  EXPECT_EQ(channel.Destination(), destination::kDocumentFile);
  EXPECT_NE(settings.controls(), settings.keptControls());
  CtrlP(1);
  hm.Type(" ");
  Run();
  EXPECT_EQ(channel.Destination(), destination::kPrinterFile);
  EXPECT_EQ(settings.controls(), settings.keptControls());
  EXPECT_TRUE(Exists("8JUL46.PRN"));
}

TEST_F(DestinationDialogueTest, PrinterIsRefusedWhileBackgroundPrintsAndTheDialogueGoesOn) {
  channel.OpenFor(destination::kBackground);
  channel.WriteLine("report");
  channel.JobFinished();
  // JobFinished set startWhenIdle, which this step acts on; without it the printer would be
  // refused for a queued job, not a running one.
  background.IdleStep();  // printing starts
  ASSERT_TRUE(channel.flags.printingRunning);
  hm.Type("N");  // keep the current job
  // From the background job, 1, four presses pass 2, 3 and 4 and wrap to 0.
  CtrlP(4);      // to the printer
  hm.Type(" ");  // take it: refused
  hm.Type(" ");  // the refusal's key
  hm.Type("N");  // the cancel question again
  // The number shown survives the refusal, so one press from 0 is enough to reach 1.
  CtrlP(1);      // the background job
  hm.Type(" ");
  Run();
  EXPECT_EQ(channel.Destination(), destination::kBackground);
  EXPECT_TRUE(channel.IsOpen());
  EXPECT_TRUE(channel.flags.printingRunning);
}

TEST_F(DestinationDialogueTest, ExtraPrinterOptionsKeepWidthEightyColumnsAboveTheMargin) {
  struct Case {
    // The first row is 90 columns apart and stays; the second and fourth raise a width below 80;
    // the third lowers the margin.
    int width, margin, wantWidth, wantMargin;
  } cases[] = {{95, 5, 95, 5}, {75, 10, 90, 10}, {85, 10, 85, 5}, {79, 0, 80, 0}};
  for (const Case& c : cases) {
    int w = c.width, m = c.margin;
    FitWidthToMargin(w, m);
    EXPECT_EQ(w, c.wantWidth);
    EXPECT_EQ(m, c.wantMargin);
  }

  settings.run().printAttempts = 5000;
  hm.Type("++");     // width 97
  hm.Type("\t---");  // margin 2
  // The attempts go 5000, 4000, 5000, 4000 before x leaves.
  hm.Type("\t-+-x");  // attempts 4000, then leave
  Key code = code::kNoOp;
  ExtraPrinterOptions(keys, settings, code);
  EXPECT_EQ(code, code::kNoOp);
  EXPECT_EQ(settings.geometry().normalWidth, 97);
  EXPECT_EQ(settings.geometry().normalMargin, 2);
  EXPECT_EQ(settings.run().printAttempts, 4000);
  // The two trailing blanks in the 47 columns check the padding of the row.
  EXPECT_EQ(hm.Text(1, 4, 47), "Maximum attempts to print a character = 4000.  ");
  // A second Settings object reads the file again, which proves that the values were written and
  // not just held in memory.
  Settings reread(hm.files, temp / "KSCRIB.BIN");
  reread.Load();
  EXPECT_EQ(reread.geometry().normalWidth, 97);
  EXPECT_EQ(reread.geometry().normalMargin, 2);
}

}  // namespace
}  // namespace kscrib
