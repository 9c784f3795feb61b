/*
 * Drives IndexFile through its public calls and compares the results with fixed bytes on disk,
 * with a sorted model, and with what Verify reports about the whole tree. A Storage with a page
 * pool sits on a file system that can be told to fail a chosen write. Changed pages may stay in
 * that pool, so the file's bytes are read only after something has written them out, such as
 * Flush, Close or the switch to read-only. The tests on damaged or half-written files reopen them
 * and expect either a usable index or the damaged-file error.
 */
#include "kscrib/storage/index_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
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

// The members build on one another: fs wraps host, and storage works through fs. Each index is a
// local of its test, so it is destroyed before storage, whose pool slots its destructor frees.
struct IndexFileTest : ::testing::Test {
  TempDir tmp;
  testing::NoSyncFileSystem host;
  platform::headless::FaultFileSystem fs{host};
  Storage storage{fs};

  // Reports each fault and carries on, so one broken tree shows all its faults in a single run.
  static void ExpectSound(IndexFile& ix) {
    for (const Fault& f : ix.Verify()) ADD_FAILURE() << "page " << f.record << ": " << f.what;
  }
  // Keys in index order, read with Next from no position.
  static std::vector<std::pair<std::string, int>> Walk(IndexFile& ix) {
    std::vector<std::pair<std::string, int>> out;
    // Next continues from the current position, so without this a walk would begin in the middle
    // after an earlier search.
    ix.ClearPosition();
    int d = 0;
    std::string k;
    while (ix.Next(d, k)) out.emplace_back(k, d);
    return out;
  }
};

// The zero padding makes string order equal number order up to 999: K009 comes before K010, where
// K9 would come after K10.
std::string Key(int i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "K%03d", i);
  return buf;
}

TEST_F(IndexFileTest, PagesArePackedToTheKeyLength) {
  // A page is a count byte, a two-byte reference to its first child and 32 items, each of two
  // bytes data, two bytes child, a length byte and the key: 3 + 32 * (5 + 2) = 227 and 3 + 32 * (5
  // + 15) = 643.
  EXPECT_EQ(PageRecLen(2), 227);
  EXPECT_EQ(PageRecLen(15), 643);
  std::string path = tmp / "Spouse.IX#";
  IndexFile ix(storage);
  ix.Create(path, 2, true);
  ASSERT_TRUE(storage.StorageOk());
  EXPECT_EQ(ReadAll(path).size(), 227u);
  // The keys hold binary bytes, so their length is given explicitly; as a plain literal, the key
  // 00 03 would end at its zero byte and be empty. The reference 0x0105 has two different bytes,
  // which shows that the low one is stored first.
  EXPECT_TRUE(ix.AddKey(0x0105, std::string("\x01\x07", 2)));
  EXPECT_TRUE(ix.AddKey(9, std::string("\x00\x03", 2)));
  ix.Close();
  std::string disk = ReadAll(path);
  ASSERT_EQ(disk.size(), 2u * 227);
  // Header: no free pages, root 1, two records.
  EXPECT_EQ(disk.substr(0, 8), std::string("\xff\xff\x00\x00\x01\x00\x02\x00", 8));
  std::string page = disk.substr(227);
  std::string expect(227, '\0');
  expect.replace(0, 3, std::string("\x02\x00\x00", 3));
  // The key 00 03 was added second but is stored first, because items lie in key order within the
  // page. The bytes are data 9, no child, length 2, then the key.
  expect.replace(3, 7, std::string("\x09\x00\x00\x00\x02\x00\x03", 7));
  expect.replace(10, 7, std::string("\x05\x01\x00\x00\x02\x01\x07", 7));
  EXPECT_EQ(page, expect);

  IndexFile again(storage);
  again.Open(path, 2, true);
  EXPECT_EQ(Walk(again), (std::vector<std::pair<std::string, int>>{
                             {std::string("\x00\x03", 2), 9}, {std::string("\x01\x07", 2), 0x105}}));
  ExpectSound(again);
}

