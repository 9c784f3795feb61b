// Opens a fuzzed record file and a fuzzed index file and runs operations on them. Damage
// must end in RunTimeError{100} (or an I/O error), never a crash, a hang or a write outside
// the two files; a file refused at opening must be left exactly as it was.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kscrib/storage/data_file.h"
#include "kscrib/storage/fatal.h"
#include "kscrib/storage/index_file.h"
#include "kscrib/storage/test_dir.h"
#include "platform/posix_files.h"

namespace {

// The fuzzer's files, in a directory removed when the run ends.
const std::string& Dir() {
  static const kscrib::testing::TempDir temp;
  static const std::string dir = [] {
    // With "/" as the directory the fuzz files would land in the root of the file system.
    if (temp.dir() == "/") std::abort();
    return temp.dir();
  }();
  return dir;
}

void WriteFile(const std::string& path, const uint8_t* p, size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Hands out the input one byte at a time; -1 marks the end and is returned again on later calls,
// so the loops below stop on a negative op.
struct Bytes {
  const uint8_t* p;
  size_t n;
  size_t at = 0;
  int Next() { return at < n ? p[at++] : -1; }
};

void RunData(kscrib::Storage& storage, const std::string& path, Bytes& ops) {
  const std::string before = ReadFile(path);
  kscrib::DataFile f(storage);
  try {
    // Records are 16 bytes long, the size of the buffer that Add, Get and Put are given below.
    f.Open(path, 16);
  } catch (const kscrib::RunTimeError&) {
    f.Close();
    if (ReadFile(path) != before) std::abort();  // refused files stay as they were
    return;
  }
  try {
    f.Verify();
    std::vector<uint8_t> rec(16, 0xAB);
    for (int op; (op = ops.Next()) >= 0 && op != 0xFF;) {
      int arg = ops.Next();
      switch (op % 4) {
        case 0: f.Add(rec.data()); break;
        // The remainder runs from 0 to Length() inclusive, so the header record and the number
        // just past the last record are tried too. With Length() 5, an arg of 11 gives 5, while
        // the last record is 4.
        case 1: f.Delete(arg < 0 ? 1 : arg % (f.Length() + 1)); break;
        case 2: f.Get(arg < 0 ? 0 : arg % (f.Length() + 1), rec.data()); break;
        case 3: f.Put(arg < 0 ? 0 : arg % (f.Length() + 1), rec.data()); break;
      }
    }
    f.Verify();
    f.Close();
  } catch (const kscrib::RunTimeError&) {
    f.Close();
  }
}

void RunIndex(kscrib::Storage& storage, const std::string& path, int keyLen, bool dups, bool fresh,
              Bytes& ops) {
  const std::string before = ReadFile(path);
  kscrib::IndexFile ix(storage);
  try {
    if (fresh) {
      ix.Create(path, keyLen, dups);
    } else {
      ix.Open(path, keyLen, dups);
    }
  } catch (const kscrib::RunTimeError&) {
    ix.Close();
    if (ReadFile(path) != before) std::abort();
    return;
  }
  try {
    ix.Verify();
    int d = 0;
    std::string k;
    // The walks are bounded because links in a damaged tree may lead through the same pages many
    // times.
    for (int i = 0; i < 3000 && ix.Next(d, k); ++i) {
    }
    for (int i = 0; i < 3000 && ix.Previous(d, k); ++i) {
    }
    for (int op; (op = ops.Next()) >= 0;) {
      int a = ops.Next(), b = ops.Next();
      // Keys come from a small set so that repeats, splits and deletions of present keys happen
      // often. With a = 42 and b = 1 the length is 1 + 2, the filler 'B' and the first letter 'F',
      // giving "FBB" with data 2. Data starts at 1 because FindExact and Search use 0 as a value
      // below the real ones.
      std::string key(1 + (a & 7), static_cast<char>('A' + (b & 3)));
      if (a >= 0) key[0] = static_cast<char>('A' + (a >> 3 & 7));
      int data = 1 + (b < 0 ? 0 : b);
      switch (op % 8) {
        case 0: case 1: case 2: ix.AddKey(data, key); break;
        case 3: case 4: ix.DeleteKey(data, key); break;
        case 5: ix.FindExact(data, key); ix.Next(d, k); break;
        case 6: ix.Search(d, key); ix.Previous(d, k); break;
        case 7: ix.Flush(); break;
      }
    }
    ix.Verify();
    ix.Close();
  } catch (const kscrib::RunTimeError&) {
    ix.Close();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int cfg = data[0];
  const int keyLen = 1 + cfg % 15;
  const bool dups = cfg & 0x10;
  const bool fresh = cfg & 0x20;
  // The split lies between 3 and size, so either file may be empty. With size 10 and a 16-bit
  // value of 20, 20 % 8 is 4 and the split is 7: bytes 3 to 6 form the record file and 7 to 9 the
  // index file.
  const size_t split = 3 + (static_cast<size_t>(data[1] | (data[2] << 8)) % (size - 2));
  const size_t mid = split < size ? split : size;
  const std::string dataPath = Dir() + "FUZZ.DAT";
  const std::string indexPath = Dir() + "FUZZ.IXN";
  WriteFile(dataPath, data + 3, mid - 3);
  WriteFile(indexPath, data + mid, size - mid);

  platform::PosixFileSystem fs;
  kscrib::Storage storage(fs);
  // The bytes that fill a file also serve as the operations run on it.
  Bytes ops{data + 3, mid - 3};
  Bytes indexOps{data + mid, size - mid};
  RunData(storage, dataPath, ops);
  RunIndex(storage, indexPath, keyLen, dups, fresh, indexOps);

  // Nothing but the two files may have been written.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(Dir())) {
    (void)e;
    ++files;
  }
  if (files != 2) std::abort();
  return 0;
}
