#include "kscrib/frame/report_keys.h"

#include "kscrib/dates/county_text_dates.h"
#include "kscrib/events/event_store.h"
#include "kscrib/frame/database_parts.h"
#include "kscrib/persons/family_storage.h"
#include "kscrib/persons/location_text.h"
#include "kscrib/reports/ahnentafel.h"
#include "kscrib/reports/descendants.h"
#include "kscrib/reports/family_report_source.h"
#include "kscrib/storage/storage_adapters.h"

namespace kscrib {

namespace {

// The christening and burial lines of the charts from the event records of the open
// database: only a record in use, of the right kind and naming the person is followed.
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

// The files of the open database that the charts read, beside the persons.
class ChartDatabase {
 public:
  // events: the christening and burial lines to use instead of the event records (tests).
  ChartDatabase(Catalogue& c, Persons& persons, EventRecords& records, EventLines* events)
      : marriageFile_(c.data(kMarry)),
        christenFile_(c.data(kChristen)),
        parentIndex_(c.index(kParentIx)),
        lineFile_(c.data(kPNotes)),
        countyFile_(c.data(kCounty)),
        lineIndex_(c.index(kPNotesIxn)),
        pools_(lineIndex_),
        lines_(pools_, lineIndex_, lineFile_, countyFile_),
        textDates_(c.data(kCounty)),
        marriages_(persons,
                   FamilyFiles{marriageFile_, christenFile_, parentIndex_, lines_, textDates_}),
        recordEvents_(records, lines_),
        source_(persons, marriages_, lines_, textDates_, events ? *events : recordEvents_) {}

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
  RecordEventLines recordEvents_;
  FamilyReportSource source_;
};

}  // namespace

void ReportKeys::Bind(HotKeyDispatcher& dispatcher) {
  for (const uint8_t key : {code::kF5, code::kShiftF5, code::kAltF5, code::kF6, code::kShiftF6}) {
    dispatcher.Bind(key, [this](uint8_t& code) { RunChart(code); });
  }
}

void ReportKeys::RunChart(uint8_t& code) {
  DatabaseParts* parts = w_.database.parts();
  if (parts == nullptr) {
    code = code::kNoOp;
    return;
  }
  ChartDatabase database(w_.database.catalogue(), parts->persons(), parts->events().records(),
                         events_);
  ReportParts report{w_.screen,         w_.keys,     w_.editor,
                     w_.prompts,        w_.output.channel, w_.output.researcher,
                     w_.settings,       w_.dates,    database.source()};
  switch (code) {
    case code::kF5:
    case code::kShiftF5:
    case code::kAltF5: {
      AhnentafelChart chart(report, w_.screen.Buf(Buffer::kAhnentafelImage));
      chart.Run(code);
      break;
    }
    case code::kF6:
    case code::kShiftF6: {
      DescendantList list(report, w_.screen.Buf(Buffer::kDescendantSave));
      list.Run(code);
      break;
    }
    default:
      break;
  }
  code = code::kNoOp;
}

}  // namespace kscrib