// A key out of order is named with its bytes outside printable ASCII escaped: a damaged
// page's control bytes never reach the terminal.
TEST_F(IndexFileTest, AnOutOfOrderKeyIsShownEscaped) {
  std::string path = tmp / "Spouse.IX#";
  {
    IndexFile ix(storage);
    ix.Create(path, 2, true);
    ix.AddKey(0x0105, std::string("\x01\x07", 2));
    ix.AddKey(9, std::string("\x00\x1b", 2));
    ix.Close();
  }
  std::string disk = ReadAll(path);
  // Page 1 starts at 227 and its items follow a 3-byte head, 7 bytes each. Swapping the first two
  // leaves every field valid and breaks only the order, so Verify must give exactly one fault, for
  // the second item.
  const std::string first = disk.substr(227 + 3, 7), second = disk.substr(227 + 10, 7);
  disk.replace(227 + 3, 7, second);
  disk.replace(227 + 10, 7, first);
  WriteAll(path, disk);
  IndexFile ix(storage);
  ix.Open(path, 2, true);
  std::vector<std::string> faults;
  for (const Fault& f : ix.Verify()) faults.push_back(f.what);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], "key \"\\x00\\x1B\" is out of order");
  ix.Close();
}

TEST_F(IndexFileTest, SequentialReadingFromBothEnds) {
  IndexFile ix(storage);
  ix.Create(tmp / "Person.IXN", 15, true);
  for (int i : {5, 1, 9, 3}) ix.AddKey(i, Key(i));
  int d = 0;
  std::string k;
  EXPECT_TRUE(ix.Next(d, k));
  EXPECT_EQ(k, Key(1));
  ix.ClearPosition();
  EXPECT_TRUE(ix.Previous(d, k));
  EXPECT_EQ(k, Key(9));
  EXPECT_FALSE(ix.Next(d, k));  // past the last: position cleared
  EXPECT_EQ(ix.CurrentDataRef(), 0);
  EXPECT_TRUE(ix.Next(d, k));
  EXPECT_EQ(k, Key(1));
  EXPECT_FALSE(ix.Previous(d, k));
  EXPECT_TRUE(ix.Previous(d, k));
  EXPECT_EQ(k, Key(9));
  // Search takes the first key at or after the one given.
  k = "K004";
  EXPECT_TRUE(ix.Search(d, k));
  EXPECT_EQ(k, Key(5));
  EXPECT_EQ(d, 5);
  EXPECT_EQ(ix.CurrentDataRef(), 5);
  // The comparison is by characters, not by number: K9 is greater than K009 at its second
  // character, so no item is at or after it.
  k = "K9";
  EXPECT_FALSE(ix.Search(d, k));
}

TEST_F(IndexFileTest, ThirtyThreeKeysSplitTheRoot) {
  IndexFile ix(storage);
  ix.Create(tmp / "Marry.IXN", 7, false);
  // A page holds 32 items, so these all fit in page 1, and the length of 2 is the header and that
  // page.
  for (int i = 1; i <= 32; ++i) ix.AddKey(i, Key(i));
  EXPECT_EQ(ix.file().Length(), 2);
  ix.AddKey(33, Key(33));
  ix.Flush();
  ExpectSound(ix);
  EXPECT_EQ(ix.file().Length(), 4);
  std::string disk = ReadAll(tmp / "Marry.IXN");
  // The item count is the first byte of a page, and a page for 7-character keys takes 3 + 32 * (5
  // + 7) = 387 bytes.
  auto count = [&](int page) { return static_cast<int>(disk[static_cast<size_t>(page * 387)]); };
  // The 33 items are divided as 16, 1 and 16. Page 1 keeps the lower half, page 2 takes the upper
  // one, and the middle item needs a new root, page 3. In the root, 3 bytes of head and 5 of item
  // fields come before the key, hence offset 8 below.
  EXPECT_EQ(ix.Root(), 3);
  EXPECT_EQ(count(3), 1);
  EXPECT_EQ(count(1), 16);
  EXPECT_EQ(count(2), 16);
  EXPECT_EQ(disk.substr(3 * 387 + 8, 4), Key(17));  // the middle key went up
}

