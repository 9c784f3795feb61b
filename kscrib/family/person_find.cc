/*
 * Finds persons by record number, by walking the name index from a composed key, or by scanning
 * the records for a piece of the given names. The scan can be resumed: StartSearch stops at the
 * first match, and GivenNameScanStep goes on from examined_, appending matches to list_. active_
 * is true while a scan is still unfinished.
 */
#include "kscrib/family/person_find.h"

#include <algorithm>

#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

// Bounds the walk in FindByName, which may run to the end of the index and then once more from its
// start. With 500 persons this is 1128 steps.
constexpr size_t kMaxNameWalk = 2 * (kMaxPersons + 64);

}  // namespace

FindByNumberOutcome FindByNumber(Persons& persons, int number) {
  if (number == 0) return FindByNumberOutcome::kByName;
  switch (persons.StateOf(number)) {
    case PersonState::kInUse:
      return FindByNumberOutcome::kShow;
    case PersonState::kDeleted:
      return FindByNumberOutcome::kDeleted;
    case PersonState::kNotRecord:
      break;
  }
  return FindByNumberOutcome::kAskAgain;
}

std::string DeletedPersonMessage(int number) {
  return "Person #" + NumberToText(number) + " is DELETED." + Blanks(11);
}

FoundByName FindByName(Persons& persons, std::string_view surname, std::string_view givenNames) {
  KeyIndex& names = persons.files().names;
  FoundByName found;
  std::string key = NameKey(ComposeName(surname, givenNames));
  int data = 0;
  bool ok = names.Search(data, key);
  bool wrapped = false;
  for (size_t steps = 0; steps < kMaxNameWalk; ++steps) {
    // Cemetery keys sort after the persons, so the first one counts as the end of the names.
    // Meeting the end a second time means that no key led to a person.
    if (!ok || IsCemeteryKey(key)) {
      if (wrapped) break;
      wrapped = true;
      found.beep = true;
      names.ClearPosition();
      ok = names.Next(data, key);
      continue;
    }
    // A key may name a record that is not a person in use, such as 300 in a file of six; the walk
    // passes over it.
    if (data <= kMaxPersons && persons.IsPerson(data)) {
      found.person = data;
      return found;
    }
    ok = names.Next(data, key);
  }
  names.ClearPosition();
  return found;
}

int GivenNameSearch::LastRecord() {
  // Record 0 is included in the count, so the last person number is one less.
  return std::min(persons_.RecordCount() - 1, kMaxPersons);
}

bool GivenNameSearch::Matches(int person) {
  PersonRecord r;
  if (!persons_.IsPerson(person) || !persons_.Read(person, r)) return false;
  // Searching from the separator on keeps surnames out: "smith" does not find Jan Smith. lastText_
  // must already be upper-case, which StartSearch sees to.
  const size_t separator = r.name.find(kNameSeparator);
  if (separator == std::string::npos) return false;
  return UpperCase(std::string_view(r.name).substr(separator)).find(lastText_) !=
         std::string::npos;
}

GivenNameSearch::Start GivenNameSearch::StartSearch(std::string_view text,
                                                    const std::function<bool()>& keyPressed) {
  Start start;
  list_.Reset();
  active_ = false;
  if (text.empty()) return start;
  lastText_ = UpperCase(text);
  active_ = true;
  const int last = LastRecord();
  for (examined_ = 1; examined_ <= last; ++examined_) {
    if (keyPressed && keyPressed()) {
      Reset();
      start.abandoned = true;
      return start;
    }
    if (Matches(examined_)) {
      list_.Append(examined_);
      start.person = examined_;
      return start;
    }
  }
  Reset();
  return start;
}

bool GivenNameSearch::GivenNameScanStep(const std::function<bool()>& keyPressed) {
  if (!active_) return false;
  const int last = LastRecord();
  while (examined_ < last) {
    // The key is polled before examined_ advances, so no person is skipped. Stopped after person
    // 3, the next slice begins with 4.
    if (keyPressed && keyPressed()) return false;
    ++examined_;
    if (Matches(examined_)) list_.Append(examined_);
  }
  active_ = false;
  return true;
}

void GivenNameSearch::Reset() {
  list_.Reset();
  active_ = false;
  examined_ = 0;
}

}  // namespace kscrib
