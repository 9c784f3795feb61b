#include "kscrib/frame/sheet_wiring.h"

#include "kscrib/reports/event_sheet_records.h"
#include "kscrib/reports/individual_sheet.h"

namespace kscrib {

void WireSheetPrinter(DatabaseParts& parts, ReportKeys& reports, FileOpener& opener,
                      const std::string& dataDirectory) {
  parts.deletion().alternate().SetSheetPrinter([&reports, &opener, &dataDirectory](int person) {
    reports.WithReport([&](ReportParts& view, DatabaseParts& open) {
      EventSheetRecords records(open.events().records(), open.parents(), open.marriages(), opener,
                                dataDirectory);
      IndividualSheet(view, records).Print(person);
    });
  });
}

}  // namespace kscrib
