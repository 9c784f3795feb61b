/*
 * Walks the persons by number or by name, and from parent to child and child to sibling, by
 * reading the indexes in place. The by-name position is that of the shared names index itself, so
 * a search made there by other code moves the walk until KeepInLine sets it again. FirstChild and
 * Sibling leave the key they stopped at in siblingKey_, from which the next Sibling call goes on
 * until EndSiblingWalk.
 */
#include "kscrib/persons/person_browse.h"

#include <algorithm>

#include "kscrib/text/names.h"

namespace kscrib {

void PersonBrowser::Signal(bool& wrapped) {
  wrapped = true;
  if (!atStart_ && wrapSignal_) wrapSignal_();
}

int PersonBrowser::Next() {
  int n = order_ == BrowseOrder::kByName ? StepByName(true) : StepByNumber(1);
  atStart_ = false;
  return n;
}

int PersonBrowser::Previous() {
  int n = order_ == BrowseOrder::kByName ? StepByName(false) : StepByNumber(-1);
  atStart_ = false;
  return n;
}

void PersonBrowser::ResetToStart() {
  numberPos_ = 0;
  persons_.files().names.ClearPosition();
  atStart_ = true;
}

void PersonBrowser::KeepInLine(int shown) {
  numberPos_ = shown;
  atStart_ = false;
  if (order_ == BrowseOrder::kByName && persons_.IsPerson(shown)) {
    Persons::PositionOn(persons_.files().names, NameKey(persons_.NameOf(shown)), shown);
  }
}

int PersonBrowser::StepByNumber(int direction) {
  const int last = std::min(persons_.RecordCount() - 1, kMaxPersons);
  bool wrapped = false;
  int n = numberPos_;
  // With last = 5 the walk starts at 6 and steps to 5, where a start from 0 would cross the end
  // and give the signal.
  if (atStart_ && direction < 0) n = last + 1;
  // Two passes at most: one to the end, one round from the other end.
  for (int steps = 0; steps <= 2 * (last + 1); ++steps) {
    n += direction;
    if (n > last || n < 1) {
      if (wrapped) return 0;
      Signal(wrapped);
      n = direction > 0 ? 1 : last;
      if (last < 1) return 0;
    }
    if (persons_.IsPerson(n)) {
      numberPos_ = n;
      return n;
    }
  }
  return 0;
}

int PersonBrowser::StepByName(bool forward) {
  KeyIndex& names = persons_.files().names;
  bool wrapped = false;
  std::string key;
  int data = 0;
  // Every item is met at most twice before a second crossing ends the walk.
  while (true) {
    const bool ok = forward ? names.Next(data, key) : names.Previous(data, key);
    // Going forward, the first cemetery key ends the pass as the end of the index does; going
    // back, these keys come first and are skipped one at a time below.
    if (!ok || (forward && IsCemeteryKey(key))) {
      if (wrapped) return 0;
      names.ClearPosition();
      Signal(wrapped);
      continue;
    }
    if (IsCemeteryKey(key) || data > kMaxPersons || !persons_.IsPerson(data)) continue;
    numberPos_ = data;
    return data;
  }
}

int PersonBrowser::FirstChild(int current, int spouse) {
  KeyIndex& children = persons_.files().children;
  const auto first = [&](const std::string& prefix, std::string& key) {
    key = prefix;
    int data = 0;
    bool ok = children.Search(data, key);
    while (ok && key.compare(0, prefix.size(), prefix) == 0) {
      // Search rewrote key to the item found, so siblingKey_ gets a whole key, not the prefix.
      if (persons_.IsPerson(data)) return data;
      ok = children.Next(data, key);
    }
    return 0;
  };
  std::string key;
  int child = spouse != 0 ? first(PersonKey(current) + PersonKey(spouse), key) : 0;
  if (child == 0) child = first(PersonKey(current), key);
  if (child != 0) {
    siblingWalk_ = true;
    siblingKey_ = key;
  }
  return child;
}

int PersonBrowser::Sibling(int current, const PersonRecord& record, bool next) {
  KeyIndex& children = persons_.files().children;
  std::string from = siblingKey_;
  if (!siblingWalk_) {
    from.clear();
    if (familyKey_) from = familyKey_(current);
    if (from.empty() && (record.father != 0 || record.mother != 0)) {
      from = record.father != 0 ? ChildKey(record.father, record.mother, record.childNumber)
                                : ChildKey(record.mother, record.father, record.childNumber);
    }
    if (from.empty()) return 0;
  }
  if (!Persons::PositionOn(children, from, current)) return 0;
  // Comparing the first parent alone keeps half siblings by other partners in the walk.
  const std::string parent = from.substr(0, 2);
  std::string key;
  int data = 0;
  while (next ? children.Next(data, key) : children.Previous(data, key)) {
    if (key.compare(0, 2, parent) != 0) break;
    // A child with parent records can have several keys under one parent, so its own are passed
    // over.
    if (data == current || !persons_.IsPerson(data)) continue;
    siblingWalk_ = true;
    siblingKey_ = key;
    return data;
  }
  children.ClearPosition();
  return 0;
}

}  // namespace kscrib
