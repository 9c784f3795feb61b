// The database of a data directory opened for reading only, as the commands that only read
// it (report, check) open it: no lock, no write.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kscrib/persons/persons.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/reports/chart_database.h"
#include "kscrib/reports/event_sheet_records.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/data_file.h"
#include "kscrib/storage/file_opener.h"
#include "kscrib/storage/index_file.h"
#include "kscrib/storage/storage.h"
#include "platform/batch/memory_files.h"

namespace kscrutil {

// Every file of the database opened for reading, the storage engine in read-only mode: no
// header, page or journal is ever written, and no lock is taken.
class ReadOnlyDatabase {
 public:
  explicit ReadOnlyDatabase(platform::FileSystem& fs) : files_(fs), storage_(files_) {
    storage_.SetReadOnly(true);
  }

  // False when a file is missing, cannot be opened or fails its own check of every record,
  // free-list link and page (a header that cannot be read throws RunTimeError): a chart
  // never runs over a damaged file.
  bool Open(const std::string& dir) {
    constexpr platform::Access kRead = platform::Access::kRead;
    for (const kscrib::DataFileSpec& spec : kscrib::kDataFiles) {
      auto& file = *data_.emplace_back(std::make_unique<kscrib::DataFile>(storage_));
      file.Open(dir + spec.name, spec.recLen, kRead);
      if (!storage_.StorageOk() || !file.Verify().empty()) return false;
    }
    for (const kscrib::IndexFileSpec& spec : kscrib::kIndexFiles) {
      auto& index = *index_.emplace_back(std::make_unique<kscrib::IndexFile>(storage_));
      index.Open(dir + spec.name, spec.keyLen, spec.duplicates, kRead);
      if (!storage_.StorageOk() || !index.Verify().empty()) return false;
    }
    return true;
  }

  kscrib::DataFile& data(kscrib::DataFileId id) { return *data_[id]; }
  kscrib::IndexFile& index(kscrib::IndexFileId id) { return *index_[id]; }

 private:
  platform::batch::ReadOnlyFileSystem files_;
  kscrib::Storage storage_;
  std::vector<std::unique_ptr<kscrib::DataFile>> data_;
  std::vector<std::unique_ptr<kscrib::IndexFile>> index_;
};

// The reports' read-only view over an opened database: the persons, the charts' source and
// the records the sheets read beside it. notes opens the history note files of dataDir.
class ReadOnlyView {
 public:
  ReadOnlyView(ReadOnlyDatabase& db, kscrib::FileOpener& notes, const std::string& dataDir)
      : personFiles_(db.data(kscrib::kPersons), db.index(kscrib::kPersonIxn),
                     db.index(kscrib::kPersonIxc), db.index(kscrib::kSpouseIx),
                     db.index(kscrib::kMarryIxn), db.index(kscrib::kLocationIx)),
        persons_(personFiles_.files(), nullptr),
        charts_(kscrib::ChartFiles{db.data(kscrib::kMarry), db.data(kscrib::kChristen),
                                   db.index(kscrib::kParentIx), db.data(kscrib::kPNotes),
                                   db.data(kscrib::kCounty), db.index(kscrib::kPNotesIxn),
                                   db.data(kscrib::kMigrate), db.data(kscrib::kDeaths),
                                   db.data(kscrib::kWills), db.data(kscrib::kLds),
                                   db.data(kscrib::kSources), db.index(kscrib::kDeathIx)},
                persons_),
        sheets_(charts_.records(), charts_.parents(), charts_.marriages(), notes, dataDir) {}

  kscrib::Persons& persons() { return persons_; }
  kscrib::ChartDatabase& charts() { return charts_; }
  kscrib::EventSheetRecords& sheets() { return sheets_; }

 private:
  kscrib::StoragePersonFiles personFiles_;
  kscrib::Persons persons_;
  kscrib::ChartDatabase charts_;
  kscrib::EventSheetRecords sheets_;
};

}  // namespace kscrutil
