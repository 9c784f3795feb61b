/*
 * Runs PosixFileSystem against the real host file system, inside a scratch directory that is made
 * before each fixture test and removed after it. Files are laid down directly with std::filesystem
 * and streams, then reached through fs_ by paths in another case or with backslashes. What fs_
 * changes is often looked at again from the host side, where spelling counts exactly. Outcomes are
 * compared as DOS error codes, and the last test checks the mapping from errno without touching
 * any file. Two tests fork, and their children leave by _exit so that they do not run the
 * fixture's teardown on the parent's directory.
 */
#include "platform/posix_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dos_error.h"

namespace platform {
namespace {

class PosixFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the template has to be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/ks_files_XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  // remove_all deletes a symbolic link itself and does not follow it, so the links made by a test
  // go without their targets being visited through them.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
  PosixFileSystem fs_;
};

TEST_F(PosixFilesTest, FindsExistingNamesWhateverTheirCase) {
  std::filesystem::create_directory(dir_ + "/HISTORY");
  std::ofstream(dir_ + "/HISTORY/K12.KSN") << "note";
  FileHandle h;
  // One path mixes the host's slashes in dir_ with backslashes, and both the folder and the file
  // differ in case from what is on disk.
  ASSERT_EQ(fs_.Open(dir_ + "\\history\\k12.ksn", Access::kRead, &h), dos::kOk);
  // The buffer is larger than the four-byte file, so this also shows that a short read counts as
  // success and reports its length in got.
  char buf[8];
  size_t got = 0;
  EXPECT_EQ(fs_.Read(h, buf, sizeof buf, &got), dos::kOk);
  EXPECT_EQ(std::string(buf, got), "note");
  EXPECT_EQ(fs_.Close(h), dos::kOk);
  // Creating a file that exists in another case reuses it rather than making a twin.
  ASSERT_EQ(fs_.Create(dir_ + "/History/k12.KSN", &h), dos::kOk);
  fs_.Close(h);
  // The count comes from the host, where K12.KSN and k12.KSN could exist side by side; a twin
  // would make it 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ + "/HISTORY"),
                          std::filesystem::directory_iterator()), 1);
  // A new file keeps the spelling given.
  ASSERT_EQ(fs_.Create(dir_ + "/Person.IXN", &h), dos::kOk);
  fs_.Close(h);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/Person.IXN"));
}

// A folder's names in one look, as spelled there; a move into a folder that has no other
// spelling of the name keeps the name as given, the folders on the way found in any case.
TEST_F(PosixFilesTest, FolderNamesAndAMoveUnderTheNameAsGiven) {
  std::filesystem::create_directory(dir_ + "/history");
  std::ofstream(dir_ + "/history/k1.ksn") << "old";
  std::ofstream(dir_ + "/K2.KSN") << "new";
  std::vector<std::string> names;
  ASSERT_TRUE(fs_.FolderNames(dir_ + "/HISTORY/", &names));
  EXPECT_EQ(names, std::vector<std::string>{"k1.ksn"});
  EXPECT_FALSE(fs_.FolderNames(dir_ + "/missing", &names));
  // The source is matched to K2.KSN and the folder to history, while the last component stays
  // K2.KSN because nothing in that folder matches it.
  ASSERT_EQ(fs_.ReplaceNew(dir_ + "/k2.ksn", dir_ + "\\HISTORY\\K2.KSN"), dos::kOk);
  std::string moved;
  EXPECT_EQ(fs_.ReadWhole(dir_ + "/history/K2.KSN", &moved), dos::kOk);
  EXPECT_EQ(moved, "new");
  EXPECT_EQ(fs_.ReplaceNew(dir_ + "/K3.KSN", dir_ + "/HISTORY/K3.KSN"), dos::kFileNotFound);
}

