// F2 and Shift-F2: the names list over the open database, with the person screen's browse
// order, its result lists and Person.IXN as it browses them.
#pragma once

#include "kscrib/frame/active_database.h"
#include "kscrib/frame/hot_key_dispatcher.h"
#include "kscrib/frame/report_keys.h"
#include "kscrib/storage/file_opener.h"

namespace kscrib {

// Binds the two keys in the dispatcher. The list's row counter is kept by the binding for
// the whole run; the printed paragraphs read the event records; without an open database
// the keys do nothing.
void BindNamesListKeys(HotKeyDispatcher& dispatcher, ReportKeys& reports, FileOpener& opener);

}  // namespace kscrib
