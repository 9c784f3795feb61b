// The two result lists of Find that browse orders 2 and 3 step through, with the idle work
// that grows and sorts them, and their reset when another database is opened.
#pragma once

#include <functional>

#include "kscrib/family/location_search.h"
#include "kscrib/family/person_find.h"
#include "kscrib/persons/person_browse.h"

namespace kscrib {

// What one idle step did, for the screen to show.
enum class SearchIdle {
  kNothing,         // no search running, or a key came first
  kWorking,         // a slice done, more to come
  kSearchComplete,  // a search has just completed: "[ SEARCH COMPLETE ]" for 1 second
  kSortDue,         // the location list is to be sorted: SortingMessage, then SortLocationList
};

class SearchLists {
 public:
  SearchLists(Persons& persons, FamilyLines& lines, SearchScratch& scratch, LocationSort sort)
      : givenNames(persons, scratch), locations(persons, lines, scratch, std::move(sort)) {}

  // The list of browse order 2 or 3; nullptr for the orders by number and by name.
  SearchList* ListOf(BrowseOrder order);

  // One step of idle work while no key is pressed: the given-name scan first, then the
  // location search; a completed location list that spans counties asks to be sorted.
  SearchIdle IdleStep(const std::function<bool()>& keyPressed);

  // Another database: both lists and both background flags are cleared.
  void Reset();

  GivenNameSearch givenNames;
  LocationSearch locations;
};

}  // namespace kscrib
