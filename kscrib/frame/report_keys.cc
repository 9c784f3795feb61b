#include "kscrib/frame/report_keys.h"

#include "kscrib/dates/county_text_dates.h"
#include "kscrib/events/event_store.h"
#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/title.h"
#include "kscrib/persons/family_storage.h"
#include "kscrib/persons/location_text.h"
#include "kscrib/reports/ahnentafel.h"
#include "kscrib/reports/ancestor_display.h"
#include "kscrib/reports/descendants.h"
#include "kscrib/reports/family_report_source.h"
#include "kscrib/reports/pedigree_chart.h"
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

ReportParts PartsOver(const ReportKeyWiring& w, ReportSource& source) {
  return ReportParts{w.screen,   w.keys,  w.editor, w.prompts, w.output.channel,
                     w.output.researcher, w.settings, w.dates, source};
}

// The person screen of the open database beneath the ancestor display.
class PersonScreenHost : public AncestorDisplayHost {
 public:
  explicit PersonScreenHost(PersonScreen& screen) : screen_(screen) {}
  int CurrentPerson() override { return screen_.Current(); }
  void ShowPerson(int person) override { screen_.ShowPerson(person); }

 private:
  PersonScreen& screen_;
};

}  // namespace

void ReportKeys::BindAncestorDisplay(HotKeyDispatcher& dispatcher, FrameContext& context) {
  dispatcher.Bind(code::kAltA, [this, &context](uint8_t& code) {
    code = code::kNoOp;
    DatabaseParts* parts = w_.database.parts();
    if (parts == nullptr || !context.personScreenShown || context.personEdited ||
        context.ancestorDisplayActive) {
      return;
    }
    PersonScreen& personScreen = parts->personScreen();
    const PersonRecord& current = personScreen.Record();
    if (personScreen.Current() == 0 || (current.father == 0 && current.mother == 0)) return;
    ChartDatabase database(w_.database.catalogue(), parts->persons(), parts->events().records(),
                           events_);
    ReportParts report = PartsOver(w_, database.source());
    PersonScreenHost host(personScreen);
    AncestorDisplay display(report, host);
    // The flag holds while the display runs, however it ends.
    struct Active {
      bool& flag;
      explicit Active(bool& f) : flag(f) { flag = true; }
      ~Active() { flag = false; }
    } active(context.ancestorDisplayActive);
    display.Run(code);
    code = code::kNoOp;
  });
}

void ReportKeys::Bind(HotKeyDispatcher& dispatcher) {
  for (const uint8_t key : {code::kF5, code::kShiftF5, code::kAltF5, code::kF6, code::kShiftF6,
                            code::kF3, code::kShiftF3}) {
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
  ReportParts report = PartsOver(w_, database.source());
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
    case code::kShiftF3: {
      PedigreeChart chart(report);
      chart.Run(code);
      break;
    }
    case code::kF3: {
      if (!pedigreeImage_) {
        // The prepared screen: the pedigree-tree frame of the title, on a clear screen.
        ScreenBuffer saved;
        w_.screen.SaveScreen(saved);
        w_.screen.ClearRows(1, 25);
        DrawPedigreeFrame(w_.screen, w_.screen.Colour(colour::kNormal));
        w_.screen.SaveScreen(pedigree_.image);
        w_.screen.RestoreScreen(saved);
        pedigreeImage_ = true;
      }
      PedigreeScreen screen(report, pedigree_);
      screen.Run(code);
      break;
    }
    default:
      break;
  }
  code = code::kNoOp;
}

}  // namespace kscrib
