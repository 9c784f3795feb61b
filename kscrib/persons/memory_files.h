// In-memory record file and index with the storage engine's behaviour, for tests and
// benchmarks of the person module.
#pragma once

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kscrib/persons/person_files.h"

namespace kscrib {

// Records live in a vector indexed by record number. The constructor makes record 0, so the first
// Add on a new file returns 1, and RecordCount counts record 0 too.
class MemoryRecordFile : public RecordFile {
 public:
  explicit MemoryRecordFile(int recordLength) : length_(recordLength) {
    records_.emplace_back(recordLength, 0);
  }
  int RecordCount() override { return static_cast<int>(records_.size()); }
  int FreeRecords() override { return static_cast<int>(free_.size()); }
  int NextNewRecord() override { return free_.empty() ? RecordCount() : free_.back(); }
  void Get(int n, uint8_t* out) override {
    ++reads;
    std::memcpy(out, records_.at(n).data(), length_);
  }
  void Put(int n, const uint8_t* in) override {
    ++writes;
    // Writing at the count extends the file by one record; a number further out makes at() throw.
    if (n == RecordCount()) records_.emplace_back(length_, 0);
    std::memcpy(records_.at(n).data(), in, length_);
  }
  int Add(const uint8_t* in) override {
    int n = NextNewRecord();
    if (!free_.empty()) free_.pop_back();
    Put(n, in);
    return n;
  }
  // Links record n into the free list: its first word becomes the previous list head.
  void Delete(int n) override {
    // The list ends in -1: deleting 3 and then 5 writes -1 into 3 and 3 into 5, and the next Add
    // reuses 5.
    int16_t link = free_.empty() ? -1 : static_cast<int16_t>(free_.back());
    records_.at(n)[0] = static_cast<uint8_t>(link & 0xFF);
    records_.at(n)[1] = static_cast<uint8_t>((link >> 8) & 0xFF);
    free_.push_back(n);
  }
  int reads = 0, writes = 0;

 private:
  int length_;
  std::vector<std::vector<uint8_t>> records_;
  std::vector<int> free_;  // last deleted at the back
};

// An ordered set of key and data pairs with one cursor, where end() means no position. Keys are
// cut to keyLength_. Adding or deleting drops the cursor, so it never refers to an erased item,
// and a walk must be positioned again after a change.
class MemoryIndex : public KeyIndex {
 public:
  MemoryIndex(size_t keyLength, bool duplicates) : keyLength_(keyLength), duplicates_(duplicates) {}

  bool AddKey(int data, const std::string& key) override {
    pos_ = items_.end();
    const std::string k = key.substr(0, keyLength_);
    if (!duplicates_) {
      // INT32_MIN sorts before any other data number, so this finds the first item with key k.
      auto it = items_.lower_bound({k, INT32_MIN});
      if (it != items_.end() && it->first == k) return false;
    }
    return items_.insert({k, data}).second;
  }
  bool DeleteKey(int data, const std::string& key) override {
    pos_ = items_.end();
    const std::string k = key.substr(0, keyLength_);
    auto it = duplicates_ ? items_.find({k, data}) : items_.lower_bound({k, INT32_MIN});
    if (it == items_.end() || it->first != k) return false;
    items_.erase(it);
    return true;
  }
  bool Search(int& data, std::string& key) override {
    // Lands on the first item at or after the key, so the caller must compare the key it gets
    // back.
    pos_ = items_.lower_bound({key.substr(0, keyLength_), INT32_MIN});
    return Result(data, key);
  }
  bool Next(int& data, std::string& key) override {
    // Without a position the walk starts at the first item, which is also what follows a Next that
    // ran off the end.
    pos_ = pos_ == items_.end() ? items_.begin() : std::next(pos_);
    return Result(data, key);
  }
  bool Previous(int& data, std::string& key) override {
    if (pos_ == items_.begin()) {
      pos_ = items_.end();
    } else {
      pos_ = std::prev(pos_);  // from no position (end) this is the last item
    }
    return Result(data, key);
  }
  void ClearPosition() override { pos_ = items_.end(); }

  const std::set<std::pair<std::string, int>>& items() const { return items_; }

 private:
  bool Result(int& data, std::string& key) {
    ++steps;
    if (pos_ == items_.end()) return false;
    key = pos_->first;
    data = pos_->second;
    return true;
  }

 public:
  // Counts each Search, Next and Previous, including those that find nothing.
  int steps = 0;

 private:
  size_t keyLength_;
  bool duplicates_;
  std::set<std::pair<std::string, int>> items_;
  std::set<std::pair<std::string, int>>::iterator pos_ = items_.end();
};

}  // namespace kscrib
