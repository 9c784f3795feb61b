/*
 * Exercises the batch PC and its two file systems through their public calls. The machine tests
 * build a BatchMachine over an empty MemoryFileSystem and the host clock, then show that a key
 * wait throws and a delay returns at once. The memory tests carry handles through writes, renames,
 * replacement and erasure and check the outcome by name with Contents. The read-only tests write a
 * real file to the host's temporary directory and open it through ReadOnlyFileSystem over
 * PosixFileSystem.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/batch/batch_machine.h"
#include "platform/batch/memory_files.h"
#include "platform/dos_error.h"
#include "platform/posix_files.h"

namespace platform::batch {
namespace {

TEST(BatchMachineTest, PollsFindNoKeyAndAKeyWaitEndsTheRun) {
  MemoryFileSystem files;
  SystemClock clock;
  BatchMachine batch(files, clock);
  Machine& m = batch.machine();
  EXPECT_FALSE(m.keyboard.KeyPressed());
  EXPECT_THROW(m.keyboard.ReadKey(), KeyWaitInBatch);
  // A wait with a limit throws too: only a timeout of 0 counts as a poll.
  EXPECT_THROW(m.keyboard.WaitKey(50), KeyWaitInBatch);
  m.video.SetCursor(1, 1);
  m.Flush();  // shows nothing, anywhere
  EXPECT_EQ(m.printer.Status() & printer_status::kSelected, 0);
  EXPECT_EQ(m.shell.Run("true"), -1);
}

// A tone or a message held for a time does not hold a batch run up.
TEST(BatchMachineTest, WaitsReturnAtOnceAndTheMonotonicTimeMovesOn) {
  MemoryFileSystem files;
  SystemClock clock;
  BatchMachine batch(files, clock);
  const int64_t hostBefore = clock.Millis();
  const int64_t before = batch.machine().clock.Millis();
  // One hour, 3,600,000 ms, is added to the machine's own clock, which wraps the host clock; the
  // host clock must show less than a minute gone.
  batch.machine().Delay(60 * 60 * 1000);
  EXPECT_LT(clock.Millis() - hostBefore, 60 * 1000);
  EXPECT_GE(batch.machine().clock.Millis() - before, 60 * 60 * 1000);
}

TEST(MemoryFileSystemTest, FilesLiveInMemoryOnly) {
  MemoryFileSystem fs;
  FileHandle h = kNoHandle;
  EXPECT_EQ(fs.Open("A.DOC", Access::kReadWrite, &h), dos::kFileNotFound);
  ASSERT_EQ(fs.Create("A.DOC", &h), dos::kOk);
  ASSERT_EQ(fs.Write(h, "hello", 5), dos::kOk);
  int64_t pos = 0;
  ASSERT_EQ(fs.Seek(h, 1, SeekFrom::kStart, &pos), dos::kOk);
  // Overwrites bytes 1 and 2 in place, so the length stays 5.
  ASSERT_EQ(fs.Write(h, "EL", 2), dos::kOk);
  ASSERT_EQ(fs.Seek(h, 0, SeekFrom::kEnd, &pos), dos::kOk);
  EXPECT_EQ(pos, 5);
  ASSERT_EQ(fs.Close(h), dos::kOk);
  EXPECT_EQ(fs.Contents("A.DOC"), "hELlo");
  ASSERT_EQ(fs.Open("A.DOC", Access::kRead, &h), dos::kOk);
  char buf[8];
  size_t got = 0;
  // Asking for 8 bytes of a 5-byte file is no error; got tells how many arrived.
  ASSERT_EQ(fs.Read(h, buf, sizeof buf, &got), dos::kOk);
  EXPECT_EQ(std::string(buf, got), "hELlo");
  EXPECT_EQ(fs.Write(h, "x", 1), dos::kAccessDenied);  // opened for reading
  fs.Close(h);
  EXPECT_FALSE(std::filesystem::exists("A.DOC"));
}

// An open file follows its file through a rename and a replace; one erased meanwhile starts
// again empty.
TEST(MemoryFileSystemTest, AnOpenFileFollowsRenamesAndErasures) {
  MemoryFileSystem fs;
  FileHandle h = kNoHandle;
  ASSERT_EQ(fs.Create("A.DOC", &h), dos::kOk);
  ASSERT_EQ(fs.Write(h, "one", 3), dos::kOk);
  ASSERT_EQ(fs.Rename("A.DOC", "B.DOC"), dos::kOk);
  // The position, 3, survives the rename, so this write appends.
  ASSERT_EQ(fs.Write(h, "two", 3), dos::kOk);
  EXPECT_EQ(fs.Contents("B.DOC"), "onetwo");
  EXPECT_FALSE(fs.FileExists("A.DOC"));
  fs.Put("C.DOC", "old");
  FileHandle c = kNoHandle;
  ASSERT_EQ(fs.Open("C.DOC", Access::kReadWrite, &c), dos::kOk);
  ASSERT_EQ(fs.Replace("B.DOC", "C.DOC"), dos::kOk);  // both handles now name C.DOC
  int64_t size = 0;
  ASSERT_EQ(fs.Size(c, &size), dos::kOk);
  // c was opened on the 3 bytes of "old" and now sees the 6 of "onetwo".
  EXPECT_EQ(size, 6);
  ASSERT_EQ(fs.Erase("C.DOC"), dos::kOk);
  ASSERT_EQ(fs.Size(h, &size), dos::kOk);
  EXPECT_EQ(size, 0);
  // Two writes had moved h to 6; going back to 0 puts the next byte at the start of the emptied
  // file.
  ASSERT_EQ(fs.Seek(h, 0, SeekFrom::kStart, nullptr), dos::kOk);
  ASSERT_EQ(fs.Write(h, "x", 1), dos::kOk);
  EXPECT_EQ(fs.Contents("C.DOC"), "x");
  // A name that was never created reads as empty.
  EXPECT_EQ(fs.Contents("D.DOC"), "");
  fs.Close(h);
  fs.Close(c);
}

TEST(ReadOnlyFileSystemTest, EveryChangeIsRefusedAndAnOpenedFileIsACopy) {
  const std::string path = std::filesystem::temp_directory_path() /
                           ("ks_read_only_test_" + std::to_string(getpid()) + ".dat");
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // it is opened below.
  std::ofstream(path) << "data";
  PosixFileSystem host;
  ReadOnlyFileSystem fs(host);
  FileHandle h = kNoHandle;
  EXPECT_EQ(fs.Open(path, Access::kReadWrite, &h), dos::kAccessDenied);
  EXPECT_EQ(fs.Open(path, Access::kWrite, &h), dos::kAccessDenied);
  EXPECT_EQ(fs.Create(path, &h), dos::kAccessDenied);
  EXPECT_EQ(fs.Lock(path, &h), dos::kAccessDenied);
  EXPECT_EQ(fs.Erase(path), dos::kAccessDenied);
  EXPECT_EQ(fs.Rename(path, path + ".x"), dos::kAccessDenied);
  // Succeeds only if the refused erase and rename really left the file in place.
  ASSERT_EQ(fs.Open(path, Access::kRead, &h), dos::kOk);
  EXPECT_EQ(fs.Write(h, "x", 1), dos::kAccessDenied);
  EXPECT_EQ(fs.Truncate(h, 0), dos::kAccessDenied);
  std::ofstream(path) << "changed meanwhile";  // by another program
  char buf[8];
  size_t got = 0;
  ASSERT_EQ(fs.Read(h, buf, sizeof buf, &got), dos::kOk);
  EXPECT_EQ(std::string(buf, got), "data");
  EXPECT_EQ(fs.Close(h), dos::kOk);
  EXPECT_EQ(fs.Close(h), dos::kInvalidHandle);
  std::remove(path.c_str());
}

// A copy is the whole file whatever its length, read from the start however the file was
// read before.
TEST(ReadOnlyFileSystemTest, AFileLongerThanAnyBufferIsCopiedWhole) {
  const std::string path = std::filesystem::temp_directory_path() /
                           ("ks_read_only_long_" + std::to_string(getpid()) + ".dat");
  std::string bytes;
  // The alphabet repeats every 26 bytes, so a block of 4096 lost or read twice would shift the
  // letters and fail the comparison.
  for (int i = 0; i < 200'001; ++i) bytes += static_cast<char>('a' + i % 26);
  std::ofstream(path, std::ios::binary) << bytes;
  PosixFileSystem host;
  ReadOnlyFileSystem fs(host);
  FileHandle h = kNoHandle;
  ASSERT_EQ(fs.Open(path, Access::kRead, &h), dos::kOk);
  int64_t size = 0;
  ASSERT_EQ(fs.Size(h, &size), dos::kOk);
  EXPECT_EQ(size, 200'001);
  // Ten bytes more than the file holds, so the read has to stop at the end by itself.
  std::string got(bytes.size() + 10, '\0');
  size_t n = 0;
  ASSERT_EQ(fs.Read(h, got.data(), got.size(), &n), dos::kOk);
  got.resize(n);
  EXPECT_EQ(got, bytes);
  int64_t pos = 0;
  EXPECT_EQ(fs.Seek(h, -1, SeekFrom::kStart, &pos), dos::kDiskReadError);
  // Counted from the end: 200,001 - 2 = 199,999, which leaves two bytes for the four asked for
  // next.
  ASSERT_EQ(fs.Seek(h, -2, SeekFrom::kEnd, &pos), dos::kOk);
  EXPECT_EQ(pos, 199'999);
  char last[4];
  ASSERT_EQ(fs.Read(h, last, sizeof last, &n), dos::kOk);
  EXPECT_EQ(std::string(last, n), bytes.substr(199'999));
  EXPECT_EQ(fs.Commit(h), dos::kOk);
  EXPECT_EQ(fs.Close(h), dos::kOk);
  // Commit has nothing to write but still checks the handle, which Close has ended.
  EXPECT_EQ(fs.Commit(h), dos::kInvalidHandle);
  EXPECT_EQ(fs.Read(h, last, sizeof last, &n), dos::kInvalidHandle);
  std::string whole;
  EXPECT_EQ(host.ReadWhole(path, &whole), dos::kOk);
  EXPECT_EQ(whole, bytes);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace platform::batch
