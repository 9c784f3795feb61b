// Test support: a new database in a temporary directory with the record libraries over it,
// and helpers that store persons, lines and burials as the forms do.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kscrib/database/person_removal.h"
#include "kscrib/dates/county_text_dates.h"
#include "kscrib/events/event_store.h"
#include "kscrib/family/family_storage.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/storage_adapters.h"
#include "kscrib/storage/test_dialogue.h"
#include "kscrib/storage/test_dir.h"
#include "kscrutil/kscrutil.h"
#include "platform/headless/headless.h"

namespace kscrutil::testing {

using namespace kscrib;
namespace ktesting = kscrib::testing;

// A new database opened in a directory, with the record libraries' view of its files.
struct OpenedDatabase {
  // Opens the database first and wraps its files afterwards, since the adapters are built on what
  // the catalogue hands out. The dialogue is needed only during the opening and ends with the
  // constructor.
  OpenedDatabase(Catalogue& catalogue, const ktesting::TempDir& tmp) {
    std::filesystem::create_directory(tmp / "HISTORY");
    ktesting::YesDialogue dialogue;
    catalogue.OpenDatabase(tmp.dir(), dialogue);
    // The files are added in the order of their ids, so a file's position in the vector equals its
    // DataFileId. DatabaseTest::Data indexes by id and relies on this, as Keys does for the index
    // files.
    for (int id = 0; id < kDataFileCount; ++id) {
      data.push_back(std::make_unique<DataFileRecords>(catalogue.data(DataFileId(id))));
    }
    for (int id = 0; id < kIndexFileCount; ++id) {
      keys.push_back(std::make_unique<IndexFileKeys>(catalogue.index(IndexFileId(id))));
    }
  }
  std::vector<std::unique_ptr<DataFileRecords>> data;
  std::vector<std::unique_ptr<IndexFileKeys>> keys;
};

// Gives each test its own open database and the record libraries over it. All of them work on the
// same adapters in db_, so what one helper stores the others find.
class DatabaseTest : public ::testing::Test {
 protected:
  // Runs before any member is destroyed, so the files are closed while the temporary directory
  // still exists.
  ~DatabaseTest() override { catalogue_.CloseAll(); }

  RecordFile& Data(DataFileId id) { return *db_.data[id]; }
  KeyIndex& Keys(IndexFileId id) { return *db_.keys[id]; }

  // Writes what is held in memory and checks the files as kscrutil does.
  void ExpectClean(const std::string& step) {
    // Verify reads the directory through files_ and not through the catalogue, so changes still
    // held in memory have to be written first.
    for (int id = 0; id < kDataFileCount; ++id) catalogue_.data(DataFileId(id)).Flush();
    for (int id = 0; id < kIndexFileCount; ++id) catalogue_.index(IndexFileId(id)).Flush();
    std::ostringstream out, err;
    EXPECT_EQ(Verify(tmp_.dir(), files_, out, err), 0) << step << "\n" << out.str();
  }
  // Stores a person and returns the new number; 0 for father, mother or spouse means none. Only
  // this person's record is written, so a test that needs the links back from relatives must store
  // them itself.
  int AddPerson(const std::string& surname, const std::string& given, uint8_t sex,
                int father = 0, int mother = 0, int spouse = 0) {
    const int n = persons_.Add().number;
    PersonRecord r = PersonRecord::NewPerson();
    r.name = ComposeName(surname, given);
    r.sex = sex;
    r.father = static_cast<int16_t>(father);
    r.mother = static_cast<int16_t>(mother);
    r.spouse = static_cast<int16_t>(spouse);
    if (father != 0) r.childNumber = 1;
    persons_.Write(n, r);
    // Empty fields stand for the state before, so every key of r counts as new.
    persons_.Reindex(n, IndexedFields{}, r);
    return n;
  }
  // County lines go to the county file, lines of any other kind to the notes file. Whether the
  // line was new is not passed on.
  uint16_t Line(PoolKind kind, const std::string& text) {
    bool added = false;
    return pools_.FindOrAddLine(kind == kCountyPool ? Data(kCounty) : Data(kPNotes), kind, text,
                                &added);
  }
  void Update(int n, const std::function<void(PersonRecord&)>& change) {
    PersonRecord r;
    persons_.Read(n, r);
    // Must be taken before change runs: Reindex compares the old fields with the new ones, and
    // afterwards the old ones are gone.
    const IndexedFields before = IndexedFields::Of(r);
    change(r);
    persons_.Write(n, r);
    persons_.Reindex(n, before, r);
  }
  // Cemetery 0 makes a new one with fixed details; any other number reuses that record. The caller
  // puts the returned burial number into the person's record, as StoreEvents does.
  int16_t Bury(int person, int cemetery) {
    BurialEdit edit;
    edit.newBurial = true;
    if (cemetery == 0) {
      edit.newCemetery = true;
      edit.cemetery.name = "Oak Hill";
      edit.cemetery.state = "OH";
      edit.cemetery.note = Line(kLinePool, "by the church");
    } else {
      events_.ReadCemetery(cemetery, edit.cemetery);
      edit.cemeteryNumber = cemetery;
      edit.cemeteryLocation = EventRecords::LocationOf(edit.cemetery);
    }
    edit.burial.death = StoredDate::TextDate(textDates_.AddText("winter"));
    int16_t n = 0;
    events_.StoreBurial(edit, n, person);
    return n;
  }