TEST_F(IndexFileTest, DuplicatesOrderByDataReference) {
  IndexFile ix(storage);
  ix.Create(tmp / "Death.IX#", 8, true);
  EXPECT_TRUE(ix.AddKey(7, "SMITH"));
  EXPECT_TRUE(ix.AddKey(3, "SMITH"));
  EXPECT_TRUE(ix.AddKey(4, "JONES"));
  // With duplicates only the pair of key and reference must be unique; 7 and 3 may both stand
  // under SMITH, but 7 may not stand there twice.
  EXPECT_FALSE(ix.AddKey(7, "SMITH"));
  int d = 0;
  EXPECT_TRUE(ix.FindExact(d, "SMITH"));
  EXPECT_EQ(d, 3);
  std::string k;
  EXPECT_TRUE(ix.Next(d, k));
  EXPECT_EQ(k, "SMITH");
  EXPECT_EQ(d, 7);
  EXPECT_FALSE(ix.FindExact(d, "SMIT"));
  // Keys are cut to the key length before storing and searching.
  EXPECT_TRUE(ix.AddKey(9, "SMITHSONIAN"));
  EXPECT_TRUE(ix.FindExact(d, "SMITHSON"));
  EXPECT_EQ(d, 9);
  d = 9;
  EXPECT_TRUE(ix.DeleteKey(d, "SMITHSONXYZ"));
  d = 5;
  EXPECT_FALSE(ix.DeleteKey(d, "SMITH"));  // no such reference under that key
  // Change key, and the data reference of the current item.
  EXPECT_TRUE(ix.ChangeKey(4, "JONES", "BROWN"));
  EXPECT_TRUE(ix.FindExact(d, "BROWN"));
  ix.SetCurrentDataRef(40);
  EXPECT_TRUE(ix.FindExact(d, "BROWN"));
  EXPECT_EQ(d, 40);

  IndexFile unique(storage);
  unique.Create(tmp / "Location.IX#", 6, false);
  EXPECT_TRUE(unique.AddKey(1, "PLACE"));
  EXPECT_FALSE(unique.AddKey(2, "PLACE"));
  // In a unique index the key alone selects the item, so 99 does not prevent the deletion and is
  // replaced by the stored reference, 1.
  d = 99;
  EXPECT_TRUE(unique.DeleteKey(d, "PLACE"));
  EXPECT_EQ(d, 1);
}

TEST_F(IndexFileTest, DeletingEveryKeyFreesEveryPage) {
  IndexFile ix(storage);
  ix.Create(tmp / "PNotes.IXN", 2, true);
  // Only seven different keys are used, so about 86 items share each one, and splits and searches
  // must rely on the data reference to tell them apart.
  for (int i = 1; i <= 600; ++i) ix.AddKey(i, std::string(1, static_cast<char>('A' + i % 7)));
  ExpectSound(ix);
  EXPECT_GT(ix.file().Length(), 30);
  for (int i = 600; i >= 1; --i) {
    int d = i;
    ASSERT_TRUE(ix.DeleteKey(d, std::string(1, static_cast<char>('A' + i % 7)))) << i;
  }
  EXPECT_EQ(ix.Root(), 0);
  ExpectSound(ix);
  // The header is counted in Length but can never be free, hence the 1 taken off. An empty tree
  // has root 0, which is also checked in header bytes 4 and 5 below.
  EXPECT_EQ(ix.file().NumberFree(), ix.file().Length() - 1);
  ix.Close();
  EXPECT_EQ(ReadAll(tmp / "PNotes.IXN").substr(4, 2), std::string("\0\0", 2));
}

