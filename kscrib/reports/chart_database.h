// The ReportSource of an open database: the files the charts read beside the persons
// (MARRY.DAT, CHRISTEN.DAT, Parent.IX#, the line pool with PNotes.IXN, COUNTY.DAT), with the
// record libraries over them. The frame builds one over its catalogue for each chart key;
// kscrutil over the files it opened for reading.
#pragma once

#include "kscrib/dates/county_text_dates.h"
#include "kscrib/persons/family_storage.h"
#include "kscrib/persons/marriages.h"
#include "kscrib/persons/persons.h"
#include "kscrib/reports/family_report_source.h"
#include "kscrib/storage/data_file.h"
#include "kscrib/storage/index_file.h"
#include "kscrib/storage/storage_adapters.h"

namespace kscrib {

struct ChartFiles {
  DataFile& marriages;   // MARRY.DAT
  DataFile& christenings;  // CHRISTEN.DAT
  IndexFile& parents;    // Parent.IX#
  DataFile& lines;       // PNOTES.DAT
  DataFile& counties;    // COUNTY.DAT
  IndexFile& lineIndex;  // PNotes.IXN
};

class ChartDatabase {
 public:
  ChartDatabase(const ChartFiles& files, Persons& persons, EventLines& events)
      : marriageFile_(files.marriages),
        christenFile_(files.christenings),
        parentIndex_(files.parents),
        lineFile_(files.lines),
        countyFile_(files.counties),
        lineIndex_(files.lineIndex),
        pools_(lineIndex_),
        lines_(pools_, lineIndex_, lineFile_, countyFile_),
        textDates_(files.counties),
        marriages_(persons,
                   FamilyFiles{marriageFile_, christenFile_, parentIndex_, lines_, textDates_}),
        source_(persons, marriages_, lines_, textDates_, events) {}
  ChartDatabase(const ChartDatabase&) = delete;
  ChartDatabase& operator=(const ChartDatabase&) = delete;

  ReportSource& source() { return source_; }

 private:
  DataFileRecords marriageFile_, christenFile_;
  IndexFileKeys parentIndex_;
  DataFileRecords lineFile_, countyFile_;
  IndexFileKeys lineIndex_;
  TextLinePools pools_;
  PoolFamilyLines lines_;
  CountyTextDates textDates_;
  Marriages marriages_;
  FamilyReportSource source_;
};

}  // namespace kscrib