// Needs a case-sensitive host directory, since the two files differ only in case. Each component
// is judged by itself: in /history/k12.ksn the folder is missing as spelled and becomes HISTORY,
// after which k12.ksn exists exactly and must not turn into K12.KSN.
TEST_F(PosixFilesTest, TheSpellingGivenWinsWhereItExistsAndOnlyMissingPartsAreMatched) {
  std::filesystem::create_directory(dir_ + "/HISTORY");
  std::ofstream(dir_ + "/HISTORY/K12.KSN") << "upper";
  std::ofstream(dir_ + "/HISTORY/k12.ksn") << "lower";
  struct Case {
    const char* path;
    const char* contents;
  };
  const Case cases[] = {
      {"/HISTORY/K12.KSN", "upper"},          {"/HISTORY/k12.ksn", "lower"},
      {"/history/K12.KSN", "upper"},          {"/history/k12.ksn", "lower"},
      {"\\History\\k12.ksn", "lower"},        {"/HISTORY/./K12.KSN", "upper"},
      {"/history/../HISTORY/k12.ksn", "lower"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FileHandle h = kNoHandle;
    ASSERT_EQ(fs_.Open(dir_ + c.path, Access::kRead, &h), dos::kOk);
    char buf[8];
    size_t got = 0;
    EXPECT_EQ(fs_.Read(h, buf, sizeof buf, &got), dos::kOk);
    EXPECT_EQ(std::string(buf, got), c.contents);
    fs_.Close(h);
    EXPECT_TRUE(fs_.FileExists(dir_ + c.path));
    EXPECT_FALSE(fs_.DirExists(dir_ + c.path));
  }
  EXPECT_TRUE(fs_.DirExists(dir_ + "/history"));
  EXPECT_FALSE(fs_.FileExists(dir_ + "/history"));
  EXPECT_FALSE(fs_.FileExists(dir_ + "/history/K13.KSN"));
  // The doubled slash yields no empty component, and only the folder that was absent as spelled is
  // changed.
  EXPECT_EQ(fs_.HostPath(dir_ + "/history//k12.ksn"), dir_ + "/HISTORY/k12.ksn");
}

// A regular file in one read; a pipe, which has no length, to its end.
TEST_F(PosixFilesTest, ReadWholeReadsAFileOrAPipeToItsEnd) {
  std::ofstream(dir_ + "/PERSONS.DAT", std::ios::binary) << std::string(70000, 'p');
  // Starts non-empty so that a ReadWhole that appended to the caller's string would be caught.
  std::string bytes = "old";
  ASSERT_EQ(fs_.ReadWhole(dir_ + "/persons.dat", &bytes), dos::kOk);
  EXPECT_EQ(bytes, std::string(70000, 'p'));
  EXPECT_EQ(fs_.ReadWhole(dir_ + "/NOFILE.DAT", &bytes), dos::kFileNotFound);
  EXPECT_EQ(fs_.ReadWhole(dir_, &bytes), dos::kAccessDenied);
  const std::string fifo = dir_ + "/KSCRIB.BIN";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing waits for a reader, so the writer has to be another process. Its
  // 100000 bytes exceed the usual 64 KiB pipe capacity, so they cannot all be waiting at once and
  // the reader must go on until end of file.
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // The temporary stream is flushed and closed at the end of this statement; _exit would not
    // flush it.
    std::ofstream(fifo, std::ios::binary) << std::string(100000, 'f');
    _exit(0);
  }
  ASSERT_EQ(fs_.ReadWhole(fifo, &bytes), dos::kOk);
  EXPECT_EQ(bytes, std::string(100000, 'f'));
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
}

