// The person module's file interfaces over the storage engine's DataFile and IndexFile.
#pragma once

#include "kscrib/persons/person_files.h"
#include "kscrib/storage/data_file.h"
#include "kscrib/storage/index_file.h"

namespace kscrib {

// Passes record calls on to a DataFile it does not own, which must outlive it.
class DataFileRecords : public RecordFile {
 public:
  explicit DataFileRecords(DataFile& file) : file_(file) {}
  int RecordCount() override { return file_.Length(); }
  int FreeRecords() override { return file_.NumberFree(); }
  int NextNewRecord() override {
    // A free record comes before growth of the file: with 123 as the first free record the answer
    // is 123. With none free and a length of 501 it is 501, since records count from 0.
    return file_.FirstFree() > 0 ? file_.FirstFree() : file_.Length();
  }
  void Get(int n, uint8_t* out) override { file_.Get(n, out); }
  void Put(int n, const uint8_t* in) override { file_.Put(n, in); }
  int Add(const uint8_t* in) override { return file_.Add(in); }
  void Delete(int n) override { file_.Delete(n); }

 private:
  DataFile& file_;
};

// Holds no state but the reference, so the search position belongs to the IndexFile, and two
// adapters over one index move the same position.
class IndexFileKeys : public KeyIndex {
 public:
  explicit IndexFileKeys(IndexFile& index) : index_(index) {}
  bool AddKey(int data, const std::string& key) override { return index_.AddKey(data, key); }
  bool DeleteKey(int data, const std::string& key) override {
    return index_.DeleteKey(data, key);
  }
  bool Search(int& data, std::string& key) override { return index_.Search(data, key); }
  bool Next(int& data, std::string& key) override { return index_.Next(data, key); }
  bool Previous(int& data, std::string& key) override { return index_.Previous(data, key); }
  void ClearPosition() override { index_.ClearPosition(); }

 private:
  IndexFile& index_;
};

// PERSONS.DAT and the five indexes the person module uses, as PersonFiles.
struct StoragePersonFiles {
  StoragePersonFiles(DataFile& persons, IndexFile& names, IndexFile& children,
                     IndexFile& spouses, IndexFile& marriages, IndexFile& locations)
      : personsFile(persons),
        namesIndex(names),
        childrenIndex(children),
        spousesIndex(spouses),
        marriagesIndex(marriages),
        locationsIndex(locations) {}
  StoragePersonFiles(const StoragePersonFiles&) = delete;
  StoragePersonFiles& operator=(const StoragePersonFiles&) = delete;

  // The result refers to the adapters inside this object, so the object must outlive any Persons
  // built from it.
  PersonFiles files() {
    return PersonFiles{personsFile, namesIndex, childrenIndex, spousesIndex, marriagesIndex,
                       locationsIndex};
  }

  // Held by value, one adapter for each file; only the files beneath belong to others.
  DataFileRecords personsFile;
  IndexFileKeys namesIndex, childrenIndex, spousesIndex, marriagesIndex, locationsIndex;
};

}  // namespace kscrib
