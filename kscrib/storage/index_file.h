// B-tree index files: string keys of 1..15 characters, each with a data reference (usually a
// record number), in a tree of order 16 whose pages are the records of a DataFile. Keys are
// unique, or, in an index with duplicates, ordered by key and then data reference. Pages are
// read through the pool of the Storage (16 pages for all indexes, least recently used
// replaced, changed pages written back when their slot is reused, at Flush and at Close).
//
// Every operation sets StorageOk (returned too): false for not found, duplicate refused,
// end of the index. DOS errors throw FatalIoError; a damaged page throws RunTimeError{100}.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kscrib/storage/data_file.h"
#include "kscrib/storage/index_page.h"
#include "kscrib/storage/storage.h"

namespace kscrib {

class IndexFile {
 public:
  // Levels a tree can have: four hold 167,041 keys at the least; a deeper path means the
  // pages loop.
  static constexpr int kMaxDepth = 8;

  explicit IndexFile(Storage& storage);
  ~IndexFile();  // frees its pool slots without writing
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;

  // Create index / Open index: the key length and duplicates rule are not stored in the file;
  // Open must be given the values the index was created with.
  void Create(const std::string& name, int keyLen, bool duplicates);
  void Open(const std::string& name, int keyLen, bool duplicates,
            platform::Access access = platform::Access::kReadWrite);
  void Flush();
  void Close();

  bool AddKey(int data, std::string_view key);
  // Removes the item with this key (with duplicates: and this data reference); data becomes
  // the removed item's data reference.
  bool DeleteKey(int& data, std::string_view key);
  bool ChangeKey(int data, std::string_view oldKey, std::string_view newKey);
  // Positions at the item with this key (with duplicates: the first of them).
  bool FindExact(int& data, std::string_view key);
  // Positions at the first item whose key is equal to or greater than key; key and data
  // become the item's.
  bool Search(int& data, std::string& key);
  // The next / previous item; from no position the first / last. After the end the position
  // is cleared.
  bool Next(int& data, std::string& key);
  bool Previous(int& data, std::string& key);
  void ClearPosition() { pathLen_ = 0; }
  // The data reference of the current item; 0 when there is none.
  int CurrentDataRef();
  // Stores a new data reference into the current item.
  void SetCurrentDataRef(int data);

  // Every fault of the file and the tree: item counts, key order, leaf depth, page
  // references, and pages neither in the tree nor in the free list.
  std::vector<Fault> Verify();

  DataFile& file() { return data_; }
  int Root() const { return root_; }
  int KeyLen() const { return keyLen_; }
  bool Duplicates() const { return duplicates_; }
  bool IsOpen() const { return data_.IsOpen(); }

  // Writes the page in pool slot s to this file (the pool calls it).
  void WriteBack(int s);

 private:
  struct PathEntry {
    int page = 0;
    int index = 0;  // position in the page; 0: before its first item
  };

  bool Ok(bool ok) {
    storage_.SetStorageOk(ok);
    return ok;
  }
  std::string Cut(std::string_view key) const;
  int Compare(std::string_view key, int data, const Item& item) const;
  // Binary search of a page: true with the item at *k, else *r is the item before the key.
  bool SearchPage(const Page& p, std::string_view key, int data, int* k, int* r) const;

  Page& Fetch(int pageNo);
  int NewPage();
  void Mark(int pageNo);
  void ReturnPage(int pageNo);
  void FreeSlots(bool write);
  bool ReadForVerify(int pageNo, Page* page);

  bool Find(std::string_view key, int data, int* found);
  void SetRoot(int root);
  bool Insert(int pageNo, std::string_view key, int data, Item* up, int depth);
  bool Remove(int pageNo, std::string_view key, int data, int* out, bool* found, int depth);
  bool RemovePredecessor(int pageNo, int target, int k, int depth);
  bool Rebalance(int parent, int s);
  void Push(int page, int index);

  Storage& storage_;
  DataFile data_;
  int keyLen_ = kMaxKeyLen;
  bool duplicates_ = false;
  int root_ = 0;
  int pathLen_ = 0;
  PathEntry path_[kMaxDepth];
  bool duplicateFound_ = false;
};

// A key as a user can read it: printable characters as they are, others as \xNN.
std::string ShowKey(const std::string& key);

}  // namespace kscrib
