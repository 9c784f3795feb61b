/*
 * Runs FileOpener on real files in a temporary directory, once for record files and once for text
 * files. Each test follows one file from creation to erasure, and also reads or replaces its bytes
 * directly to check what is really on disk.
 */
#include "kscrib/storage/file_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kscrib/storage/test_dir.h"
#include "platform/dos_error.h"
#include "platform/posix_files.h"

namespace kscrib {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

TEST(FileOpenerTest, RecordFileCreateWriteReadCountErase) {
  TempDir tmp;
  platform::PosixFileSystem fs;
  FileOpener op(fs);
  RecordFileVar f;
  ASSERT_EQ(op.OpenRecordFile(f, tmp / "A.BIN", 4, 1), 0);
  const uint8_t r0[4] = {1, 2, 3, 4}, r2[4] = {9, 8, 7, 6};
  EXPECT_EQ(op.WriteRecord(f, 0, r0), 0);
  // Record 1 is skipped on purpose. Writing record 2 at byte 8 makes the file 12 bytes long, so
  // three records are counted.
  EXPECT_EQ(op.WriteRecord(f, 2, r2), 0);
  int count = 0;
  EXPECT_EQ(op.RecordCount(f, &count), 0);
  EXPECT_EQ(count, 3);
  uint8_t got[4] = {};
  EXPECT_EQ(op.ReadRecord(f, 2, got), 0);
  EXPECT_EQ(std::string(got, got + 4), std::string(r2, r2 + 4));
  // Record 3 would start at byte 12, which is the end of the file.
  EXPECT_EQ(op.ReadRecord(f, 3, got), platform::dos::kDiskReadError);
  EXPECT_EQ(op.Result(), platform::dos::kDiskReadError);
  EXPECT_EQ(op.Close(f), 0);
  EXPECT_EQ(ReadAll(tmp / "A.BIN").size(), 12u);

  // Reopened: a length that is not a whole number of records is refused.
  WriteAll(tmp / "A.BIN", std::string(13, 'x'));
  // Opening does not check the length. Only RecordCount notices that 13 bytes leave one over after
  // three records of 4.
  ASSERT_EQ(op.OpenRecordFile(f, tmp / "A.BIN", 4, 2), 0);
  EXPECT_EQ(op.RecordCount(f, &count), platform::dos::kDiskReadError);
  EXPECT_EQ(op.Close(f), 0);

  EXPECT_EQ(op.OpenRecordFile(f, tmp / "A.BIN", 4, 4), 0);
  EXPECT_EQ(op.OpenRecordFile(f, tmp / "A.BIN", 4, 2), platform::dos::kFileNotFound);
  EXPECT_EQ(op.Result(), platform::dos::kFileNotFound);
}

TEST(FileOpenerTest, TextFileLinesAppendAndEndMarks) {
  TempDir tmp;
  platform::PosixFileSystem fs;
  FileOpener op(fs);
  TextFileVar t;
  ASSERT_EQ(op.OpenTextFile(t, tmp / "DAY.TXT", 1), 0);
  EXPECT_EQ(op.WriteLine(t, "one"), 0);
  EXPECT_EQ(op.WriteText(t, "two\r\n"), 0);
  EXPECT_EQ(op.Close(t), 0);
  // Appending writes over a trailing Ctrl-Z.
  WriteAll(tmp / "DAY.TXT", ReadAll(tmp / "DAY.TXT") + "\x1a");
  ASSERT_EQ(op.OpenTextFile(t, tmp / "DAY.TXT", 3), 0);
  // WriteText leaves a bare LF, a bare CR and a missing last line end as they are, so the reading
  // below meets each kind.
  EXPECT_EQ(op.WriteText(t, "three\nfour\rfive"), 0);
  EXPECT_EQ(op.Close(t), 0);
  EXPECT_EQ(ReadAll(tmp / "DAY.TXT"), "one\r\ntwo\r\nthree\nfour\rfive");

  ASSERT_EQ(op.OpenTextFile(t, tmp / "DAY.TXT", 2), 0);
  std::vector<std::string> lines;
  std::string line;
  bool eof = false;
  while (op.ReadLine(t, &line, &eof) == 0 && !eof) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "five"}));
  EXPECT_EQ(op.Close(t), 0);

  // A long line crosses read blocks; text after Ctrl-Z is not read.
  std::string longLine(1500, 'L');
  // The CR comes at byte 1500, in the third block of 512, so the line is put together from three
  // reads.
  WriteAll(tmp / "DAY.TXT", longLine + "\r\nend\x1aignored\r\n");
  ASSERT_EQ(op.OpenTextFile(t, tmp / "DAY.TXT", 2), 0);
  lines.clear();
  while (op.ReadLine(t, &line, &eof) == 0 && !eof) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{longLine, "end"}));
  op.Close(t);

  EXPECT_EQ(op.OpenTextFile(t, tmp / "NONE.TXT", 2), platform::dos::kFileNotFound);
  EXPECT_EQ(op.OpenTextFile(t, tmp / "DAY.TXT", 4), 0);
  // Asks the file system itself, so the erasure is not judged by the result code alone.
  EXPECT_FALSE(fs.FileExists(tmp / "DAY.TXT"));
}

}  // namespace
}  // namespace kscrib
