#include "kscrib/frame/report_keys.h"

#include "kscrib/reports/ahnentafel.h"
#include "kscrib/reports/chart_database.h"
#include "kscrib/reports/descendants.h"

namespace kscrib {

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
  Catalogue& c = w_.database.catalogue();
  ChartDatabase database(ChartFiles{c.data(kMarry), c.data(kChristen), c.index(kParentIx),
                                    c.data(kPNotes), c.data(kCounty), c.index(kPNotesIxn)},
                         parts->persons(), *events_);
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
