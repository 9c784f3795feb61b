// The open database: the catalogue of its files, the database object over them (the record
// libraries and the data directory) and the screens' parts built over that (the person
// screen with its services), from the opening of a pass of the main loop to its close.
#pragma once

#include <memory>

#include "kscrib/database/database.h"
#include "kscrib/frame/database_parts.h"
#include "kscrib/storage/catalogue.h"

namespace kscrib {

class ActiveDatabase {
 public:
  ActiveDatabase(Storage& storage, platform::Clock& clock) : catalogue_(storage, clock) {}

  Catalogue& catalogue() { return catalogue_; }
  bool IsOpen() const { return open_; }
  // The database object and the parts over the open files; null before Opened and after
  // Close.
  Database* database() { return database_.get(); }
  DatabaseServices* parts() { return parts_.get(); }

  // The catalogue has opened every file: the database object and the parts are built over
  // them.
  void Opened(const DatabaseServiceParts& wiring) {
    open_ = true;
    database_ = std::make_unique<Database>(DatabaseFiles::Of(catalogue_), wiring.dataDirectory,
                                           &wiring.machine.files);
    parts_ = std::make_unique<DatabaseServices>(catalogue_, *database_, wiring);
  }
  // Drops the parts first, then closes every file (a file found damaged without a write).
  // Without commit nothing more is written: the journal stays, and the next opening takes
  // the database back to its last commit (the end of the last form).
  void Close(bool commit = true) {
    parts_.reset();
    database_.reset();
    catalogue_.CloseAll(commit);
    open_ = false;
  }

 private:
  Catalogue catalogue_;
  std::unique_ptr<Database> database_;
  std::unique_ptr<DatabaseServices> parts_;
  bool open_ = false;
};

}  // namespace kscrib
