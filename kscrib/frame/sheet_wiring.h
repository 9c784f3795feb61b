// The sheets over the open database's event records, parent records, marriages and history
// note files: the individual sheet printed from the alternate display opened by Shift-F7,
// and Shift-F4 and Alt-F4, the family group sheets and the extended family reports.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/hot_key_dispatcher.h"
#include "kscrib/frame/report_keys.h"
#include "kscrib/reports/event_sheet_records.h"
#include "kscrib/storage/file_opener.h"

namespace kscrib {

// The event records of the open database made into records for one report (WithReport's
// events), so that the narrative paragraphs inside it name christenings and burials too.
std::function<EventLines*(DatabaseServices&)> SheetEvents(
    std::optional<EventSheetRecords>& records, FileOpener& opener);

// Fills the alternate display's sheet printer slot of the parts just built.
void WireSheetPrinter(DatabaseServices& parts, ReportKeys& reports, FileOpener& opener);

// Binds Shift-F4 and Alt-F4; without an open database the keys do nothing.
void BindFamilySheetKeys(HotKeyDispatcher& dispatcher, ReportKeys& reports, FileOpener& opener);

}  // namespace kscrib
