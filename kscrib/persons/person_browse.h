// Stepping through the persons in a browse order, and the family navigation of the person
// screen (father, mother, spouse, first child, previous and next sibling).
//
// By number: the person numbers in order, deleted records skipped, wrapping from the last
// record (or 500) to 1. By name: the items of Person.IXN, skipping data references above 500,
// numbers that are not persons and the cemetery keys that sort after every person. Crossing
// an end to the other gives the wrap signal.
#pragma once

#include <functional>
#include <string>

#include "kscrib/persons/persons.h"

namespace kscrib {

enum class BrowseOrder { kByNumber = 0, kByName = 1, kByGivenName = 2, kByLocation = 3 };

class PersonBrowser {
 public:
  PersonBrowser(Persons& persons, std::function<void()> wrapSignal)
      : persons_(persons), wrapSignal_(std::move(wrapSignal)) {}

  BrowseOrder order() const { return order_; }
  void SetOrder(BrowseOrder order) { order_ = order; }

  // The next / previous person in the current order, or 0 when there is none.
  int Next();
  int Previous();
  // Ctrl-Home / Ctrl-End: back to the start, so that Next gives the first person and
  // Previous the last, without the wrap signal.
  void ResetToStart();
  // The position follows a person shown by any other means (a jump, Find, Add, Edit).
  void KeepInLine(int shown);

  // Family navigation. Each returns the person to show, or 0 when there is none.
  // First child: of the person with the spouse named, else of the person with any partner.
  int FirstChild(int current, int spouse);
  // Previous or next child under the same first parent in Person.IXC.
  int Sibling(int current, const PersonRecord& record, bool next);
  // The Person.IXC key a sibling walk of a child starts from, when the family code gives it
  // (a child named only by parent records has one too); else the person record's parents.
  void SetFamilyKey(std::function<std::string(int child)> familyKey) {
    familyKey_ = std::move(familyKey);
  }
  // Any key other than the sibling keys ends the sibling walk.
  void EndSiblingWalk() { siblingWalk_ = false; }
  bool SiblingWalk() const { return siblingWalk_; }

 private:
  int StepByNumber(int direction);
  int StepByName(bool forward);
  void Signal(bool& wrapped);

  Persons& persons_;
  std::function<void()> wrapSignal_;
  std::function<std::string(int)> familyKey_;
  BrowseOrder order_ = BrowseOrder::kByNumber;
  int numberPos_ = 0;
  bool atStart_ = false;  // ResetToStart was the last move
  bool siblingWalk_ = false;
  std::string siblingKey_;
};

}  // namespace kscrib
