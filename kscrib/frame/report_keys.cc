#include "kscrib/frame/report_keys.h"

#include "kscrib/dates/county_text_dates.h"
#include "kscrib/persons/family_storage.h"
#include "kscrib/reports/ahnentafel.h"
#include "kscrib/reports/descendants.h"
#include "kscrib/reports/family_report_source.h"
#include "kscrib/storage/storage_adapters.h"

namespace kscrib {

namespace {

// The files of the open database that the charts read, beside the persons.
class ChartDatabase {
 public:
  ChartDatabase(Catalogue& c, Persons& persons, EventLines& events)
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
        source_(persons, marriages_, lines_, textDates_, events) {}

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
  ChartDatabase database(w_.database.catalogue(), parts->persons(), *events_);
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

bool ReportKeys::WithReport(const std::function<void(ReportParts&, DatabaseParts&)>& report,
                            const std::function<EventLines*(DatabaseParts&)>& events) {
  DatabaseParts* parts = w_.database.parts();
  if (parts == nullptr) return false;
  EventLines* lines = events ? events(*parts) : nullptr;
  ChartDatabase database(w_.database.catalogue(), parts->persons(), lines ? *lines : *events_);
  ReportParts view{w_.screen,  w_.keys,           w_.editor,           w_.prompts,
                   w_.output.channel, w_.output.researcher, w_.settings, w_.dates,
                   database.source()};
  report(view, *parts);
  return true;
}

}  // namespace kscrib
