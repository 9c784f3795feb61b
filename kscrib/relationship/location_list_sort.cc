/*
 * Wraps the record sort as a function that reorders a list of location entries, building a new
 * sorter for each call.
 */
#include "kscrib/relationship/location_list_sort.h"

#include "kscrib/relationship/record_sort.h"

namespace kscrib {

LocationSort LocationListSort(platform::FileSystem& files) {
  return [&files](std::vector<LocationEntry>& entries) {
    RecordSort sort(files);
    std::vector<LocationEntry> sorted;
    sorted.reserve(entries.size());
    size_t next = 0;
    const int rc = sort.Sort(
        SortJob::kLocations, static_cast<int>(sizeof(LocationEntry)),
        [&] {
          for (; next < entries.size(); ++next) sort.Release(entries[next].data());
        },
        [&] {
          LocationEntry e;
          while (sort.Return(e.data())) sorted.push_back(e);
        });
    // The list is replaced only when the sort succeeded and returned every entry; otherwise it
    // keeps its old order.
    if (rc == sort_code::kOk && sorted.size() == entries.size()) entries = std::move(sorted);
  };
}

}  // namespace kscrib