// The index against a model: five indexes of different key lengths sharing one pool of 16
// pages, random operations on each, the whole tree checked after every operation.
TEST_F(IndexFileTest, RandomisedAgainstAModel) {
  // One index with its expected state. The model's pairs sort by key and then reference, the same
  // order as the index, and cur is the item the index should be positioned at, empty for no
  // position.
  struct Subject {
    int keyLen;
    bool dups;
    int alphabet;
    std::unique_ptr<IndexFile> ix;
    std::set<std::pair<std::string, int>> model;
    std::optional<std::pair<std::string, int>> cur;
    std::string path;
  };
  std::vector<Subject> subjects;
  for (auto [len, dups, alphabet] : {std::tuple{2, true, 4}, std::tuple{5, true, 3},
                                     std::tuple{6, false, 5}, std::tuple{15, true, 3},
                                     std::tuple{1, false, 40}}) {
    Subject s{len, dups, alphabet, std::make_unique<IndexFile>(storage), {}, {}, ""};
    s.path = tmp / ("IX" + std::to_string(subjects.size()));
    s.ix->Create(s.path, len, dups);
    subjects.push_back(std::move(s));
  }
  std::mt19937 rng(20261222);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto randomKey = [&](const Subject& s) {
    std::string k;
    // Gives lengths from 1 to keyLen + 2, so a 2-character index is also searched with keys of 3
    // and 4 characters, which it must cut.
    int n = 1 + pick(s.keyLen + 2);  // sometimes longer than the key length
    for (int i = 0; i < n; ++i) k.push_back(static_cast<char>('A' + pick(s.alphabet)));
    return k;
  };
  using Entry = std::pair<std::string, int>;
  const int kSteps = 9000;
  for (int step = 0; step < kSteps; ++step) {
    // The 2-character index gets most of the operations, so that it grows to three levels.
    int which = pick(3) ? 0 : pick(static_cast<int>(subjects.size()));
    Subject& s = subjects[static_cast<size_t>(which)];
    IndexFile& ix = *s.ix;
    auto& m = s.model;
    SCOPED_TRACE("step " + std::to_string(step) + " key length " + std::to_string(s.keyLen));
    int op = pick(100);
    // Additions take 62 of 100 operations at first and deletions 18; in the second half it is 38
    // against 42, so pages are also merged and freed.
    int growth = step < kSteps / 2 ? 62 : 38;  // grow to a few levels, then shrink
    if (op < growth) {
      std::string k = randomKey(s).substr(0, static_cast<size_t>(s.keyLen));
      int d = 1 + pick(s.dups ? 400 : 30000);
      // INT_MIN sorts before any reference, so lower_bound lands on the first item with the key,
      // whatever its reference. In a unique index that alone decides whether the key is taken.
      bool taken = s.dups ? m.count({k, d}) > 0
                          : m.lower_bound({k, INT_MIN}) != m.end() &&
                                m.lower_bound({k, INT_MIN})->first == k;
      ASSERT_EQ(ix.AddKey(d, k), !taken);
      if (!taken) m.insert({k, d});
      // The position is expected to be gone after an addition, even a refused one; the same holds
      // for deletions below.
      s.cur.reset();
    } else if (op < 80) {
      Entry e;
      if (!m.empty() && pick(4) != 0) {
        e = *std::next(m.begin(), pick(static_cast<int>(m.size())));
      } else {
        e = {randomKey(s).substr(0, static_cast<size_t>(s.keyLen)), 1 + pick(400)};
      }
      auto it = s.dups ? m.find(e) : m.lower_bound({e.first, INT_MIN});
      bool present = it != m.end() && it->first == e.first;
      int d = e.second;
      ASSERT_EQ(ix.DeleteKey(d, e.first), present);
      if (present) {
        EXPECT_EQ(d, it->second);
        m.erase(it);
      }
      s.cur.reset();
    } else if (op < 88) {
      std::string k = randomKey(s);
      std::string cut = k.substr(0, static_cast<size_t>(s.keyLen));
      auto lb = m.lower_bound({cut, INT_MIN});
      int d = 0;
      if (pick(2)) {
        bool hit = ix.FindExact(d, k);
        ASSERT_EQ(hit, lb != m.end() && lb->first == cut);
        if (hit) {
          EXPECT_EQ(d, lb->second);
        }
        // A failed FindExact still leaves a position, and it depends on the kind of index. With
        // items A and C, looking for B ends on C when duplicates are allowed, but on A when keys
        // are unique. If there is no such item, no position remains.
        if (hit || s.dups) {
          s.cur = lb != m.end() ? std::optional<Entry>(*lb) : std::nullopt;
        } else {
          s.cur = lb != m.begin() ? std::optional<Entry>(*std::prev(lb)) : std::nullopt;
        }
      } else {
        bool hit = ix.Search(d, k);
        ASSERT_EQ(hit, lb != m.end());
        if (hit) {
          EXPECT_EQ(k, lb->first);
          EXPECT_EQ(d, lb->second);
          s.cur = *lb;
        } else {
          s.cur.reset();
        }
      }
    } else if (op < 99) {
      // A short walk in one direction from the current position.
      bool forward = pick(2);
      // Takes 1 to 40 steps. Running off an end clears the position, and the following step then
      // starts again from the other end, so a short index is walked round several times.
      for (int i = pick(40); i >= 0; --i) {
        int d = 0;
        std::string k;
        bool got = forward ? ix.Next(d, k) : ix.Previous(d, k);
        std::optional<Entry> want;
        if (forward) {
          // upper_bound skips the current item itself, and the item before lower_bound does the
          // same going backwards. Without a position the walk starts at the first or the last
          // item.
          auto it = s.cur ? m.upper_bound(*s.cur) : m.begin();
          if (it != m.end()) want = *it;
        } else {
          auto it = s.cur ? m.lower_bound(*s.cur) : m.end();
          if (it != m.begin()) want = *std::prev(it);
        }
        ASSERT_EQ(got, want.has_value());
        if (got) {
          EXPECT_EQ(k, want->first);
          EXPECT_EQ(d, want->second);
        }
        s.cur = want;
        EXPECT_EQ(ix.CurrentDataRef(), s.cur ? s.cur->second : 0);
      }
    } else {
      // Close and open again: everything must have reached the file.
      ix.Close();
      ix.Open(s.path, s.keyLen, s.dups);
      ASSERT_TRUE(storage.StorageOk());
      s.cur.reset();
    }
    // FAIL leaves the test at the first fault, so the trace names the very operation that broke
    // the tree.
    for (const Fault& f : ix.Verify()) FAIL() << "page " << f.record << ": " << f.what;
  }
  // Two levels take at most a root and 33 leaves, which with the header makes 35 records.
  EXPECT_GT(subjects[0].ix->file().Length(), 60);  // it did grow past two levels
  for (Subject& s : subjects) {
    std::vector<Entry> all(s.model.begin(), s.model.end());
    EXPECT_EQ(Walk(*s.ix), all);
  }
}

