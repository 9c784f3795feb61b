// The location list into person order with the record sort (job 5), for the place search.
#pragma once

#include "kscrib/family/location_search.h"
#include "platform/files.h"

namespace kscrib {

// The sort's work file goes to the current directory of files. A sort that cannot run leaves
// the entries as they are (the list then stays searched linearly).
LocationSort LocationListSort(platform::FileSystem& files);

}  // namespace kscrib
