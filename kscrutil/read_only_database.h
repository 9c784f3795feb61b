// The database of a data directory opened for reading only, as the commands that only read
// it (report, check) open it: no lock, no write.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "kscrib/database/database.h"
#include "kscrib/reports/event_sheet_records.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/data_file.h"
#include "kscrib/storage/database_switch.h"
#include "kscrib/storage/file_opener.h"
#include "kscrib/storage/index_file.h"
#include "kscrib/storage/storage.h"
#include "platform/batch/memory_files.h"

namespace kscrutil {

// A switch an import left under way (killed between its renames) is finished before the
// database in dir is read: until then its files are of two databases. False, with the reason
// on err after "kscrutil: command: ", when it can be neither finished nor undone.
inline bool FinishStoppedSwitch(platform::FileSystem& fs, const std::string& dir,
                                std::string_view command, std::ostream& err) {
  const kscrib::SwitchOutcome sw =
      kscrib::FinishDatabaseSwitch(fs, dir, kscrib::SwitchAccess::kTakeLock);
  if (sw.kind != kscrib::SwitchOutcome::kCannotFinish) return true;
  err << "kscrutil: " << command << ": " << dir << ": " << sw.message << "\n";
  return false;
}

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
  // The files once Open has opened every one.
  kscrib::DatabaseFiles files() {
    kscrib::DatabaseFiles files;
    for (size_t i = 0; i < data_.size(); ++i) files.data[i] = data_[i].get();
    for (size_t i = 0; i < index_.size(); ++i) files.index[i] = index_[i].get();
    return files;
  }

 private:
  platform::batch::ReadOnlyFileSystem files_;
  kscrib::Storage storage_;
  std::vector<std::unique_ptr<kscrib::DataFile>> data_;
  std::vector<std::unique_ptr<kscrib::IndexFile>> index_;
};

// The database object over an opened database, with the records the sheets read beside the
// reports' view. notes opens the history note files of dataDir (ending in a separator).
class ReadOnlyView {
 public:
  ReadOnlyView(ReadOnlyDatabase& db, kscrib::FileOpener& notes, const std::string& dataDir)
      : database_(db.files(), dataDir),
        sheets_(database_.events(), database_.parents(), database_.marriages(), notes,
                database_.dataDirectory()) {}

  kscrib::Database& database() { return database_; }
  kscrib::Persons& persons() { return database_.persons(); }
  kscrib::ReportSource& source() { return database_.source(); }
  kscrib::EventSheetRecords& sheets() { return sheets_; }

 private:
  kscrib::Database database_;
  kscrib::EventSheetRecords sheets_;
};

}  // namespace kscrutil
