/*
 * Maps a browse order to its result list and shares idle time between the two searches, one slice
 * per call.
 */
#include "kscrib/family/search_lists.h"

namespace kscrib {

SearchList* SearchLists::ListOf(BrowseOrder order) {
  switch (order) {
    case BrowseOrder::kByGivenName:
      return &givenNames.list();
    case BrowseOrder::kByLocation:
      return &locations.list();
    case BrowseOrder::kByNumber:
    case BrowseOrder::kByName:
      break;
  }
  return nullptr;
}

SearchIdle SearchLists::IdleStep(const std::function<bool()>& keyPressed) {
  // Each call returns after one step, so while this scan is active the location search gets no
  // slice, not even on the call that completes the scan.
  if (givenNames.Active()) {
    return givenNames.GivenNameScanStep(keyPressed) ? SearchIdle::kSearchComplete
                                                    : SearchIdle::kWorking;
  }
  if (locations.Active()) {
    return locations.LocationSearchStep(keyPressed) ? SearchIdle::kSearchComplete
                                                    : SearchIdle::kWorking;
  }
  return locations.NeedsSort() ? SearchIdle::kSortDue : SearchIdle::kNothing;
}

void SearchLists::Reset() {
  givenNames.Reset();
  locations.Reset();
}

}  // namespace kscrib
