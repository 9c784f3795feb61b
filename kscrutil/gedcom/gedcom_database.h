// The record code that GEDCOM import and export work through, over one database's open
// files: the persons with their indexes, the marriages, the parent records, the event
// records (christenings, immigrations, burials and cemeteries, wills, ordinances, sources),
// the text-line pools and the text dates. Nothing here writes a file but through those records.
#pragma once

#include <array>

#include "kscrib/dates/county_text_dates.h"
#include "kscrib/events/event_store.h"
#include "kscrib/family/family_storage.h"
#include "kscrib/family/marriages.h"
#include "kscrib/family/parent_records.h"
#include "kscrib/persons/persons.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/textlines/text_line.h"

namespace kscrutil {

using DataFiles = std::array<kscrib::DataFile*, kscrib::kDataFileCount>;
using IndexFiles = std::array<kscrib::IndexFile*, kscrib::kIndexFileCount>;

// Ties the record code to one set of open files, so that a caller hands over the data and index
// files and gets persons, marriages, parents and events that work on the same records. The
// constructor dereferences the array entries it names, so each of those must point at an open
// file. Control runs from the record and key adapters, through the text-line pools and dates, to
// the stores built on top of them.
struct FamilyDatabase {
  FamilyDatabase(const DataFiles& d, const IndexFiles& x)
      : personFiles(*d[kscrib::kPersons], *x[kscrib::kPersonIxn], *x[kscrib::kPersonIxc],
                    *x[kscrib::kSpouseIx], *x[kscrib::kMarryIxn], *x[kscrib::kLocationIx]),
        persons(personFiles.files(), nullptr),
        lineFile(*d[kscrib::kPNotes]),
        countyFile(*d[kscrib::kCounty]),
        marryFile(*d[kscrib::kMarry]),
        christenFile(*d[kscrib::kChristen]),
        migrateFile(*d[kscrib::kMigrate]),
        deathFile(*d[kscrib::kDeaths]),
        willFile(*d[kscrib::kWills]),
        ordinanceFile(*d[kscrib::kLds]),
        sourceFile(*d[kscrib::kSources]),
        lineIndex(*x[kscrib::kPNotesIxn]),
        parentIndex(*x[kscrib::kParentIx]),
        deathIndex(*x[kscrib::kDeathIx]),
        pools(lineIndex),
        lines(pools, lineIndex, lineFile, countyFile),
        textDates(*d[kscrib::kCounty]),
        marriages(persons, Family()),
        parents(persons, Family()),
        events(persons,
               kscrib::EventFiles{christenFile, migrateFile, deathFile, willFile, ordinanceFile,
                                  sourceFile, deathIndex},
               lines, textDates) {}
  FamilyDatabase(const FamilyDatabase&) = delete;
  FamilyDatabase& operator=(const FamilyDatabase&) = delete;

  // The constructor calls this for marriages and again for parents, while the object is still
  // being built. It may therefore use only members declared before marriages.
  kscrib::FamilyFiles Family() {
    return kscrib::FamilyFiles{marryFile, christenFile, parentIndex, lines, textDates};
  }
  // Only kCountyPool selects the county file; any other kind gets the note-line file.
  kscrib::RecordFile& Pool(kscrib::PoolKind kind) {
    return kind == kscrib::kCountyPool ? static_cast<kscrib::RecordFile&>(countyFile)
                                       : static_cast<kscrib::RecordFile&>(lineFile);
  }

  // C++ builds members in the order declared here, not in the order of the initializer list. Each
  // store must stay below what it takes: lines needs pools, and events needs deathIndex, lines and
  // textDates.
  kscrib::StoragePersonFiles personFiles;
  kscrib::Persons persons;
  kscrib::DataFileRecords lineFile, countyFile, marryFile, christenFile;
  kscrib::DataFileRecords migrateFile, deathFile, willFile, ordinanceFile, sourceFile;
  kscrib::IndexFileKeys lineIndex, parentIndex, deathIndex;
  kscrib::TextLinePools pools;
  kscrib::PoolFamilyLines lines;
  kscrib::CountyTextDates textDates;
  kscrib::Marriages marriages;
  kscrib::ParentRecords parents;
  kscrib::EventRecords events;
};

}  // namespace kscrutil
