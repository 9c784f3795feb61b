// The open database: the catalogue of its files and the objects built over them (persons,
// pools, the person screen), from the opening of a pass of the main loop to its close.
#pragma once

#include <memory>

#include "kscrib/frame/database_parts.h"
#include "kscrib/storage/catalogue.h"

namespace kscrib {

class ActiveDatabase {
 public:
  ActiveDatabase(Storage& storage, platform::Clock& clock) : catalogue_(storage, clock) {}

  Catalogue& catalogue() { return catalogue_; }
  bool IsOpen() const { return open_; }
  // The parts over the open files; null before Build and after Close.
  DatabaseParts* parts() { return parts_.get(); }

  // The catalogue has opened every file: the parts are built over them.
  void Opened(const DatabaseWiring& wiring) {
    open_ = true;
    parts_ = std::make_unique<DatabaseParts>(catalogue_, wiring);
  }
  // Drops the parts first, then closes every file (a file found damaged without a write).
  // Without commit nothing more is written: the journal stays, and the next opening takes
  // the database back to its last commit (the end of the last form).
  void Close(bool commit = true) {
    parts_.reset();
    catalogue_.CloseAll(commit);
    open_ = false;
  }

 private:
  Catalogue catalogue_;
  std::unique_ptr<DatabaseParts> parts_;
  bool open_ = false;
};

}  // namespace kscrib
