/*
 * Wires the files of one open database into the record libraries and the reports' view. The
 * constructor wraps the raw files first, then builds the pools, family lines, marriages, parents
 * and events over those wrappers, and last the view and the removal that use them. These parts
 * hold on to one another, so the order of the members in the class matters.
 */
#include "kscrib/database/database.h"

#include <cstdint>

#include "kscrib/family/location_text.h"
#include "kscrib/notes/history_file.h"

namespace kscrib {

// The ids serve directly as array positions, so they must run from 0 without gaps up to the
// counts. The pointers lead into the catalogue, which has to outlive the result.
DatabaseFiles DatabaseFiles::Of(Catalogue& c) {
  DatabaseFiles files;
  for (int i = 0; i < kDataFileCount; ++i) files.data[i] = &c.data(static_cast<DataFileId>(i));
  for (int i = 0; i < kIndexFileCount; ++i) {
    files.index[i] = &c.index(static_cast<IndexFileId>(i));
  }
  return files;
}

std::optional<ChristeningLine> RecordEventLines::Christening(int person,
                                                             const PersonRecord& record) {
  ChristeningRecord c;
  // A number of zero or below means no record and is not looked up. The person goes along so that
  // a record naming somebody else is refused.
  if (record.christening <= 0 || !records_.ReadChristening(record.christening, person, c)) {
    return std::nullopt;
  }
  return ChristeningLine{c.date, LocationText(lines_, c.state, c.county, c.place, 90)};
}

std::optional<std::string> RecordEventLines::BurialCemetery(int person,
                                                            const PersonRecord& record) {
  BurialRecord burial;
  CemeteryRecord cemetery;
  if (record.burial <= 0 || !records_.ReadBurial(record.burial, person, burial, &cemetery)) {
    return std::nullopt;
  }
  return cemetery.name;
}

// Members are initialised in the order the class declares them, whatever the order of this list; a
// part must be declared after those it is built from.
Database::Database(const DatabaseFiles& f, std::string directory, platform::FileSystem* fs)
    : files_(f),
      directory_(std::move(directory)),
      fs_(fs),
      personFiles_(*f.data[kPersons], *f.index[kPersonIxn], *f.index[kPersonIxc],
                   *f.index[kSpouseIx], *f.index[kMarryIxn], *f.index[kLocationIx]),
      persons_(personFiles_.files(),
               fs == nullptr ? std::function<int64_t()>()
                             : [this] {
                                 // The space is asked for when the function is called, not when
                                 // the database opens. If the query fails, INT64_MAX stands in, so
                                 // an unknown amount does not act as a full disk.
                                 int64_t bytes = 0;
                                 if (fs_->FreeSpace(directory_, &bytes) != 0) return INT64_MAX;
                                 return bytes;
                               }),
      lineFile_(*f.data[kPNotes]),
      countyFile_(*f.data[kCounty]),
      marriageFile_(*f.data[kMarry]),
      christenFile_(*f.data[kChristen]),
      migrateFile_(*f.data[kMigrate]),
      deathFile_(*f.data[kDeaths]),
      willFile_(*f.data[kWills]),
      ordinanceFile_(*f.data[kLds]),
      sourceFile_(*f.data[kSources]),
      lineIndex_(*f.index[kPNotesIxn]),
      parentIndex_(*f.index[kParentIx]),
      deathIndex_(*f.index[kDeathIx]),
      pools_(lineIndex_),
      lines_(pools_, lineIndex_, lineFile_, countyFile_),
      textDates_(*f.data[kCounty]),
      familyFiles_{marriageFile_, christenFile_, parentIndex_, lines_, textDates_},
      marriages_(persons_, familyFiles_),
      parents_(persons_, familyFiles_),
      events_(persons_,
              EventFiles{christenFile_, migrateFile_, deathFile_, willFile_, ordinanceFile_,
                         sourceFile_, deathIndex_},
              lines_, textDates_),
      eventLines_(events_, lines_),
      source_(persons_, marriages_, lines_, textDates_, eventLines_),
      removal_(RemovalParts{persons_, marriages_, parents_, events_, familyFiles_,
                            fs == nullptr ? std::function<void(int)>() : [this](int person) {
                              // The read-only state is looked up at each removal. The function
                              // captures this, which would dangle if the object were copied or
                              // moved.
                              DeleteHistoryFile(*fs_, directory_, person,
                                                data(kPersons).storage().ReadOnly());
                            }}) {}

}  // namespace kscrib
