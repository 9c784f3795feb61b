/*
 * Runs DataFile against real files in a temporary directory and checks both what its methods
 * return and the exact bytes left on disk. Expected bytes are built by hand from the record
 * layout, so a change of format shows up even if reading and writing still agree. The fixture puts
 * a fault-injecting file system between DataFile and the host, which lets a test fail a chosen
 * read, write or open and count writes. Several tests reopen the file through a second DataFile,
 * because the free list and the record count are then rebuilt from the disk.
 */
#include "kscrib/storage/data_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kscrib/storage/fatal.h"
#include "kscrib/storage/test_dir.h"
#include "platform/dos_error.h"
#include "platform/headless/headless.h"

namespace kscrib {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

// Twice the 8 header bytes, so comparing record 0 also checks its zero padding.
constexpr int kLen = 16;

// Builds a record from four 16-bit little-endian words and zeros; len must be at least 8. It
// serves for free records too: Header(-1, 0, 0, 0) is also a free record that ends the list.
// Negative numbers come out in two's complement, -1 as FF FF.
std::string Header(int firstFree, int numberFree, int int1, int int2, int len = kLen) {
  std::string h(static_cast<size_t>(len), '\0');
  auto put = [&](int at, int v) {
    h[static_cast<size_t>(at)] = static_cast<char>(v & 0xFF);
    h[static_cast<size_t>(at) + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  put(0, firstFree);
  put(2, numberFree);
  put(4, int1);
  put(6, int2);
  return h;
}

std::vector<uint8_t> Rec(char fill) { return std::vector<uint8_t>(kLen, static_cast<uint8_t>(fill)); }

// Member order matters: fs refers to host and storage to fs, so each must be constructed before
// its user and destroyed after it.
struct DataFileTest : ::testing::Test {
  TempDir tmp;
  testing::NoSyncFileSystem host;
  platform::headless::FaultFileSystem fs{host};
  Storage storage{fs};
  std::string path = tmp / "PERSONS.DAT";

  // Reports each fault as a non-fatal failure, so one run lists them all and the test goes on.
  void ExpectSound(DataFile& f) {
    std::vector<Fault> faults = f.Verify();
    for (const Fault& x : faults) ADD_FAILURE() << "record " << x.record << ": " << x.what;
  }
};

TEST_F(DataFileTest, NewFileIsOneHeaderRecord) {
  DataFile f(storage);
  f.Create(path, kLen);
  ASSERT_TRUE(storage.StorageOk());
  EXPECT_EQ(f.Length(), 1);
  EXPECT_EQ(f.UsedRecords(), 0);
  EXPECT_EQ(ReadAll(path), Header(-1, 0, 0, 0));
  ExpectSound(f);
  f.Close();
  // Only closing stores the record count, which is why Int2 was still 0 above and is 1 here, the
  // header itself being counted.
  EXPECT_EQ(ReadAll(path), Header(-1, 0, 0, 1));
}

// A record already on the free list, head or not, is never linked in again: in the file just
// made, after a reopen (the list known from the open's walk), and after New took records off.
TEST_F(DataFileTest, DeletingARecordAlreadyFreeLeavesTheListAlone) {
  DataFile f(storage);
  f.Create(path, kLen);
  for (char c : std::string("abcdef")) f.Add(Rec(c).data());  // records 1..6
  f.Delete(2);
  f.Delete(4);
  f.Delete(2);  // not the head: the list stays 4, 2
  EXPECT_EQ(f.FreeList(), (std::vector<int>{4, 2}));
  EXPECT_EQ(f.NumberFree(), 2);
  f.Close();

  DataFile g(storage);
  g.Open(path, kLen);
  ASSERT_TRUE(storage.StorageOk());
  g.Delete(2);
  g.Delete(4);
  EXPECT_EQ(g.FreeList(), (std::vector<int>{4, 2}));
  // Taking 4 off must also clear its free mark; otherwise the later Delete(4) would be ignored.
  // The list goes from 2 to 6, 2 and then to 4, 6, 2, and the two repeated deletes change nothing.
  EXPECT_EQ(g.Add(Rec('x').data()), 4);  // 4 is in use again and may be freed once more
  g.Delete(6);
  g.Delete(4);
  g.Delete(6);
  g.Delete(2);
  EXPECT_EQ(g.FreeList(), (std::vector<int>{4, 6, 2}));
  EXPECT_EQ(g.NumberFree(), 3);
  EXPECT_EQ(g.Add(Rec('y').data()), 4);
  EXPECT_EQ(g.Add(Rec('z').data()), 6);
  EXPECT_EQ(g.Add(Rec('w').data()), 2);
  // The list is empty again, so the record goes at the end: records 0 to 6 exist and the new one
  // is 7.
  EXPECT_EQ(g.Add(Rec('v').data()), 7);
  g.Delete(7);
  g.Delete(7);
  EXPECT_EQ(g.FreeList(), (std::vector<int>{7}));
  ExpectSound(g);
}

TEST_F(DataFileTest, FreeListReusesLastDeletedFirst) {
  DataFile f(storage);
  f.Create(path, kLen);
  EXPECT_EQ(f.Add(Rec('a').data()), 1);
  f.Delete(1);
  EXPECT_EQ(f.Add(Rec('b').data()), 1);
  EXPECT_EQ(f.Length(), 2);
  for (char c : std::string("cdef")) f.Add(Rec(c).data());  // records 2..5
  f.Delete(3);
  f.Delete(5);
  // Six records in the file, less two free ones and the header, leave 3.
  EXPECT_EQ(f.UsedRecords(), 3);
  ExpectSound(f);
  EXPECT_EQ(f.Add(Rec('x').data()), 5);
  EXPECT_EQ(f.Add(Rec('y').data()), 3);
  EXPECT_EQ(f.Add(Rec('z').data()), 6);
  ExpectSound(f);
  std::vector<uint8_t> got(kLen);
  f.Get(3, got.data());
  EXPECT_EQ(got, Rec('y'));
  EXPECT_TRUE(f.ValidRecordNumber(6));
  EXPECT_FALSE(f.ValidRecordNumber(0));
  EXPECT_FALSE(f.ValidRecordNumber(7));
  EXPECT_TRUE(f.OutOfRange(-1));
  EXPECT_FALSE(f.OutOfRange(0));
  EXPECT_TRUE(f.OutOfRange(7));
  // The list was empty, so record 2 becomes both head and tail: the header names it and its own
  // link is -1.
  f.Delete(2);
  f.Close();
  std::string disk = ReadAll(path);
  ASSERT_EQ(disk.size(), 7u * kLen);
  EXPECT_EQ(disk.substr(0, kLen), Header(2, 1, 0, 7));
  EXPECT_EQ(disk.substr(2 * kLen, kLen), Header(-1, 0, 0, 0));  // record 2: link to the end

  // The record count comes from the length, not from the header's Int2.
  std::string stale = Header(2, 1, 0, 99) + disk.substr(kLen);
  WriteAll(path, stale);
  DataFile g(storage);
  g.Open(path, kLen);
  ASSERT_TRUE(storage.StorageOk());
  EXPECT_EQ(g.Length(), 7);
  EXPECT_EQ(g.UsedRecords(), 5);
  ExpectSound(g);
}

TEST_F(DataFileTest, StaleHeadOfZeroIsRepairedByNew) {
  // Record 0 is the header and can never be free, yet a head of 0 passes Open. New then drops the
  // list, count included, and gives the end of the file, which is 3 for a header and two records.
  WriteAll(path, Header(0, 3, 0, 0) + std::string(2 * kLen, 'r'));
  DataFile f(storage);
  f.Open(path, kLen);
  ASSERT_TRUE(storage.StorageOk());
  EXPECT_EQ(f.New(), 3);
  EXPECT_EQ(f.FirstFree(), -1);
  EXPECT_EQ(f.NumberFree(), 0);
}

TEST_F(DataFileTest, MissingFileAndRefusedCreateAreReportedNotFatal) {
  DataFile f(storage);
  // Set to true first, so that the false seen below must come from Open.
  storage.SetStorageOk(true);
  f.Open(tmp / "NONE.DAT", kLen);
  EXPECT_FALSE(storage.StorageOk());
  EXPECT_EQ(storage.LastIoResult(), platform::dos::kFileNotFound);
  fs.FailOpen("DENIED.DAT", platform::dos::kAccessDenied);
  f.Create(tmp / "DENIED.DAT", kLen);
  EXPECT_FALSE(storage.StorageOk());
}

TEST_F(DataFileTest, DosErrorsThrowWithCodeFileAndRecord) {
  {
    DataFile f(storage);
    f.Create(path, kLen);
    for (int i = 0; i < 60; ++i) f.Add(Rec('p').data());
    f.Close();
  }
  DataFile f(storage);
  f.Open(path, kLen);
  std::vector<uint8_t> buf(kLen);
  // Armed after Open, so that the reads of opening do not use up the fault and it hits the read of
  // record 57.
  fs.FailRead(1, platform::dos::kDeviceReadFault);
  try {
    f.Get(57, buf.data());
    FAIL() << "no error";
  } catch (const FatalIoError& e) {
    EXPECT_EQ(e.code, platform::dos::kDeviceReadFault);
    EXPECT_EQ(e.file, path);
    EXPECT_EQ(e.record, 57);
  }
  fs.FailWrite(1, platform::dos::kDiskWriteError);
  try {
    f.Put(12, buf.data());
    FAIL() << "no error";
  } catch (const FatalIoError& e) {
    EXPECT_EQ(e.code, platform::dos::kDiskWriteError);
    EXPECT_EQ(e.record, 12);
  }
  // A failed commit is reported as 240 on the whole file.
  storage.SetWriteVerification(true);
  fs.FailWrite(3, platform::dos::kDiskWriteError);  // record, header, commit
  try {
    f.Put(12, buf.data());
    FAIL() << "no error";
  } catch (const FatalIoError& e) {
    EXPECT_EQ(e.code, 240);
    EXPECT_EQ(e.record, 0);
  }
  // While the program is ending, errors are not reported again.
  storage.SetWriteVerification(false);
  // The error no longer throws, but its code is still kept for LastIoResult.
  storage.SetOrderlyAbort(true);
  fs.FailWrite(1, platform::dos::kDiskWriteError);
  EXPECT_NO_THROW(f.Put(12, buf.data()));
  EXPECT_EQ(storage.LastIoResult(), platform::dos::kDiskWriteError);
}

TEST_F(DataFileTest, WriteVerificationPutsHeaderAndCommitOnDisk) {
  DataFile f(storage);
  f.Create(path, kLen);
  storage.SetWriteVerification(true);
  int before = fs.writes;
  f.Add(Rec('a').data());
  EXPECT_EQ(fs.writes - before, 3);  // record, header, commit
  f.Add(Rec('b').data());
  f.Delete(1);
  // Without any close, the disk already holds the header of this moment.
  std::string disk = ReadAll(path);
  ASSERT_EQ(disk.size(), 3u * kLen);
  EXPECT_EQ(disk.substr(0, kLen), Header(1, 1, 0, 3));
  EXPECT_EQ(disk.substr(2 * kLen, kLen), std::string(kLen, 'b'));
}

TEST_F(DataFileTest, ReadOnlyModeLeavesTheDiskUnchanged) {
  DataFile f(storage);
  f.Create(path, kLen);
  f.Add(Rec('a').data());
  f.Add(Rec('b').data());
  f.Delete(1);
  storage.SetReadOnly(true);  // writes the header of the changes made so far
  const std::string locked = ReadAll(path);
  EXPECT_EQ(locked.substr(0, kLen), Header(1, 1, 0, 3));
  // With writing allowed, the first call would take record 1 off the list and the second would
  // give 3.
  EXPECT_EQ(f.New(), 1);  // the free record, left in the list
  EXPECT_EQ(f.New(), 1);
  f.Put(2, Rec('z').data());
  f.Delete(2);
  // Verification makes Put flush as well, so this checks that the flush also respects read-only
  // mode.
  storage.SetWriteVerification(true);
  f.Put(1, Rec('q').data());
  f.Flush();
  f.Close();
  EXPECT_EQ(ReadAll(path), locked);
  f.Create(path, kLen);  // nothing, not even truncation
  EXPECT_EQ(ReadAll(path), locked);
}

// Damaged files end with error 100, and closing them writes nothing.
TEST_F(DataFileTest, DamagedFilesAreRefusedAndLeftAsTheyWere) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Records 1 to 3: one in use, then free record 2 ending the list, then record 3 linking to 2. A
  // header of head 3 and count 2 would make this a sound file, so each case that uses it breaks
  // one thing only.
  const std::string body = std::string(kLen, 'a') + Header(-1, 0, 0, 0) + Header(2, 0, 0, 0);
  const Case cases[] = {
      {"empty file", ""},
      {"truncated header", Header(-1, 0, 0, 0).substr(0, 5)},
      {"length not whole records", Header(-1, 0, 0, 0) + body + "x"},
      {"head outside the file", Header(9, 1, 0, 0) + body},
      {"negative head", Header(-7, 1, 0, 0) + body},
      {"impossible free count", Header(2, 40, 0, 0) + body},
      {"free list loops", Header(3, 2, 0, 0) + std::string(kLen, 'a') + Header(3, 0, 0, 0) +
                              Header(2, 0, 0, 0)},
      {"free link outside", Header(2, 2, 0, 0) + std::string(kLen, 'a') + Header(77, 0, 0, 0) +
                                Header(-1, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(path, c.bytes);
    DataFile f(storage);
    try {
      f.Open(path, kLen);
      FAIL() << "opened";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.code, kDamagedFile);
    }
    // The mark has to survive the exception from Open, since it is what stops Close from writing a
    // header over the evidence.
    EXPECT_TRUE(f.Damaged());
    f.Close();
    EXPECT_EQ(ReadAll(path), c.bytes);
  }
}

TEST_F(DataFileTest, ReferencesOutsideTheFileAreRunTimeErrors) {
  DataFile f(storage);
  f.Create(path, kLen);
  f.Add(Rec('a').data());
  std::vector<uint8_t> buf(kLen);
  EXPECT_THROW(f.Get(5, buf.data()), RunTimeError);
  EXPECT_THROW(f.Get(-1, buf.data()), RunTimeError);
  // Record 2 is one past the end, as the file holds only records 0 and 1; Put refuses it rather
  // than growing the file.
  EXPECT_THROW(f.Put(2, buf.data()), RunTimeError);
  EXPECT_THROW(f.Delete(0), RunTimeError);
  EXPECT_THROW(f.Delete(3), RunTimeError);
  ExpectSound(f);
}

// Fail the N-th write for N = 1, 2, ...: with write verification on, the file reopened
// afterwards is always consistent and holds every record whose Put completed.
TEST_F(DataFileTest, FailingEachWriteInTurnLeavesAConsistentFile) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("failing write " + std::to_string(n));
    fs.ClearFaults();
    // Indexed by record number; 0 means nothing is promised about that record.
    std::vector<char> done(12, 0);  // content of each record known to be on disk
    bool failed = false;
    {
      Storage s(fs);
      s.SetWriteVerification(true);
      DataFile f(s);
      f.Create(path, kLen);
      // Armed after Create, so write 1 belongs to the first Add. Each Add makes three writes: with
      // n = 4 the second Add fails on its record, and only done[1] is set.
      fs.FailWrite(n, platform::dos::kDiskWriteError);
      try {
        char c = 'a';
        // The entry is set only if Add returns; when it throws, the record may or may not be on
        // disk and is not checked.
        for (int i = 0; i < 6; ++i, ++c) done[static_cast<size_t>(f.Add(Rec(c).data()))] = c;
        // Cleared before the Delete, because a delete that fails halfway may already have
        // overwritten the record.
        done[2] = 0;
        f.Delete(2);
        done[4] = 0;
        f.Delete(4);
        int r = f.Add(Rec('x').data());
        done[static_cast<size_t>(r)] = 'x';
        f.Close();
      } catch (const FatalIoError& e) {
        EXPECT_EQ(e.file, path);
        failed = true;
      }
    }
    // The scope above has ended without a Close after a failure, and the destructor writes
    // nothing, so the disk is as the failed write left it. Faults are cleared so that reopening
    // runs undisturbed.
    fs.ClearFaults();
    Storage s(fs);
    DataFile g(s);
    g.Open(path, kLen);
    ASSERT_TRUE(s.StorageOk());
    ExpectSound(g);
    std::vector<uint8_t> buf(kLen);
    for (int r = 1; r < static_cast<int>(done.size()); ++r) {
      if (!done[static_cast<size_t>(r)]) continue;
      ASSERT_TRUE(g.ValidRecordNumber(r));
      g.Get(r, buf.data());
      EXPECT_EQ(buf, Rec(done[static_cast<size_t>(r)])) << "record " << r;
    }
    // A run without a failure means n has passed the last write of the sequence, so every write
    // has been failed once.
    if (!failed) break;
  }
}

}  // namespace
}  // namespace kscrib