TEST_F(PosixFilesTest, ReportsDosErrorCodes) {
  FileHandle h;
  EXPECT_EQ(fs_.Open(dir_ + "/NOFILE.DAT", Access::kRead, &h), dos::kFileNotFound);
  // The host reports ENOENT both for a missing file and for a missing folder on the way, so
  // telling these two codes apart takes more than errno.
  EXPECT_EQ(fs_.Open(dir_ + "/NODIR/X.DAT", Access::kRead, &h), dos::kPathNotFound);
  EXPECT_EQ(fs_.Open(dir_, Access::kRead, &h), dos::kAccessDenied);
  EXPECT_EQ(fs_.ChangeDir(dir_ + "/NODIR"), dos::kPathNotFound);
  EXPECT_EQ(fs_.Erase(dir_ + "/NOFILE.DAT"), dos::kFileNotFound);
  EXPECT_EQ(fs_.MakeDir(dir_ + "/D"), dos::kOk);
  EXPECT_EQ(fs_.MakeDir(dir_ + "/D"), dos::kAccessDenied);
  EXPECT_TRUE(fs_.DirExists(dir_ + "/d"));
}

TEST_F(PosixFilesTest, SeekTruncateSizeAndRename) {
  FileHandle h;
  ASSERT_EQ(fs_.Create(dir_ + "/A.DAT", &h), dos::kOk);
  ASSERT_EQ(fs_.Write(h, "0123456789", 10), dos::kOk);
  int64_t pos = 0;
  ASSERT_EQ(fs_.Seek(h, 4, SeekFrom::kStart, &pos), dos::kOk);
  EXPECT_EQ(pos, 4);
  ASSERT_EQ(fs_.Truncate(h, 4), dos::kOk);
  int64_t size = 0;
  fs_.Size(h, &size);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(fs_.Commit(h), dos::kOk);
  fs_.Close(h);
  ASSERT_EQ(fs_.Create(dir_ + "/B.DAT", &h), dos::kOk);
  fs_.Close(h);
  // A plain rename on the host would silently overwrite B.DAT; Rename has to refuse an existing
  // target and leave the source in place for the next call.
  EXPECT_EQ(fs_.Rename(dir_ + "/a.dat", dir_ + "/B.DAT"), dos::kAccessDenied);
  EXPECT_EQ(fs_.Rename(dir_ + "/a.dat", dir_ + "/C.DAT"), dos::kOk);
  EXPECT_TRUE(fs_.FileExists(dir_ + "/C.DAT"));
  // The replacing rename takes the place of a file found in another case, leaving no twin.
  EXPECT_EQ(fs_.Replace(dir_ + "/c.dat", dir_ + "/b.dat"), dos::kOk);
  EXPECT_FALSE(fs_.FileExists(dir_ + "/C.DAT"));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/B.DAT"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/b.dat"));
  ASSERT_EQ(fs_.Open(dir_ + "/B.DAT", Access::kRead, &h), dos::kOk);
  fs_.Size(h, &size);
  fs_.Close(h);
  // B.DAT was created empty, so a size of 4 proves that it now holds the truncated A.DAT, which
  // came here by way of C.DAT.
  EXPECT_EQ(size, 4);
  int64_t free = 0;
  EXPECT_EQ(fs_.FreeSpace(dir_, &free), dos::kOk);
  EXPECT_GT(free, 0);
}

TEST_F(PosixFilesTest, DriveLettersAndNulDevice) {
  fs_.SetDriveRoot('D', dir_);
  std::ofstream(dir_ + "/X.TXT") << "x";
  // The drive was set as D and is named as d, so the letter's case does not matter either.
  EXPECT_TRUE(fs_.FileExists("d:\\x.txt"));
  FileHandle h;
  EXPECT_EQ(fs_.Open("NUL", Access::kWrite, &h), dos::kOk);
  fs_.Close(h);
}

