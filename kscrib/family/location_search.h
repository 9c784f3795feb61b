// The place search of Find: every person with an event in a state, or in a county of it,
// found through Location.IX#. The first person is found at once; the rest of the location
// list (SEARCH.DAT entries: person, event bits) is filled by a background search run from
// the idle loop, and sorted into person order by the record sort when it spans counties.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kscrib/family/family_files.h"
#include "kscrib/family/search_list.h"
#include "kscrib/persons/persons.h"

namespace kscrib {

// One location-list entry as the record sort takes it: person then bits, 16-bit each, low
// byte first. The sort orders the entries by person number.
using LocationEntry = std::array<uint8_t, 4>;
using LocationSort = std::function<void(std::vector<LocationEntry>&)>;

inline constexpr size_t kMaxSearchKeys = 10;

// "One moment please while <count> locations are sorted ...", at column 12 of row 12.
std::string SortingMessage(int count);

// The row-5 marks of the events found at the place: (column, text) in the notice colour;
// the burial (bit 8) blinks the cell at column 5 of row 12 instead.
std::vector<std::pair<int, std::string>> LocationEventMarks(int bits);
bool BurialMarked(int bits);

class LocationSearch {
 public:
  LocationSearch(Persons& persons, FamilyLines& lines, SearchScratch& scratch, LocationSort sort)
      : persons_(persons),
        lines_(lines),
        sort_(std::move(sort)),
        list_(ListKind::kLocations, scratch, persons) {}

  SearchList& list() { return list_; }
  bool Active() const { return active_; }
  bool NeedsSort() const { return needsSort_; }

  // Starts a search for state (required) and, when typed, a county name (compared by its
  // letters in upper case with the county records of that name). Returns the first person
  // found, 0 when the search is dropped.
  int PlaceSearch(std::string_view state, std::string_view county);

  // One slice of the background search: entries are appended until a key is pressed or
  // every search key is done. True when the search has just completed.
  bool LocationSearchStep(const std::function<bool()>& keyPressed);

  // Sorts the list by person, merging the entries of one person (their bits OR-ed), and
  // puts the index back on the person shown.
  void SortLocationList(int shown);

  // Another database: the list and the search are dropped.
  void Reset();

 private:
  // The next entry of the search from lastKey_ on (past it when after is set): its person
  // and bits; false when every search key is done.
  bool NextEntry(bool after, int& person, int& bits);

  Persons& persons_;
  FamilyLines& lines_;
  LocationSort sort_;
  SearchList list_;
  std::vector<std::string> prefixes_;
  size_t prefix_ = 0;
  std::string lastKey_;  // the last Location.IX# key met, kept here: the index position
                         // is lost to any Add or Delete in between
  std::string firstCounty_, lastCounty_;
  bool active_ = false;
  bool needsSort_ = false;
};

}  // namespace kscrib
