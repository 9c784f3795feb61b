// The marriage records of MARRY.DAT with their upkeep: the two date-ordered Marry.IXN keys
// of each record, the marriage bit of both spouses in Location.IX#, the text lines and text
// dates a record owns; the walk of one person's marriages for the marriage form; and the
// lines of the person screen's marriages panel.
//
// Every record number taken from a key is checked before it is followed: a record of the
// file, in use, joining the persons the key names. A bad one is passed over as if absent.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kscrib/dates/date_settings.h"
#include "kscrib/family/family_files.h"
#include "kscrib/family/marriage_record.h"
#include "kscrib/persons/persons.h"
#include "kscrib/text/names.h"

namespace kscrib {

// Walks over keys and lists stop here even in a damaged index.
inline constexpr size_t kMaxFamilyWalk = 4096;

struct MarriageEntry {
  int record = 0;  // MARRY.DAT record number
  int spouse = 0;  // the other person, from the key
  MarriageRecord marriage;
};

// The marriages panel as text lines, each a whole row of 80 characters from column 1.
struct MarriagePanel {
  std::vector<std::string> lines;
  bool more = false;          // entries that did not fit: " + more " on row 24
  bool marriageMark = false;  // a marriage line was written: "M" at column 8 of row 5
  bool beep = false;          // a spouse shown is not a person (the error beep)
  int firstSpouse = 0;        // for the family navigation of the alternate display
};

class Marriages {
 public:
  Marriages(Persons& persons, FamilyFiles files) : persons_(persons), files_(files) {}

  // Record n when it is a record of MARRY.DAT in use; false (out untouched) otherwise.
  bool Read(int record, MarriageRecord& out);

  // Adds or removes the two Marry.IXN keys of a record joining p and q.
  void MarriageKeys(int p, int q, const StoredDate& keyDate, int record, bool add);

  // person's marriage records in key order (date order), each checked; at most max.
  std::vector<MarriageEntry> MarriagesOf(int person, size_t max = kMaxFamilyWalk);
  bool HasMarriage(int person);
  // The persons whose person record names person as spouse (Spouse.IX#); in-use persons
  // only, at most max.
  std::vector<int> NamingAsSpouse(int person, size_t max = kMaxFamilyWalk);

  // The marriage form's cursor in Marry.IXN. FirstMarriage puts it on person's first
  // record; StepMarriage moves from the record shown to the next or previous record of
  // person, and stays on the shown one when there is none; PutCursorOn sets it on a record
  // (after A, E and D, so that N and P go on from there). Each returns the record reached,
  // or 0.
  int FirstMarriage(int person);
  int StepMarriage(int person, int shown, bool forward);
  bool PutCursorOn(int person, int record);

  // The husband side: the current person is the husband when male, or when the other
  // person is not male and the current person not female.
  static bool CurrentIsHusband(uint8_t currentSex, uint8_t otherSex);
  // A record for the form's Add: for a male current person husband = him and wife = the
  // spouse of his record while he has no marriage record yet; the reverse for a female;
  // both 0 otherwise.
  MarriageRecord NewMarriage(int current);
  // The same from the record of current as it is being edited (not yet written).
  MarriageRecord NewMarriage(int current, const PersonRecord& record);

  // Stores a complete record: the location bits of both spouses, the record, its keys.
  // Returns the record number, 0 when the record is incomplete (nothing stored).
  int AddMarriage(const MarriageRecord& record);
  // Writes an edited record: re-keys it when a spouse or the key date changed and moves
  // the location bits when a spouse or the location changed. False when after is
  // incomplete: nothing is written and the caller asks whether to delete the record.
  bool RewriteMarriage(int record, const MarriageRecord& before, const MarriageRecord& after);
  // Removes a record in use with its keys, location bits, text lines and text dates.
  // A record number that is not a record in use is left alone.
  void DeleteMarriage(int record);
  // Gives up what a discarded edit or a dropped Add made: the county, place and remark
  // lines and the text dates of edited that kept (the record as it stays; an empty record
  // for an Add) does not refer to, so that nothing is left pointing into freed records.
  void DiscardMarriageEdit(const MarriageRecord& kept, const MarriageRecord& edited);
  // Clears the marriage bit of each spouse at the record's location unless another of that
  // spouse's marriage records has the same location.
  void RemoveMarriageBit(int record, const MarriageRecord& marriage);
  void SetMarriageBits(const MarriageRecord& marriage);

  // The marriages panel of person: at most rows lines.
  MarriagePanel MarriageLines(int person, int rows, const DateSettings& dates,
                              const NameOptions& names);

 private:
  // The record of a Marry.IXN item of person, checked against the key.
  bool EntryOf(int person, const std::string& key, int record, MarriageEntry& entry);
  std::string LinkedPerson(int number, int width, const NameOptions& names, bool& beep);

  Persons& persons_;
  FamilyFiles files_;
};

}  // namespace kscrib
