// The repair of one database, the work of kscrutil recover after the files are saved: every
// data file opened as it stands (a missing one made empty), each reference to a record that
// is not in use dropped, each person's has-parent-records and has-notes bits set as its
// parent records and note file are, the headers and free lists made from the records by each type's
// in-use rule, and the eight index files built anew from the records.
//
// In use:
//   PERSONS.DAT ... WILLS.DAT, PNOTES.DAT   status word 0
//   LDS.DAT                                 named by a person in use (no status word)
//   COUNTY.DAT                              a county line (status word 0), or a text date
//                                           that a date in a record in use names
//   MACROS.DAT                              every record (48, never freed)
//
// Records are read and written through the record types' Encode/Decode; the keys are the
// record types' own key functions.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/data_file.h"
#include "kscrib/storage/index_file.h"
#include "kscrib/storage/storage.h"

namespace kscrutil {

class DatabaseRepair {
 public:
  // dir ends in a separator; every change is passed to log as one line.
  DatabaseRepair(kscrib::Storage& storage, std::string dir,
                 std::function<void(const std::string&)> log);
  ~DatabaseRepair();

  // Opens (or makes empty) every data file; false when one can be neither.
  bool OpenDataFiles();
  // The references, the free lists and the indexes, in that order; then closes every file.
  // DOS errors throw FatalIoError.
  void Run();

 private:
  kscrib::DataFile& Data(kscrib::DataFileId id) { return *data_[id]; }
  bool InUse(kscrib::DataFileId id, int n) const;
  bool IsPerson(int n) const;
  bool IsCounty(int n) const { return InUse(kscrib::kCounty, n) && !textDates_.count(n); }
  void Change(kscrib::DataFileId id, int record, const std::string& what);

  void MarkStatusWordRecords();
  void CollectTextDates();
  void DropReferences();
  // The has-parent-records and has-notes bits of each person made to tell the truth: a
  // parent record with the person as its child, a note file in HISTORY.
  void MendFlagBits();
  // An event record a person names that names no person in use back is made the person's.
  void MendBackReferences();
  void RebuildFreeLists();
  void RebuildIndexes();

  kscrib::Storage& storage_;
  std::string dir_;
  std::function<void(const std::string&)> log_;
  std::array<std::unique_ptr<kscrib::DataFile>, kscrib::kDataFileCount> data_;
  std::array<std::vector<bool>, kscrib::kDataFileCount> inUse_;
  std::set<int> textDates_;  // COUNTY.DAT records named by a date
  // The last record of each file when it was cut short with nothing but zeros in it (0: none).
  std::array<int, kscrib::kDataFileCount> emptyPiece_{};
};

}  // namespace kscrutil