  // A christening in county with a text date, an immigration, a will, ordinances, four
  // sources and a burial in a new cemetery, each with its location bit, for person p.
  void StoreEvents(int p, uint16_t county, PersonRecord& r) {
    // Fills in r but does not write it, so the caller has to, for instance by calling this inside
    // Update. The 0 passed to the Store calls asks for a new record.
    ChristeningRecord c;
    c.person = static_cast<int16_t>(p);
    c.state = "DE";
    c.county = county;
    c.place = Line(kLinePool, "Dover");
    c.date = StoredDate::TextDate(textDates_.AddText("Easter 1801"));
    r.christening = static_cast<int16_t>(events_.StoreChristening(0, c));
    persons_.SetLocationBit(EventRecords::LocationOf(c), p, location_bit::kChristening);
    ImmigrationRecord im;
    im.person = static_cast<int16_t>(p);
    im.originCountry = Line(kCountyPool, "Ireland");
    im.state = "NY";
    r.immigration = static_cast<int16_t>(events_.StoreImmigration(0, im));
    // An immigration has two places, so it sets two bits, one under the origin and one under the
    // destination.
    persons_.SetLocationBit(EventRecords::OriginOf(im), p, location_bit::kOrigin);
    persons_.SetLocationBit(EventRecords::DestinationOf(im), p, location_bit::kDestination);
    WillRecord w;
    w.person = static_cast<int16_t>(p);
    w.kind = kWill;
    w.state = "PA";
    w.probate = StoredDate::TextDate(textDates_.AddText("after the harvest"));
    r.will = static_cast<int16_t>(events_.StoreWill(0, w));
    persons_.SetLocationBit(EventRecords::LocationOf(w), p, location_bit::kWill);
    OrdinanceRecord o;
    o.ordinances[1].date = StoredDate::TextDate(textDates_.AddText("in the spring"));
    events_.StoreOrdinances(r.ordinances, o);
    events_.StoreSources(r.sources, SourceChain{}, {{8, "a"}, {2, "b"}, {8, "c"}, {1, "d"}});
    r.burial = Bury(p, 0);
  }

  // The order of these members matters: they are built from top to bottom and destroyed in
  // reverse. The directory comes first and so goes last, and db_ must stand above persons_ and the
  // rest, whose initialisers call Data and Keys.
  ktesting::TempDir tmp_;
  platform::PosixFileSystem files_;
  Storage storage_{files_};
  platform::headless::VirtualClock clock_;
  Catalogue catalogue_{storage_, clock_};
  OpenedDatabase db_{catalogue_, tmp_};
  Persons persons_{PersonFiles{Data(kPersons), Keys(kPersonIxn), Keys(kPersonIxc),
                               Keys(kSpouseIx), Keys(kMarryIxn), Keys(kLocationIx)},
                   nullptr};
  TextLinePools pools_{Keys(kPNotesIxn)};
  PoolFamilyLines lines_{pools_, Keys(kPNotesIxn), Data(kPNotes), Data(kCounty)};
  CountyTextDates textDates_{catalogue_.data(kCounty)};
  FamilyFiles family_{Data(kMarry), Data(kChristen), Keys(kParentIx), lines_, textDates_};
  Marriages marriages_{persons_, family_};
  ParentRecords parents_{persons_, family_};
  EventRecords events_{persons_,
                       EventFiles{Data(kChristen), Data(kMigrate), Data(kDeaths), Data(kWills),
                                  Data(kLds), Data(kSources), Keys(kDeathIx)},
                       lines_, textDates_};
  PersonRemoval removal_{RemovalParts{persons_, marriages_, parents_, events_, family_, nullptr}};
};

}  // namespace kscrutil::testing
