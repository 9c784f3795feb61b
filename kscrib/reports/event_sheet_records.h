// SheetRecords and the charts' EventLines over the record libraries: the event records with
// their checked reads, the parent records, the marriages' Spouse.IX# walk and the history
// note files of the data directory.
#pragma once

#include <string>

#include "kscrib/events/event_store.h"
#include "kscrib/family/marriages.h"
#include "kscrib/family/parent_records.h"
#include "kscrib/reports/report_source.h"
#include "kscrib/reports/sheet_records.h"
#include "kscrib/storage/file_opener.h"

namespace kscrib {

class EventSheetRecords : public SheetRecords, public EventLines {
 public:
  EventSheetRecords(EventRecords& events, ParentRecords& parents, Marriages& marriages,
                    FileOpener& opener, std::string dataDirectory)
      : events_(events), parents_(parents), marriages_(marriages), opener_(opener),
        dataDirectory_(std::move(dataDirectory)) {}

  std::optional<ChristeningRecord> ChristeningOf(int person, const PersonRecord& r) override;
  std::optional<ImmigrationRecord> ImmigrationOf(int person, const PersonRecord& r) override;
  std::optional<WillRecord> WillOf(int person, const PersonRecord& r) override;
  std::optional<SheetBurial> BurialOf(int person, const PersonRecord& r) override;
  std::optional<OrdinanceRecord> OrdinancesOf(const PersonRecord& r) override;
  std::vector<Citation> SourcesOf(const PersonRecord& r) override;
  std::vector<ParentRecord> ParentRecordsOf(int child) override;
  std::vector<int> NamingAsSpouse(int person) override;
  std::optional<std::vector<std::string>> HistoryNotes(int person) override;

  // EventLines: the christening with its place text, the burial's cemetery name.
  std::optional<ChristeningLine> Christening(int person, const PersonRecord& r) override;
  std::optional<std::string> BurialCemetery(int person, const PersonRecord& r) override;

 private:

  EventRecords& events_;
  ParentRecords& parents_;
  Marriages& marriages_;
  FileOpener& opener_;
  std::string dataDirectory_;
};

}  // namespace kscrib
