// The ReportSource of an open database: the files the charts read beside the persons
// (MARRY.DAT, CHRISTEN.DAT, Parent.IX#, the line pool with PNotes.IXN, COUNTY.DAT, and the
// event files for the christening and burial lines), with the record libraries over them.
// The frame builds one over its catalogue for each chart key; kscrutil over the files it
// opened for reading.
#pragma once

#include <optional>
#include <string>

#include "kscrib/dates/county_text_dates.h"
#include "kscrib/events/event_store.h"
#include "kscrib/family/family_storage.h"
#include "kscrib/family/location_text.h"
#include "kscrib/family/marriages.h"
#include "kscrib/family/parent_records.h"
#include "kscrib/persons/persons.h"
#include "kscrib/reports/family_report_source.h"
#include "kscrib/storage/data_file.h"
#include "kscrib/storage/index_file.h"
#include "kscrib/storage/storage_adapters.h"

namespace kscrib {

struct ChartFiles {
  DataFile& marriages;     // MARRY.DAT
  DataFile& christenings;  // CHRISTEN.DAT
  IndexFile& parents;      // Parent.IX#
  DataFile& lines;         // PNOTES.DAT
  DataFile& counties;      // COUNTY.DAT
  IndexFile& lineIndex;    // PNotes.IXN
  DataFile& migrations;    // MIGRATE.DAT
  DataFile& deaths;        // DEATHS.DAT
  DataFile& wills;         // WILLS.DAT
  DataFile& ordinances;    // LDS.DAT
  DataFile& sources;       // SOURCES.DAT
  IndexFile& deathIndex;   // Death.IX#
};

// The christening and burial lines of the charts from the event records: only a record in
// use, of the right kind and naming the person is followed.
class RecordEventLines : public EventLines {
 public:
  RecordEventLines(EventRecords& records, FamilyLines& lines) : records_(records), lines_(lines) {}

  std::optional<ChristeningLine> Christening(int person, const PersonRecord& record) override {
    ChristeningRecord c;
    if (record.christening <= 0 || !records_.ReadChristening(record.christening, person, c)) {
      return std::nullopt;
    }
    return ChristeningLine{c.date, LocationText(lines_, c.state, c.county, c.place, 90)};
  }
  std::optional<std::string> BurialCemetery(int person, const PersonRecord& record) override {
    BurialRecord burial;
    CemeteryRecord cemetery;
    if (record.burial <= 0 || !records_.ReadBurial(record.burial, person, burial, &cemetery)) {
      return std::nullopt;
    }
    return cemetery.name;
  }

 private:
  EventRecords& records_;
  FamilyLines& lines_;
};

class ChartDatabase {
 public:
  // events: christening and burial lines to print instead of the event records' (tests).
  ChartDatabase(const ChartFiles& files, Persons& persons, EventLines* events = nullptr)
      : marriageFile_(files.marriages),
        christenFile_(files.christenings),
        parentIndex_(files.parents),
        lineFile_(files.lines),
        countyFile_(files.counties),
        lineIndex_(files.lineIndex),
        migrationFile_(files.migrations),
        deathFile_(files.deaths),
        willFile_(files.wills),
        ordinanceFile_(files.ordinances),
        sourceFile_(files.sources),
        deathIndex_(files.deathIndex),
        pools_(lineIndex_),
        lines_(pools_, lineIndex_, lineFile_, countyFile_),
        textDates_(files.counties),
        familyFiles_{marriageFile_, christenFile_, parentIndex_, lines_, textDates_},
        marriages_(persons, familyFiles_),
        parents_(persons, familyFiles_),
        records_(persons,
                 EventFiles{christenFile_, migrationFile_, deathFile_, willFile_, ordinanceFile_,
                            sourceFile_, deathIndex_},
                 lines_, textDates_),
        recordEvents_(records_, lines_),
        source_(persons, marriages_, lines_, textDates_, events ? *events : recordEvents_) {}
  ChartDatabase(const ChartDatabase&) = delete;
  ChartDatabase& operator=(const ChartDatabase&) = delete;

  ReportSource& source() { return source_; }
  // The record libraries over the files, for the sheets' own reads.
  EventRecords& records() { return records_; }
  Marriages& marriages() { return marriages_; }
  ParentRecords& parents() { return parents_; }
  // The text lines and counties, for the place search.
  FamilyLines& lines() { return lines_; }

 private:
  DataFileRecords marriageFile_, christenFile_;
  IndexFileKeys parentIndex_;
  DataFileRecords lineFile_, countyFile_;
  IndexFileKeys lineIndex_;
  DataFileRecords migrationFile_, deathFile_, willFile_, ordinanceFile_, sourceFile_;
  IndexFileKeys deathIndex_;
  TextLinePools pools_;
  PoolFamilyLines lines_;
  CountyTextDates textDates_;
  FamilyFiles familyFiles_;
  Marriages marriages_;
  ParentRecords parents_;
  EventRecords records_;
  RecordEventLines recordEvents_;
  FamilyReportSource source_;
};

}  // namespace kscrib
