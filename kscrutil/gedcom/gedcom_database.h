// The record code that GEDCOM import and export work through: the database object over one
// database's open files, by the names the importer and the exporter use (the persons with
// their indexes, the marriages, the parent records, the event records, the text-line pools
// and the text dates). Nothing here writes a file but through those records.
#pragma once

#include <array>

#include "kscrib/database/database.h"

namespace kscrutil {

using DataFiles = std::array<kscrib::DataFile*, kscrib::kDataFileCount>;
using IndexFiles = std::array<kscrib::IndexFile*, kscrib::kIndexFileCount>;

struct FamilyDatabase {
  FamilyDatabase(const DataFiles& d, const IndexFiles& x)
      : database(kscrib::DatabaseFiles{d, x}, std::string()) {}
  FamilyDatabase(const FamilyDatabase&) = delete;
  FamilyDatabase& operator=(const FamilyDatabase&) = delete;

  const kscrib::FamilyFiles& Family() const { return database.familyFiles(); }
  kscrib::RecordFile& Pool(kscrib::PoolKind kind) { return database.Pool(kind); }

  kscrib::Database database;
  kscrib::StoragePersonFiles& personFiles = database.personFiles();
  kscrib::Persons& persons = database.persons();
  kscrib::RecordFile& lineFile = database.lineFile();
  kscrib::RecordFile& countyFile = database.countyFile();
  kscrib::RecordFile& marryFile = database.marriageFile();
  kscrib::KeyIndex& lineIndex = database.lineIndex();
  kscrib::TextLinePools& pools = database.pools();
  kscrib::PoolFamilyLines& lines = database.lines();
  kscrib::CountyTextDates& textDates = database.textDates();
  kscrib::Marriages& marriages = database.marriages();
  kscrib::ParentRecords& parents = database.parents();
  kscrib::EventRecords& events = database.events();
};

}  // namespace kscrutil
