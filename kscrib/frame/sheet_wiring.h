// The individual sheet printed from the alternate display opened by Shift-F7, over the open
// database's event records, parent records, marriages and history note files.
#pragma once

#include <string>

#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/report_keys.h"
#include "kscrib/storage/file_opener.h"

namespace kscrib {

// Fills the alternate display's sheet printer slot of the parts just built.
void WireSheetPrinter(DatabaseParts& parts, ReportKeys& reports, FileOpener& opener,
                      const std::string& dataDirectory);

}  // namespace kscrib
