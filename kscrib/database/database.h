// Folder kscrib/database/ (library kscrib_database): the open database as one object.
//
// Database: the files of one database (by their ids) and its data directory, with the record
// libraries over them: the persons with their indexes, the text-line pools, the family lines,
// the text dates, the marriages, the parent records and the event records, and the reports'
// read-only view (ReportSource). KSCRIB builds one over its catalogue when a database opens;
// kscrutil over the files it opened for a command. The removal of a person, which needs the
// family and the event records together, is an operation of it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "kscrib/database/person_removal.h"
#include "kscrib/dates/county_text_dates.h"
#include "kscrib/events/event_store.h"
#include "kscrib/family/family_storage.h"
#include "kscrib/family/marriages.h"
#include "kscrib/family/parent_records.h"
#include "kscrib/persons/persons.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/reports/family_report_source.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/storage_adapters.h"
#include "kscrib/textlines/text_line.h"
#include "platform/files.h"

namespace kscrib {

// Every file of an open database, by its id; each pointer set.
struct DatabaseFiles {
  std::array<DataFile*, kDataFileCount> data{};
  std::array<IndexFile*, kIndexFileCount> index{};

  static DatabaseFiles Of(Catalogue& catalogue);
};

// The christening and burial lines of the charts from the event records: only a record in
// use, of the right kind and naming the person is followed.
class RecordEventLines : public EventLines {
 public:
  RecordEventLines(EventRecords& records, FamilyLines& lines) : records_(records), lines_(lines) {}

  std::optional<ChristeningLine> Christening(int person, const PersonRecord& record) override;
  std::optional<std::string> BurialCemetery(int person, const PersonRecord& record) override;

 private:
  EventRecords& records_;
  FamilyLines& lines_;
};

class Database {
 public:
  // directory: the data directory, ending in a separator. fs: the file system it is on,
  // for the free space a new person needs and the history note files of a removed person;
  // without one there is no free-space limit and no note file is touched.
  Database(const DatabaseFiles& files, std::string directory,
           platform::FileSystem* fs = nullptr);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& dataDirectory() const { return directory_; }
  // The open files themselves: the one place that reaches every one of them.
  DataFile& data(DataFileId id) { return *files_.data[id]; }
  IndexFile& index(IndexFileId id) { return *files_.index[id]; }
  const DatabaseFiles& files() const { return files_; }

  // The record libraries.
  StoragePersonFiles& personFiles() { return personFiles_; }
  Persons& persons() { return persons_; }
  RecordFile& lineFile() { return lineFile_; }      // PNOTES.DAT
  RecordFile& countyFile() { return countyFile_; }  // COUNTY.DAT
  RecordFile& marriageFile() { return marriageFile_; }
  KeyIndex& lineIndex() { return lineIndex_; }      // PNotes.IXN
  // The pool record file of a kind: COUNTY.DAT for the counties, PNOTES.DAT for the rest.
  RecordFile& Pool(PoolKind kind) { return kind == kCountyPool ? countyFile() : lineFile(); }
  TextLinePools& pools() { return pools_; }
  PoolFamilyLines& lines() { return lines_; }
  CountyTextDates& textDates() { return textDates_; }
  const FamilyFiles& familyFiles() const { return familyFiles_; }
  Marriages& marriages() { return marriages_; }
  ParentRecords& parents() { return parents_; }
  EventRecords& events() { return events_; }

  // The reports' read-only view, with the christening and burial lines of the event records.
  ReportSource& source() { return source_; }
  // The same view with other christening and burial lines (a test's).
  FamilyReportSource SourceWith(EventLines& events) {
    return FamilyReportSource(persons_, marriages_, lines_, textDates_, events);
  }

  // Removes person p with every link that hangs on the record (see PersonRemoval), and the
  // person's history note file unless the database is read-only. A number that is not a
  // person in use changes nothing; true when the person was removed.
  bool RemovePerson(int p) { return removal_.RemovePerson(p); }
  PersonRemoval& removal() { return removal_; }

 private:
  DatabaseFiles files_;
  std::string directory_;
  platform::FileSystem* fs_;
  StoragePersonFiles personFiles_;
  Persons persons_;
  DataFileRecords lineFile_, countyFile_, marriageFile_, christenFile_;
  DataFileRecords migrateFile_, deathFile_, willFile_, ordinanceFile_, sourceFile_;
  IndexFileKeys lineIndex_, parentIndex_, deathIndex_;
  TextLinePools pools_;
  PoolFamilyLines lines_;
  CountyTextDates textDates_;
  FamilyFiles familyFiles_;
  Marriages marriages_;
  ParentRecords parents_;
  EventRecords events_;
  RecordEventLines eventLines_;
  FamilyReportSource source_;
  PersonRemoval removal_;
};

}  // namespace kscrib
