/*
 * Answers the report code's questions about one person by reading the event, parent, marriage and
 * history stores. A failed read or a missing item comes back as an empty optional or an empty
 * list, so callers need only test for presence. The two chart methods at the end build on the
 * sheet methods above them.
 */
#include "kscrib/reports/event_sheet_records.h"

#include "kscrib/family/location_text.h"
#include "kscrib/notes/history_file.h"
#include "kscrib/notes/history_text.h"
#include "kscrib/text/names.h"

namespace kscrib {

// The person's number goes into the read along with the record number from the person's record,
// and a refused read gives no christening.
std::optional<ChristeningRecord> EventSheetRecords::ChristeningOf(int person,
                                                                  const PersonRecord& r) {
  ChristeningRecord out;
  if (!events_.ReadChristening(r.christening, person, out)) return {};
  return out;
}

std::optional<ImmigrationRecord> EventSheetRecords::ImmigrationOf(int person,
                                                                  const PersonRecord& r) {
  ImmigrationRecord out;
  if (!events_.ReadImmigration(r.immigration, person, out)) return {};
  return out;
}

std::optional<WillRecord> EventSheetRecords::WillOf(int person, const PersonRecord& r) {
  WillRecord out;
  if (!events_.ReadWill(r.will, person, out)) return {};
  return out;
}

std::optional<SheetBurial> EventSheetRecords::BurialOf(int person, const PersonRecord& r) {
  SheetBurial out;
  // One read fills both the burial and its cemetery, so the two belong together.
  if (!events_.ReadBurial(r.burial, person, out.burial, &out.cemetery)) return {};
  return out;
}

std::optional<OrdinanceRecord> EventSheetRecords::OrdinancesOf(const PersonRecord& r) {
  OrdinanceRecord out;
  // Record number 0 means there are no ordinances and is never read.
  if (r.ordinances == 0 || !events_.ReadOrdinances(r.ordinances, out)) return {};
  return out;
}

std::vector<Citation> EventSheetRecords::SourcesOf(const PersonRecord& r) {
  std::vector<Citation> citations;
  if (r.sources == 0) return citations;
  for (const Citation& c : events_.ReadSources(r.sources).citations) {
    // Citations without text are dropped, so an empty result means there is nothing to print, even
    // where a source record exists.
    if (!c.text.empty()) citations.push_back(c);
  }
  return citations;
}

std::vector<ParentRecord> EventSheetRecords::ParentRecordsOf(int child) {
  std::vector<ParentRecord> records;
  for (const ParentEntry& e : parents_.RecordsOf(child)) records.push_back(e.parents);
  return records;
}

std::vector<int> EventSheetRecords::NamingAsSpouse(int person) {
  return marriages_.NamingAsSpouse(person);
}

std::optional<std::vector<std::string>> EventSheetRecords::HistoryNotes(int person) {
  bool found = false;
  std::vector<std::string> lines = PeekHistoryFile(opener_, dataDirectory_, person,
                                                   static_cast<int>(kNoteLineBudget), &found);
  // A missing file gives no value, which callers can tell from a file that was found but holds no
  // lines.
  if (!found) return {};
  return lines;
}

std::optional<ChristeningLine> EventSheetRecords::Christening(int person, const PersonRecord& r) {
  const auto chr = ChristeningOf(person, r);
  if (!chr) return {};
  return ChristeningLine{chr->date,
                         LocationText(events_.lines(), chr->state, chr->county, chr->place,
                                      static_cast<int>(kMaxLocationText))};
}

std::optional<std::string> EventSheetRecords::BurialCemetery(int person, const PersonRecord& r) {
  const auto burial = BurialOf(person, r);
  if (!burial) return {};
  // The name is passed on as stored, without the expansion that the family sheet applies.
  return burial->cemetery.name;
}

}  // namespace kscrib
