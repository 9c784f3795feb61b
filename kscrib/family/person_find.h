// Finding persons: by number, by name through Person.IXN, and by a piece of the given
// names (a scan of all persons whose results fill a list in SEARCH.DAT and grow in the
// background while the user works). The Find dialogue of the person screen calls these;
// the place search is location_search.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kscrib/family/family_files.h"
#include "kscrib/family/search_list.h"
#include "kscrib/persons/persons.h"

namespace kscrib {

enum class FindByNumberOutcome {
  kShow,      // a person: show it
  kDeleted,   // a deleted record: beep and DeletedPersonMessage, Find ends without a person
  kAskAgain,  // not a record of the file: beep and ask again
  kByName,    // 0 or empty: go on by name
};
FindByNumberOutcome FindByNumber(Persons& persons, int number);
// "Person #n is DELETED." and 11 blanks, written at column 13 of row 6.
std::string DeletedPersonMessage(int number);

struct FoundByName {
  int person = 0;     // 0 when the database has no person in Person.IXN
  bool beep = false;  // nothing at or after the name: the first person, with the error beep
};
// The first person at or after surname + given names in name order; past the last person
// (the cemetery keys skipped) it wraps to the first one.
FoundByName FindByName(Persons& persons, std::string_view surname, std::string_view givenNames);

// True when the surname typed asks for the given-name search.
inline bool AsksForGivenNames(std::string_view surname) { return surname == "?"; }

inline constexpr char kSearchComplete[] = "[ SEARCH COMPLETE ]";

// The "?" search: persons whose name from the separator on, upper-cased, holds the text.
class GivenNameSearch {
 public:
  GivenNameSearch(Persons& persons, SearchScratch& scratch)
      : persons_(persons), list_(ListKind::kGivenNames, scratch, persons) {}

  SearchList& list() { return list_; }
  // The last search text: the ditto of the search field.
  const std::string& LastText() const { return lastText_; }
  bool Active() const { return active_; }

  // Starts a search: persons 1, 2, ... are examined until the first match, which begins
  // the list and is returned; the scan then goes on in the background. 0 when nothing
  // matches, the text is empty, or keyPressed reports a key during this first scan
  // (abandoned: the error beep).
  struct Start {
    int person = 0;
    bool abandoned = false;
  };
  Start StartSearch(std::string_view text, const std::function<bool()>& keyPressed);

  // One slice of the background scan: persons are examined and matches appended until a
  // key is pressed or the last record is done. True when the scan has just completed
  // ("[ SEARCH COMPLETE ]" is due).
  bool GivenNameScanStep(const std::function<bool()>& keyPressed);

  // Another database: the list and the scan are dropped (the last text stays the ditto).
  void Reset();

  bool Matches(int person);

 private:
  int LastRecord();

  Persons& persons_;
  SearchList list_;
  std::string lastText_;
  bool active_ = false;
  int examined_ = 0;  // the person number last examined
};

}  // namespace kscrib
