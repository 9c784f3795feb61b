// What the sheets read beside ReportSource: the event records a person points at, each
// checked before it is followed (a reference that is no such record in use counts as none),
// the parent records, the persons naming a person as spouse, and the history note file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kscrib/events/event_records.h"
#include "kscrib/family/parent_record.h"
#include "kscrib/persons/person_record.h"

namespace kscrib {

struct SheetBurial {
  BurialRecord burial;
  CemeteryRecord cemetery;
};

class SheetRecords {
 public:
  virtual ~SheetRecords() = default;
  virtual std::optional<ChristeningRecord> ChristeningOf(int person, const PersonRecord& r) = 0;
  virtual std::optional<ImmigrationRecord> ImmigrationOf(int person, const PersonRecord& r) = 0;
  virtual std::optional<WillRecord> WillOf(int person, const PersonRecord& r) = 0;
  // A burial whose cemetery is a cemetery record in use.
  virtual std::optional<SheetBurial> BurialOf(int person, const PersonRecord& r) = 0;
  virtual std::optional<OrdinanceRecord> OrdinancesOf(const PersonRecord& r) = 0;
  // The citations with text in the person's chain of source records, in order.
  virtual std::vector<Citation> SourcesOf(const PersonRecord& r) = 0;
  // The parent records of a child, in Parent.IX# order.
  virtual std::vector<ParentRecord> ParentRecordsOf(int child) = 0;
  // The persons in use whose own spouse field names person (Spouse.IX#).
  virtual std::vector<int> NamingAsSpouse(int person) = 0;
  // The lines of the person's history note file; nothing when it cannot be opened.
  virtual std::optional<std::vector<std::string>> HistoryNotes(int person) = 0;
};

// The source type names of the sheets, for types 1..8 (index 0 unused).
inline constexpr const char* kSourceTypeNames[] = {"",         "Name....", "Birth...",
                                                   "BPlace..", "Death...", "DPlace..",
                                                   "Father..", "Mother..", "Other..."};
inline const char* SourceTypeName(uint8_t type) {
  return kSourceTypeNames[type >= 1 && type <= 8 ? type : 8];
}

}  // namespace kscrib
