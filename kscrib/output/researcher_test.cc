#include "kscrib/output/researcher.h"

#include <gtest/gtest.h>

#include "kscrib/output/output_test_support.h"

namespace kscrib {
namespace {

using namespace std::string_literals;

TEST(ResearcherLine, PartsFromTheRecord) {
  struct Case {
    std::string record, namePart, additionalPart;
  } cases[] = {
      {"Jane Doe\0Box 12, Salem"s, "From: Jane Doe, ", "Box 12, Salem"},
      {"\0Box 12"s, "", "From: Box 12"},
      {"Box 12", "", "From: Box 12"},    // no separator: all of it is the additional text
      {"J\0Box 12"s, "From: J, ", "Box 12"},  // a one-letter name is a name
      {"Jane\0"s, "From: Jane, ", ""},
      {"", "", ""},
      {"Jane\0"s + std::string(100, 'a'), "From: Jane, ", std::string(74, 'a')},
      {std::string(100, 'a'), "", "From: " + std::string(84, 'a')},
  };
  for (const Case& c : cases) {
    const ResearcherLine line = ResearcherLine::FromRecord(c.record);
    EXPECT_EQ(line.namePart, c.namePart) << c.record;
    EXPECT_EQ(line.additionalPart, c.additionalPart) << c.record;
  }
}

struct ResearcherTest : ::testing::Test, testing::OutputFixture {
  void SaveRecord(const std::string& record) { ASSERT_EQ(settings.SaveResearcher(record), 0); }
  void RunScreen() {
    Key code = code::kNoOp;
    ResearcherScreen(keys, prompts, hotKeys, editor, settings, opener, line, code);
    EXPECT_EQ(code, code::kNoOp);
  }
  ResearcherLine line;
};

TEST_F(ResearcherTest, PrintedOnOneLineOrTheAdditionalPartOnTheNext) {
  channel.OpenFor(destination::kPrinterFile);
  ResearcherLine::FromRecord("Jane Doe\0Box 12"s).Print(channel, 95, 5);
  // The name part has 28 characters, which leaves 95 - 5 - 28 = 62 columns for 70, so the text
  // moves down and starts after 5 + 6 = 11 blanks.
  ResearcherLine::FromRecord("Jane Doe Smith-Jones\0"s + std::string(70, 'x')).Print(channel, 95, 5);
  ResearcherLine::FromRecord("\0Box 12"s).Print(channel, 95, 5);
  channel.Close();
  EXPECT_EQ(Slurp("8JUL46.PRN"), "     From: Jane Doe, Box 12\r\n"
                                 "     From: Jane Doe Smith-Jones, \r\n           " + std::string(70, 'x') + "\r\n"
                                 "     From: Box 12\r\n");
}

TEST_F(ResearcherTest, EditedTextRoundTripsThroughTheConfigurationFile) {
  SaveRecord("Old\0Text"s);
  hm.Type("E");
  hm.Key(platform::CtrlLetter('Y'));  // empties the field
  // Enter on the name goes to the additional field; Enter there ends the edit, and Q leaves the
  // screen.
  hm.Type("Jane Doe\r");
  hm.Key(platform::CtrlLetter('Y'));
  hm.Type("Box 12, Salem\r");
  hm.Type("Q");
  RunScreen();
  EXPECT_EQ(line.namePart, "From: Jane Doe, ");
  EXPECT_EQ(line.additionalPart, "Box 12, Salem");
  // A second Settings object loads the file afresh, so the check can't be met by text held in
  // memory.
  Settings reread(hm.files, temp / "KSCRIB.BIN");
  reread.Load();
  EXPECT_EQ(reread.researcher(), "Jane Doe\0Box 12, Salem"s);
}

TEST_F(ResearcherTest, NothingIsWrittenWhenNothingChanged) {
  SaveRecord("Jane\0Box"s);
  hm.Type("E");
  hm.Ext(platform::scan::kF10);
  hm.Type("Q");
  // Counted after SaveRecord, whose own write must not be included.
  const int writes = hm.files.writes;
  RunScreen();
  EXPECT_EQ(hm.files.writes, writes);
}

TEST_F(ResearcherTest, LongNameLimitsTheAdditionalField) {
  SaveRecord(std::string(40, 'n') + "\0"s);
  hm.Type("E\r");  // to the additional field
  // A name of 40 leaves a field of 83 - 40 = 43, so 7 of the 50 characters typed are not taken.
  hm.Type(std::string(50, 'a') + "\r");
  hm.Type("Q");
  RunScreen();
  EXPECT_EQ(SplitResearcher(settings.researcher()).additional, std::string(43, 'a'));
}

TEST_F(ResearcherTest, MissingConfigurationFileIsReported) {
  std::filesystem::remove(temp / "KSCRIB.BIN");
  // No keys are queued, so the run stops at the wait for a key with the message still on the
  // screen.
  EXPECT_TRUE(RunUntilKeysRunOut([&] { RunScreen(); }));
  EXPECT_EQ(hm.Text(5, 12, 33), "The file \"KSCRIB.BIN\" is missing.");
  EXPECT_EQ(hm.Text(25, 13, 29), "Press any key to continue....");
}

}  // namespace
}  // namespace kscrib
