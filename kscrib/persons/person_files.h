// The record file and the indexes the person module works on, as the small interfaces it
// needs from the storage engine. The program connects them to PERSONS.DAT and to the index
// files of the catalogue; tests use the in-memory versions of memory_files.h.
#pragma once

#include <cstdint>
#include <string>

namespace kscrib {

// A file of fixed-length records numbered from 0; record 0 is the header.
class RecordFile {
 public:
  virtual ~RecordFile() = default;
  // Records in the file, record 0 included.
  virtual int RecordCount() = 0;
  // Records in the free list.
  virtual int FreeRecords() = 0;
  // The number the next Add will use: the first free record, or the end of the file.
  virtual int NextNewRecord() = 0;
  // Reads record n (0 < n < RecordCount) into out (the record length).
  virtual void Get(int n, uint8_t* out) = 0;
  virtual void Put(int n, const uint8_t* in) = 0;
  // Adds a record (reusing a free one first) and returns its number.
  virtual int Add(const uint8_t* in) = 0;
  // Links record n (in use, n > 0) into the free list.
  virtual void Delete(int n) = 0;
};

// A B-tree index of string keys with a data reference per key and a current position.
// Every operation reports its outcome as its result (the storage engine's StorageOk).
class KeyIndex {
 public:
  virtual ~KeyIndex() = default;
  virtual bool AddKey(int data, const std::string& key) = 0;
  // Removes the item with this key (and data reference, in an index with duplicates).
  virtual bool DeleteKey(int data, const std::string& key) = 0;
  // Positions at the first item equal to or greater than key; key and data become its own.
  virtual bool Search(int& data, std::string& key) = 0;
  // The next / previous item; from no position the first / last. At the end the position
  // is cleared and the result is false.
  virtual bool Next(int& data, std::string& key) = 0;
  virtual bool Previous(int& data, std::string& key) = 0;
  virtual void ClearPosition() = 0;
};

// The files of the database that persons are kept in and indexed by.
struct PersonFiles {
  RecordFile& persons;     // PERSONS.DAT
  KeyIndex& names;         // Person.IXN
  KeyIndex& children;      // Person.IXC
  KeyIndex& spouses;       // Spouse.IX#
  KeyIndex& marriages;     // Marry.IXN (read here, kept by the marriage form)
  KeyIndex& locations;     // Location.IX#
};

}  // namespace kscrib
