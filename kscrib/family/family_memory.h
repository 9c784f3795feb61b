// In-memory text-line pools and SEARCH.DAT for tests and benchmarks of the family code.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kscrib/family/family_files.h"
#include "kscrib/text/text.h"

namespace kscrib {

// Keeps the text lines and the search records in memory, so the family code can run without its
// data files. A line reference is its position in the pool plus one, which leaves 0 free to mean
// no line. Releasing only marks a line as unused and never removes it, so later references keep
// their numbers.
class MemoryFamilyLines : public FamilyLines {
 public:
  // Adds an owned line to a pool and returns its reference.
  uint16_t Add(PoolKind kind, std::string text) {
    auto& pool = pools_[kind];
    pool.push_back({std::move(text), true});
    return static_cast<uint16_t>(pool.size());
  }
  std::string LineText(PoolKind kind, uint16_t reference) override {
    const Line* line = Find(kind, reference);
    return line && line->inUse ? line->text : std::string();
  }
  void ReleaseLine(PoolKind kind, uint16_t reference) override {
    // Logged before the lookup, so a reference that names no line is recorded too.
    released.push_back({kind, reference});
    Line* line = Find(kind, reference);
    if (line) line->inUse = false;
  }
  std::vector<uint16_t> CountiesNamed(std::string_view letters, size_t max) override {
    std::vector<uint16_t> found;
    const auto& pool = pools_[kCountyPool];
    for (size_t i = 0; i < pool.size() && found.size() < max; ++i) {
      // The stored text is reduced here but letters is compared as given, so the caller must pass
      // it already reduced.
      if (pool[i].inUse && LettersOnly(pool[i].text) == letters) {
        found.push_back(static_cast<uint16_t>(i + 1));
      }
    }
    return found;
  }
  std::vector<std::pair<PoolKind, uint16_t>> released;

 private:
  struct Line {
    std::string text;
    bool inUse;
  };
  Line* Find(PoolKind kind, uint16_t reference) {
    auto& pool = pools_[kind];
    // The pointer holds only until the next Add to this pool, which may move the lines.
    return reference >= 1 && reference <= pool.size() ? &pool[reference - 1] : nullptr;
  }
  std::map<PoolKind, std::vector<Line>> pools_;
};

class MemorySearchScratch : public SearchScratch {
 public:
  int ReadRecord(int n) override {
    // Counts single records, so one ReadEntry adds two.
    ++reads;
    auto it = records_.find(n);
    // A record never written reads as 0.
    return it == records_.end() ? 0 : it->second;
  }
  // Values are cut to 16 bits, so 40000 reads back as -25536.
  void WriteRecord(int n, int value) override { records_[n] = static_cast<int16_t>(value); }
  // Entries n >= 1 lie past the first 2048 records, as in SEARCH.DAT.
  void ReadEntry(int n, int& person, int& bits) override {
    // Entry 1 is records 2048 and 2049, entry 2 is 2050 and 2051. WriteEntry must use the same
    // numbers.
    person = ReadRecord(2046 + 2 * n);
    bits = ReadRecord(2047 + 2 * n);
  }
  void WriteEntry(int n, int person, int bits) override {
    WriteRecord(2046 + 2 * n, person);
    WriteRecord(2047 + 2 * n, bits);
  }
  int reads = 0;

 private:
  std::map<int, int16_t> records_;
};

}  // namespace kscrib
