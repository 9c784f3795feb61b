// A list of persons in SEARCH.DAT that a browse order steps through: the given-name results
// (2-byte records: the person) or the location list (4-byte entries: person, event bits).
//
// The index runs over 1..count; a three-valued place tells where the person shown stands
// against the current entry, so that after a person is shown by other means the next step
// lands on the right neighbour.
#pragma once

#include <functional>

#include "kscrib/family/family_files.h"
#include "kscrib/persons/persons.h"

namespace kscrib {

enum class ListKind { kGivenNames, kLocations };

// Where the person shown stands against the current entry.
enum class ListPlace { kBefore, kOn, kAfter };

class SearchList {
 public:
  SearchList(ListKind kind, SearchScratch& scratch, Persons& persons)
      : kind_(kind), scratch_(scratch), persons_(persons) {}

  int Count() const { return count_; }
  int Index() const { return index_; }
  bool Empty() const { return count_ == 0; }
  ListPlace Place() const { return place_; }
  // True when the entries are in person-number order (binary search allowed).
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted) { sorted_ = sorted; }

  // Empties the list (a new search, another database).
  void Reset();
  // Appends an entry; the first one becomes the current entry.
  void Append(int person, int bits = 0);
  // Entry i (1..count); a number that is not a person counts as 0.
  int PersonAt(int i);
  int BitsAt(int i);
  void Write(int i, int person, int bits);
  void SetCount(int count);
  // The bits of the current entry when it is the person shown, else 0.
  int BitsOfShown(int shown);

  // The next / previous person of the list, wrapping at either end with wrapSignal and
  // skipping deleted persons up to entry 1. 0 when the list is empty (the caller beeps and
  // keeps the person shown) or when entry 1 is reached on a deleted person too (browsing
  // ends).
  int Next(const std::function<void()>& wrapSignal);
  int Previous(const std::function<void()>& wrapSignal);

  // Puts the index on the entry of a person shown by other means, or on the nearest entry
  // with the place telling which side the person is on.
  void KeepInLine(int shown);

 private:
  int Step(int direction, const std::function<void()>& wrapSignal);

  ListKind kind_;
  SearchScratch& scratch_;
  Persons& persons_;
  int count_ = 0;
  int index_ = 0;
  ListPlace place_ = ListPlace::kOn;
  bool sorted_ = true;
};

}  // namespace kscrib
