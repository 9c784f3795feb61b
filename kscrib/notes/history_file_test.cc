/*
 * Checks the reading, writing and deleting of note files on real files in a temporary directory.
 * The functions under test work through files_, which can make a chosen step fail, while Bytes and
 * Put go to the disk directly, so that the exact bytes are compared.
 */
#include "kscrib/notes/history_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kscrib/storage/test_dir.h"
#include "platform/dos_error.h"
#include "platform/headless/headless.h"

namespace kscrib {
namespace {

const std::string M(1, kParagraphMark);

class HistoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory(dir_.dir() + "HISTORY"); }
  std::string Data() const { return dir_.dir() + ""; }
  std::string Bytes(const std::string& name) const {
    std::ifstream in(dir_.dir() + "HISTORY/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_.dir() + "HISTORY/" + name, std::ios::binary) << bytes;
  }

  testing::TempDir dir_;
  // host_, files_ and opener_ are each built on the one before and must be declared in this order.
  testing::NoSyncFileSystem host_;
  platform::headless::FaultFileSystem files_{host_};
  FileOpener opener_{files_};
};

TEST_F(HistoryFileTest, WritesCrLfLinesWithoutMarksAndReadsThemBack) {
  NoteText t;
  // 15 groups of five fill 75 columns and leave five, too few for the eight letters of the next
  // line. So this is a wrapped line without a mark and has to come back as one.
  const std::string a75 = "abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd ";
  t.SetLines({a75, "abcdefgh" + M, M, "\x82t\x82" + M});
  ASSERT_EQ(WriteHistoryFile(opener_, Data(), 25, t).code, 0);
  EXPECT_EQ(Bytes("K25.KSN"), a75 + "\r\nabcdefgh\r\n\r\n\x82t\x82\r\n");
  EXPECT_FALSE(files_.FileExists(HistoryWorkFileName(Data(), 25)));
  NoteText back;
  const HistoryLoad load = LoadHistoryFile(opener_, Data(), 25, back);
  EXPECT_TRUE(load.found);
  EXPECT_TRUE(load.complete);
  EXPECT_EQ(back.Lines(), t.Lines());
}

TEST_F(HistoryFileTest, ReadsLfAloneAFinalCtrlZAndAnyCase) {
  Put("k7.ksn", "one\ntwo three\n\x1A");
  NoteText t;
  EXPECT_TRUE(LoadHistoryFile(opener_, Data(), 7, t).found);
  // "two" would have fitted behind "one", so the load takes the line end for a paragraph end.
  EXPECT_EQ(t.Lines(), (std::vector<std::string>{"one" + M, "two three" + M}));
  bool found = false;
  EXPECT_EQ(PeekHistoryFile(opener_, Data(), 7, 5, &found), (std::vector<std::string>{"one", "two three"}));
  EXPECT_TRUE(found);
  // Written back under its own name, not as a twin in another case.
  ASSERT_EQ(WriteHistoryFile(opener_, Data(), 7, t).code, 0);
  EXPECT_EQ(Bytes("k7.ksn"), "one\r\ntwo three\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.dir() + "HISTORY/K7.KSN"));
}

TEST_F(HistoryFileTest, NoFileIsAnEmptyTextAndAnEmptyTextDeletesTheFile) {
  NoteText t;
  EXPECT_FALSE(LoadHistoryFile(opener_, Data(), 3, t).found);
  EXPECT_TRUE(t.Empty());
  Put("K3.KSN", "old\r\n");
  ASSERT_EQ(WriteHistoryFile(opener_, Data(), 3, t).code, 0);
  EXPECT_FALSE(files_.FileExists(HistoryFileName(Data(), 3)));
}

TEST_F(HistoryFileTest, TheLineBudgetCutsTheLoadShort) {
  std::string many;
  for (int i = 0; i < 50; ++i) many += "line " + std::to_string(i) + "\r\n";
  Put("K9.KSN", many);
  NoteText t;
  const HistoryLoad load = LoadHistoryFile(opener_, Data(), 9, t, 20);
  EXPECT_TRUE(load.found);
  EXPECT_FALSE(load.complete);
  EXPECT_EQ(t.LineCount(), 20);
}

TEST_F(HistoryFileTest, AFailedWriteKeepsTheOldFileAndTheNewTextInTheWorkFile) {
  Put("K4.KSN", "old text\r\n");
  NoteText t;
  t.SetLines({"new text" + M});
  files_.FailReplace(platform::dos::kAccessDenied);
  HistorySave saved = WriteHistoryFile(opener_, Data(), 4, t);
  EXPECT_EQ(saved.code, platform::dos::kAccessDenied);
  // The write itself succeeded, so the work file holds the whole new text and the result names it.
  EXPECT_EQ(saved.keptIn, HistoryWorkFileName(Data(), 4));
  EXPECT_EQ(Bytes("K4.KSN"), "old text\r\n");
  EXPECT_EQ(Bytes("K4.$$$"), "new text\r\n");
  files_.ClearFaults();
  // Now the writing fails, so Replace is not reached and the old file keeps its place.
  files_.FailWrite(1, 101);
  saved = WriteHistoryFile(opener_, Data(), 4, t);
  EXPECT_EQ(saved.code, 101);
  EXPECT_EQ(Bytes("K4.KSN"), "old text\r\n");
}

TEST_F(HistoryFileTest, WritingMakesAMissingHistoryDirectory) {
  std::filesystem::remove_all(dir_.dir() + "HISTORY");
  NoteText t;
  t.SetLines({"kept" + M});
  // The work file is made in HISTORY too, so the directory has to exist before it is opened.
  ASSERT_EQ(WriteHistoryFile(opener_, Data(), 12, t).code, 0);
  EXPECT_EQ(Bytes("K12.KSN"), "kept\r\n");
}

TEST_F(HistoryFileTest, DeleteHistoryFileLeavesTheFileWhileReadOnly) {
  Put("K5.KSN", "x\r\n");
  // Only an existing file can show this: without one the answer would be true in spite of
  // read-only.
  EXPECT_FALSE(DeleteHistoryFile(files_, Data(), 5, true));
  EXPECT_TRUE(files_.FileExists(HistoryFileName(Data(), 5)));
  EXPECT_TRUE(DeleteHistoryFile(files_, Data(), 5, false));
  EXPECT_FALSE(files_.FileExists(HistoryFileName(Data(), 5)));
  EXPECT_TRUE(DeleteHistoryFile(files_, Data(), 6, false));  // none to delete
}

}  // namespace
}  // namespace kscrib
