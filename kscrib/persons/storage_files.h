// The person module's file interfaces over the storage engine's DataFile and IndexFile.
#pragma once

#include "kscrib/persons/person_files.h"
#include "kscrib/storage/storage_adapters.h"

namespace kscrib {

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

  PersonFiles files() {
    return PersonFiles{personsFile, namesIndex, childrenIndex, spousesIndex, marriagesIndex,
                       locationsIndex};
  }

  DataFileRecords personsFile;
  IndexFileKeys namesIndex, childrenIndex, spousesIndex, marriagesIndex, locationsIndex;
};

}  // namespace kscrib
