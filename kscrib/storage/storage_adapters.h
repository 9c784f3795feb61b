// RecordFile and KeyIndex over the storage engine's DataFile and IndexFile.
#pragma once

#include "kscrib/storage/data_file.h"
#include "kscrib/storage/index_file.h"
#include "kscrib/storage/record_file.h"

namespace kscrib {

// Forwards to a DataFile held by reference, so the file must outlive the adapter. No state is kept
// here, and destroying the adapter does not close the file.
class DataFileRecords : public RecordFile {
 public:
  explicit DataFileRecords(DataFile& file) : file_(file) {}
  int RecordCount() override { return file_.Length(); }
  int FreeRecords() override { return file_.NumberFree(); }
  // Record 0 is the file's header, so a FirstFree of 0 means the free list is empty. With
  // FirstFree 7 and Length 40 the answer is 7; with FirstFree 0 it is 40. The number is not
  // reserved.
  int NextNewRecord() override {
    return file_.FirstFree() > 0 ? file_.FirstFree() : file_.Length();
  }
  void Get(int n, uint8_t* out) override { file_.Get(n, out); }
  void Put(int n, const uint8_t* in) override { file_.Put(n, in); }
  int Add(const uint8_t* in) override { return file_.Add(in); }
  void Delete(int n) override { file_.Delete(n); }
  int RecordLength() override { return file_.RecLen(); }
  bool ValidRecordNumber(int n) override { return file_.ValidRecordNumber(n); }

 private:
  DataFile& file_;
};

// The position that Next and Previous move from belongs to the index, not to the adapter, so two
// adapters over one IndexFile share it.
class IndexFileKeys : public KeyIndex {
 public:
  explicit IndexFileKeys(IndexFile& index) : index_(index) {}
  bool AddKey(int data, const std::string& key) override { return index_.AddKey(data, key); }
  bool DeleteKey(int data, const std::string& key) override {
    return index_.DeleteKey(data, key);
  }
  bool FindExact(int& data, const std::string& key) override {
    return index_.FindExact(data, key);
  }
  bool Search(int& data, std::string& key) override { return index_.Search(data, key); }
  bool Next(int& data, std::string& key) override { return index_.Next(data, key); }
  bool Previous(int& data, std::string& key) override { return index_.Previous(data, key); }
  void ClearPosition() override { index_.ClearPosition(); }

 private:
  IndexFile& index_;
};

}  // namespace kscrib
