// The event records with their upkeep: the checked reading of a person's references, the
// deletions with everything that hangs on a record (location bits, text lines, text dates,
// index entries), the cemeteries shared by burials with their keys in Person.IXN and
// Death.IX#, and the chain of source records.
//
// Indexes kept here:
//   Death.IX#   PersonKey(cemetery record number) -> the burial's record number (duplicates)
//   Person.IXN  CemeteryKey(name)                  -> the cemetery's record number
//   Location.IX# the event bits 4 (will), 8 (burial), 16 (christening), 32 (origin) and
//               64 (destination) of a person's events
//
// Every reference from a person to an event record is checked before it is followed: a
// record of the file, in use, of the right kind and belonging to that person (a christening
// names the person at offset 2, where a parent record of the same file has 0; a burial
// names a cemetery that is a cemetery record in use). A bad reference counts as none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kscrib/dates/text_date_store.h"
#include "kscrib/events/event_records.h"
#include "kscrib/family/family_files.h"
#include "kscrib/persons/persons.h"

namespace kscrib {

struct EventFiles {
  RecordFile& christenings;  // CHRISTEN.DAT
  RecordFile& migrations;    // MIGRATE.DAT
  RecordFile& deaths;        // DEATHS.DAT
  RecordFile& wills;         // WILLS.DAT
  RecordFile& ordinances;    // LDS.DAT
  RecordFile& sources;       // SOURCES.DAT
  KeyIndex& deathIndex;      // Death.IX#
};

// Walks over Death.IX# stop here even in a damaged index.
inline constexpr size_t kMaxBurialWalk = 4096;

// The cemetery key of Person.IXN: character 255 and the letters A-Z of the name (a-z
// upper-cased, everything else dropped), cut to 24 characters and packed as a name key.
std::string CemeteryKey(std::string_view name);
// The letters of a typed name as the search compares them: 1 + its letters, at most 24.
int CemeteryKeyChars(std::string_view name);
// The Death.IX# key of a cemetery.
std::string CemeteryIndexKey(int cemetery);
// Surname, separator and given names of a tombstone, cut so that the separator stays: the
// surname at most 34 characters, the given names at most 34 minus the surname.
std::string TombstoneName(std::string_view surname, std::string_view givenNames);

// What the burial form holds while a burial is edited.
struct BurialEdit {
  BurialRecord burial;
  CemeteryRecord cemetery;
  int cemeteryNumber = 0;          // 0 for a new cemetery
  std::string cemeteryLocation;    // the cemetery's location key as loaded or accepted
  bool newBurial = false;
  bool newCemetery = false;
};

// A person's citations as read from the chain, with the records read.
struct SourceChain {
  std::vector<Citation> citations;  // at most 21
  std::vector<int> records;         // at most 23
};

class EventRecords {
 public:
  EventRecords(Persons& persons, EventFiles files, FamilyLines& lines, TextDateStore& dates)
      : persons_(persons), files_(files), lines_(lines), dates_(dates) {}

  Persons& persons() { return persons_; }
  EventFiles& files() { return files_; }
  FamilyLines& lines() { return lines_; }
  TextDateStore& textDates() { return dates_; }

  // While a whole person is being deleted, the deletions remove the person's location entry
  // outright instead of one bit.
  void SetDeleteMode(bool on) { deleteMode_ = on; }
  bool DeleteMode() const { return deleteMode_; }

  // ---- checked reads: false (out untouched) for a reference that is no such record; the
  //      person kAnyPerson takes a record of any person (the displays of another person) ----
  static constexpr int kAnyPerson = -1;
  bool ReadChristening(int record, int person, ChristeningRecord& out);
  bool ReadImmigration(int record, int person, ImmigrationRecord& out);
  bool ReadWill(int record, int person, WillRecord& out);
  // A burial of person whose cemetery is a cemetery record in use (read into cemetery).
  bool ReadBurial(int record, int person, BurialRecord& out, CemeteryRecord* cemetery = nullptr);
  bool ReadCemetery(int record, CemeteryRecord& out);
  // LDS.DAT records have no status word: any record of the file.
  bool ReadOrdinances(int record, OrdinanceRecord& out);