// Pages a damaged file: each case ends with error 100, and the file is left as it was.
TEST_F(IndexFileTest, DamagedIndexesAreRefusedAndLeftAsTheyWere) {
  const int len = PageRecLen(2);
  std::string path = tmp / "Parent.IX#";
  // A sound two-level index to damage: 40 keys.
  {
    IndexFile ix(storage);
    ix.Create(path, 2, true);
    for (int i = 1; i <= 40; ++i) ix.AddKey(i, std::string(1, static_cast<char>(i)));
    ix.Close();
  }
  const std::string sound = ReadAll(path);
  ASSERT_EQ(sound.size(), 4u * static_cast<size_t>(len));
  // Overwrites bytes in a copy of the sound file without changing its length. Offsets count from
  // the start of the file, so page n begins at n * len.
  auto with = [&](int at, std::string bytes) {
    std::string s = sound;
    s.replace(static_cast<size_t>(at), bytes.size(), bytes);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // In the cases below, offset 1 of a page is its first child and offset 7 the key length of its
  // first item, after 3 bytes of head and 4 of references. Offset 4 of the file is the root in the
  // header.
  const int root = 3;  // pages 1 and 2 are the leaves
  const Case cases[] = {
      {"page with 200 items", with(1 * len, "\xc8")},
      {"page reference outside the file", with(root * len + 1, std::string("\x50\x00", 2))},
      {"root outside the file", with(4, std::string("\x09\x00", 2))},
      {"page refers to itself", with(root * len + 1, std::string("\x03\x00", 2))},
      {"key longer than the key length", with(1 * len + 7, "\x09")},
      {"length not whole pages", sound + "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(path, c.bytes);
    // A new Storage for each case starts with an empty pool, so no page of the previous file can
    // stand in for the damaged one.
    Storage s(fs);
    IndexFile ix(s);
    try {
      ix.Open(path, 2, true);
      int d = 0;
      std::string k;
      // Damage may show at Open or only when the page is reached. The walk visits the tree from
      // its first key, and a page that is its own child ends it through the limit on depth.
      while (ix.Next(d, k)) {
      }
      ix.AddKey(99, "zz");
      FAIL() << "not noticed";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.code, kDamagedFile);
    }
    // Verify must still work after the error and return the damage as a list instead of throwing,
    // and Close must then write nothing.
    EXPECT_FALSE(ix.Verify().empty());
    ix.Close();
    EXPECT_EQ(ReadAll(path), c.bytes);
  }
  // A root that is a free page.
  {
    IndexFile ix(storage);
    ix.Create(path, 2, true);
    ix.AddKey(1, "a");
    int d = 1;
    ix.DeleteKey(d, "a");
    ix.Close();
  }
  std::string freed = ReadAll(path);
  freed.replace(4, 2, std::string("\x01\x00", 2));
  WriteAll(path, freed);
  IndexFile ix(storage);
  // Here Open itself must refuse the file, before any key is read: page 1 was freed by the
  // deletion, and the header now names it as root.
  EXPECT_THROW(ix.Open(path, 2, true), RunTimeError);
  ix.Close();
  EXPECT_EQ(ReadAll(path), freed);
}

TEST_F(IndexFileTest, WriteVerificationAndReadOnlyOnDisk) {
  std::string path = tmp / "Person.IXC";
  IndexFile ix(storage);
  ix.Create(path, 5, true);
  storage.SetWriteVerification(true);
  for (int i = 1; i <= 40; ++i) ix.AddKey(i, Key(i));
  // Without closing, the disk holds the tree and its root.
  {
    // A second Storage has its own pool, so the copy sees only what has really reached the disk.
    Storage other(host);
    IndexFile copy(other);
    copy.Open(path, 5, true);
    ASSERT_TRUE(other.StorageOk());
    EXPECT_EQ(Walk(copy).size(), 40u);
    ExpectSound(copy);
  }
  storage.SetWriteVerification(false);
  for (int i = 41; i <= 50; ++i) ix.AddKey(i, Key(i));  // held in the pool
  storage.SetReadOnly(true);                             // written before the lock
  const std::string locked = ReadAll(path);
  // This pair is already stored, so the answer is false as usual; the new key below gets true
  // although nothing is kept.
  EXPECT_FALSE(ix.AddKey(5, Key(5)));  // still answers as the index would
  EXPECT_TRUE(ix.AddKey(99, "NEW"));
  int d = 7;
  EXPECT_TRUE(ix.DeleteKey(d, Key(7)));
  EXPECT_TRUE(ix.FindExact(d, Key(7)));  // nothing changed
  ix.SetCurrentDataRef(1234);
  ix.Flush();
  ix.Close();
  EXPECT_EQ(ReadAll(path), locked);
  storage.SetReadOnly(false);
  ix.Open(path, 5, true);
  // The 40 keys written at once and the 10 that were held in the pool are there; NEW is not, and
  // K007 has not been removed.
  EXPECT_EQ(Walk(ix).size(), 50u);
  ExpectSound(ix);
}

TEST_F(IndexFileTest, PageWriteErrorsNameTheIndexAndThePage) {
  std::string path = tmp / "Marry.IXN";
  IndexFile ix(storage);
  ix.Create(path, 7, true);
  for (int i = 1; i <= 20; ++i) ix.AddKey(i, Key(i));
  // Armed after Create, so the count starts with the writes of Flush. The 20 keys fit in one page,
  // and the error must name that page, record 1, rather than the header.
  fs.FailWrite(1, platform::dos::kWriteProtected);
  try {
    ix.Flush();
    FAIL() << "no error";
  } catch (const FatalIoError& e) {
    EXPECT_EQ(e.code, platform::dos::kWriteProtected);
    EXPECT_EQ(e.file, path);
    EXPECT_EQ(e.record, 1);
  }
}

// Fail the N-th write for N = 1, 2, ...: the program stops with the I/O error; the index
// reopened afterwards either opens or is reported damaged, and never crashes or hangs.
TEST_F(IndexFileTest, FailingEachWriteInTurnNeverCrashes) {
  std::string path = tmp / "Person.IXN";
  for (int n = 1;; ++n) {
    SCOPED_TRACE("failing write " + std::to_string(n));
    fs.ClearFaults();
    bool failed = false;
    {
      Storage s(fs);
      // With verification on, changes go to disk during each operation, so the failing write can
      // fall in the middle of a split or a merge.
      s.SetWriteVerification(true);
      IndexFile ix(s);
      ix.Create(path, 3, true);
      fs.FailWrite(n, platform::dos::kDiskWriteError);
      try {
        // 71 is prime, so i * 7 % 71 gives each number from 1 to 70 once, out of order: 7, 14, up
        // to 70, then 6, 13 and so on.
        for (int i = 1; i <= 70; ++i) ix.AddKey(i, Key(i * 7 % 71));
        // DeleteKey takes i by reference and stores the removed item's reference in it. Each key
        // was added with its own i, so the counter keeps its value, and the 35 even ones remain.
        for (int i = 1; i <= 70; i += 2) ix.DeleteKey(i, Key(i * 7 % 71));
        ix.Close();
      } catch (const FatalIoError&) {
        failed = true;
      }
    }
    fs.ClearFaults();
    Storage s(fs);
    IndexFile ix(s);
    try {
      ix.Open(path, 3, true);
      // The result is ignored because a half-written tree may have faults; the call only has to
      // return.
      ix.Verify();
      int d = 0;
      std::string k;
      // The limit is above the 70 keys ever stored and ends the walk even if damaged pages lead
      // round in a circle.
      for (int i = 0; i < 100 && ix.Next(d, k); ++i) {
      }
      if (!failed) {
        EXPECT_EQ(Walk(ix).size(), 35u);
        ExpectSound(ix);
      }
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.code, kDamagedFile);
    }
    // No failure means that n is larger than the number of writes in the whole run, so each of
    // them has had its turn.
    if (!failed) break;
  }
}

}  // namespace
}  // namespace kscrib
