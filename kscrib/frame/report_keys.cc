/*
 * Connects the chart keys to the open database. Each use looks up the database afresh, wraps its
 * files in a ChartDatabase, bundles that source with the screen, keys and output into ReportParts,
 * and runs one chart on them. These objects live only for that use; what lasts between uses is the
 * prepared pedigree screen with its state and the event lines set from outside.
 */
#include "kscrib/frame/report_keys.h"

#include "kscrib/dates/county_text_dates.h"
#include "kscrib/events/event_store.h"
#include "kscrib/family/family_storage.h"
#include "kscrib/family/location_text.h"
#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/title.h"
#include "kscrib/reports/ahnentafel.h"
#include "kscrib/reports/ancestor_display.h"
#include "kscrib/reports/chart_database.h"
#include "kscrib/reports/descendants.h"
#include "kscrib/reports/family_report_source.h"
#include "kscrib/reports/pedigree_chart.h"
#include "kscrib/storage/storage_adapters.h"

namespace kscrib {

namespace {

// The files of the open database that the charts read, beside the persons.
ChartFiles ChartFilesOf(Catalogue& c) {
  // Filled by position, so the order has to follow the fields of ChartFiles.
  return ChartFiles{c.data(kMarry),   c.data(kChristen), c.index(kParentIx), c.data(kPNotes),
                    c.data(kCounty),  c.index(kPNotesIxn), c.data(kMigrate), c.data(kDeaths),
                    c.data(kWills),   c.data(kLds),       c.data(kSources),  c.index(kDeathIx)};
}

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
  // The handler keeps this object and the context by reference, so both have to outlive the
  // binding.
  dispatcher.Bind(code::kAltA, [this, &context](uint8_t& code) {
    // Set before the tests, so that each early return also leaves the key used up.
    code = code::kNoOp;
    DatabaseParts* parts = w_.database.parts();
    if (parts == nullptr || !context.personScreenShown || context.personEdited ||
        context.ancestorDisplayActive) {
      return;
    }
    PersonScreen& personScreen = parts->personScreen();
    const PersonRecord& current = personScreen.Record();
    // One known parent is enough: a person with father 0 and mother 1 opens the display, one with
    // 0 and 0 does not.
    if (personScreen.Current() == 0 || (current.father == 0 && current.mother == 0)) return;
    ChartDatabase database(ChartFilesOf(w_.database.catalogue()), parts->persons(), events_);
    ReportParts report = PartsOver(w_, database.source());
    PersonScreenHost host(personScreen);
    AncestorDisplay display(report, host);
    // The flag holds while the display runs, however it ends.
    struct Active {
      // The destructor clears the flag even when Run leaves by an exception. Otherwise the test
      // above would turn Alt-A away from then on.
      bool& flag;
      explicit Active(bool& f) : flag(f) { flag = true; }
      ~Active() { flag = false; }
    } active(context.ancestorDisplayActive);
    display.Run(code);
    // Run takes the code by reference and may have changed it.
    code = code::kNoOp;
  });
}

void ReportKeys::Bind(HotKeyDispatcher& dispatcher) {
  // All seven keys share one handler, and the code tells RunChart which chart is meant. A key
  // added here also needs a case there, or it is used up without effect.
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
  // Declared before the report and the chart, which are built on its source, so it is destroyed
  // after them.
  ChartDatabase database(ChartFilesOf(w_.database.catalogue()), parts->persons(), events_);
  ReportParts report = PartsOver(w_, database.source());
  switch (code) {
    case code::kF5:
    case code::kShiftF5:
    case code::kAltF5: {
      AhnentafelChart chart(report, w_.screen.Buf(Buffer::kAhnentafelImage));
      // The code is still the key pressed, so the chart can tell its three keys apart; it becomes
      // the no-op only after the switch.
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
        // The frame is drawn on the live screen in order to be captured, so what the user sees is
        // put aside first and restored afterwards. Later presses of F3 skip this and use the
        // stored image.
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

bool ReportKeys::WithReport(const std::function<void(ReportParts&, DatabaseParts&)>& report,
                            const std::function<EventLines*(DatabaseParts&)>& events) {
  DatabaseParts* parts = w_.database.parts();
  // Neither callback has been called at this point.
  if (parts == nullptr) return false;
  // An empty function and one that returns null both lead to events_ below.
  EventLines* lines = events ? events(*parts) : nullptr;
  ChartDatabase database(ChartFilesOf(w_.database.catalogue()), parts->persons(),
                         lines ? lines : events_);
  ReportParts view = PartsOver(w_, database.source());
  // The view and its database are locals, so the report must not keep references to them after it
  // returns.
  report(view, *parts);
  return true;
}

}  // namespace kscrib