  // ---- location keys of the events ----
  static std::string LocationOf(const ChristeningRecord& r);
  static std::string DestinationOf(const ImmigrationRecord& r);
  static std::string OriginOf(const ImmigrationRecord& r);  // empty without a country
  static std::string LocationOf(const WillRecord& r);
  static std::string LocationOf(const CemeteryRecord& r);
  // ClearLocationBit, or in delete mode the removal of the whole entry.
  void ClearEventBit(const std::string& locationKey, int person, int bit);
  // Removes the person's entry at a location whatever its bits.
  void RemoveLocationEntry(const std::string& locationKey, int person);

  // ---- writing: the number of the record written (a new one when number is 0) ----
  int StoreChristening(int number, const ChristeningRecord& r);
  int StoreImmigration(int number, const ImmigrationRecord& r);
  int StoreWill(int number, const WillRecord& r);
  // Deletes an ordinance record whose four ordinances are all empty (number becomes 0),
  // otherwise rewrites it or adds it.
  void StoreOrdinances(int16_t& number, const OrdinanceRecord& r);

  // ---- deletions: the record with everything that hangs on it; the number becomes 0.
  //      A reference that is no such record deletes nothing. ----
  void DeleteChristening(int16_t& number, int person);
  void DeleteImmigration(int16_t& number, int person);
  void DeleteWill(int16_t& number, int person);
  // The burial and its Death.IX# entry; the cemetery stays.
  void DeleteBurial(int16_t& number, int person);
  // The record and the text dates of its four dates.
  void DeleteOrdinances(int16_t& number);
  void DeleteSources(int16_t& first);

  // ---- cemeteries and burials ----
  // The cemeteries whose key begins with the letters of typed, in key order, at most max.
  std::vector<int> CemeteriesMatching(std::string_view typed, size_t max = kMaxBurialWalk);
  // The burials listed under a cemetery in Death.IX#, each checked, at most max.
  std::vector<int> BurialsIn(int cemetery, size_t max = kMaxBurialWalk);
  // Stores what the form edited: a new cemetery with its key and location bit, or the
  // rewritten cemetery with the burial bits of everyone buried there moved when its
  // location changed; then the burial (new: with its bit and Death.IX# entry). Both flags
  // are cleared and the cemetery's location remembered anew, so a second store rewrites.
  void StoreBurial(BurialEdit& edit, int16_t& personBurial, int person);
  // Gives a cemetery a new name: its Person.IXN key follows. False when the record is no
  // cemetery or the name is empty.
  bool RenameCemetery(int number, const std::string& newName);

  // ---- sources ----
  // Follows the chain from first, record by record, stopping at a record that is not in
  // use, a record met before, 23 records or 21 citations; what was read is kept.
  SourceChain ReadSources(int first);
  // Stores the citations (unused ones dropped, types outside 1..8 made 8, sorted by type
  // with the order kept within a type) three to a record over the chain read, adding or
  // deleting records at its end; first becomes the chain's first record or 0.
  void StoreSources(int16_t& first, const SourceChain& chain, std::vector<Citation> citations);

 private:
  void ReleaseLine(PoolKind kind, uint16_t ref) {
    if (ref != 0) lines_.ReleaseLine(kind, ref);
  }
  int Store(RecordFile& file, int number, const uint8_t* bytes);

  Persons& persons_;
  EventFiles files_;
  FamilyLines& lines_;
  TextDateStore& dates_;
  bool deleteMode_ = false;
};

// The citations of a chain sorted as they are stored: types 1..8 in turn, each in the order
// given; empty texts dropped and types outside 1..8 made 8.
std::vector<Citation> SortedCitations(std::vector<Citation> citations);

}  // namespace kscrib