TEST_F(PosixFilesTest, ALockRefusesASecondHolderUntilItsOwnerEnds) {
  const std::string lock = dir_ + "/KSCRIB.LCK";
  FileHandle first = kNoHandle, second = kNoHandle;
  ASSERT_EQ(fs_.Lock(lock, &first), dos::kOk);
  // Both attempts come from one process, so the lock must belong to the open handle; classic fcntl
  // record locks would grant the second one.
  EXPECT_EQ(fs_.Lock(lock, &second), dos::kSharingViolation);
  EXPECT_EQ(second, kNoHandle);
  fs_.Close(first);
  ASSERT_EQ(fs_.Lock(lock, &second), dos::kOk);
  fs_.Close(second);

  // A process that dies holding the lock leaves nothing behind that blocks.
  pid_t child = fork();
  if (child == 0) {
    FileHandle h = kNoHandle;
    _exit(fs_.Lock(lock, &h) == dos::kOk ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Exit status 0 means the child really held the lock when it ended; without that, the parent's
  // success below would prove nothing.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(fs_.Lock(lock, &first), dos::kOk);
  fs_.Close(first);
}

// Nothing is created, written, cut or locked through a link: the target stays as it was.
// A link is read through, and a folder on the way may be one.
TEST_F(PosixFilesTest, NoFileIsWrittenThroughALink) {
  namespace fs = std::filesystem;
  const std::string target = dir_ + "/target";
  std::ofstream(target) << "the user's file";
  fs::create_symlink(target, dir_ + "/SEARCH.DAT");
  // Creating through a dangling link would make its target on the host, which is why nowhere is
  // checked for afterwards.
  fs::create_symlink(dir_ + "/nowhere", dir_ + "/KSCRIB.JNL");  // a link to nothing yet
  FileHandle h = kNoHandle;
  EXPECT_EQ(fs_.Create(dir_ + "/SEARCH.DAT", &h), dos::kAccessDenied);
  EXPECT_EQ(fs_.Create(dir_ + "/KSCRIB.JNL", &h), dos::kAccessDenied);
  // The link is found here by the case-insensitive look-up, and the refusal must hold for the name
  // found as well as for an exact one.
  EXPECT_EQ(fs_.Open(dir_ + "/search.dat", Access::kReadWrite, &h), dos::kAccessDenied);
  EXPECT_EQ(fs_.Open(dir_ + "/SEARCH.DAT", Access::kWrite, &h), dos::kAccessDenied);
  EXPECT_EQ(fs_.Lock(dir_ + "/SEARCH.DAT", &h), dos::kAccessDenied);
  EXPECT_FALSE(fs::exists(dir_ + "/nowhere"));
  std::string bytes;
  EXPECT_EQ(fs_.ReadWhole(dir_ + "/SEARCH.DAT", &bytes), dos::kOk);
  EXPECT_EQ(bytes, "the user's file");
  EXPECT_TRUE(fs_.IsLink(dir_ + "/SEARCH.DAT"));
  EXPECT_TRUE(fs_.IsLink(dir_ + "/KSCRIB.JNL"));
  EXPECT_FALSE(fs_.IsLink(target));

  fs::create_directory(dir_ + "/real");
  fs::create_directory_symlink(dir_ + "/real", dir_ + "/data");
  // Only the last component may not be a link when writing; data is followed, and the file lands
  // in real.
  ASSERT_EQ(fs_.Create(dir_ + "/data/PERSONS.DAT", &h), dos::kOk);
  EXPECT_EQ(fs_.Write(h, "x", 1), dos::kOk);
  EXPECT_EQ(fs_.Close(h), dos::kOk);
  EXPECT_TRUE(fs::exists(dir_ + "/real/PERSONS.DAT"));
}

TEST(DosError, OneTableForErrno) {
  EXPECT_EQ(DosErrorFromErrno(ENOSPC, IoOp::kWrite), dos::kDiskWriteError);
  EXPECT_EQ(DosErrorFromErrno(EIO, IoOp::kRead), dos::kDiskReadError);
  EXPECT_EQ(DosErrorFromErrno(EACCES, IoOp::kOpen), dos::kAccessDenied);
  EXPECT_EQ(DosErrorFromErrno(EMFILE, IoOp::kOpen), dos::kTooManyOpenFiles);
  // An errno without an entry of its own falls back on the operation: 12345 during a write gives
  // the write error.
  EXPECT_EQ(DosErrorFromErrno(12345, IoOp::kWrite), dos::kDiskWriteError);
}

}  // namespace
}  // namespace platform
