/*
 * Keeps a numbered list of persons in scratch storage, entries 1 to count_, with index_ as the
 * current entry. place_ tells whether the person on screen is that entry or lies before or after
 * it. KeepInLine sets both when a person was shown by other means, and Step uses them to land on
 * the right neighbour. Persons may be deleted after they were listed, so Step checks each entry as
 * it reaches it.
 */
#include "kscrib/family/search_list.h"

#include "kscrib/persons/person_record.h"

namespace kscrib {

void SearchList::Reset() {
  count_ = 0;
  index_ = 0;
  place_ = ListPlace::kOn;
  sorted_ = true;
}

void SearchList::Write(int i, int person, int bits) {
  if (kind_ == ListKind::kGivenNames) {
    scratch_.WriteRecord(i, person);
  } else {
    scratch_.WriteEntry(i, person, bits);
  }
}

void SearchList::Append(int person, int bits) {
  Write(count_ + 1, person, bits);
  ++count_;
  // Only the first entry sets the position; later ones, appended by a background scan, leave the
  // user's place alone.
  if (index_ == 0) {
    index_ = 1;
    place_ = ListPlace::kOn;
  }
}

void SearchList::SetCount(int count) {
  count_ = count < 0 ? 0 : count;
  if (index_ > count_) index_ = count_;
}

int SearchList::PersonAt(int i) {
  if (i < 1 || i > count_) return 0;
  int person = 0, bits = 0;
  if (kind_ == ListKind::kGivenNames) {
    person = scratch_.ReadRecord(i);
  } else {
    scratch_.ReadEntry(i, person, bits);
  }
  return person >= 1 && person <= kMaxPersons ? person : 0;
}

int SearchList::BitsAt(int i) {
  if (kind_ == ListKind::kGivenNames || i < 1 || i > count_) return 0;
  int person = 0, bits = 0;
  scratch_.ReadEntry(i, person, bits);
  return bits;
}

int SearchList::BitsOfShown(int shown) {
  // The bits belong to an entry, so they count only while that entry is the person on screen.
  if (place_ != ListPlace::kOn || shown == 0 || PersonAt(index_) != shown) return 0;
  return BitsAt(index_);
}

int SearchList::Next(const std::function<void()>& wrapSignal) { return Step(1, wrapSignal); }
int SearchList::Previous(const std::function<void()>& wrapSignal) {
  return Step(-1, wrapSignal);
}

int SearchList::Step(int direction, const std::function<void()>& wrapSignal) {
  if (count_ == 0) return 0;
  int i = index_;
  // From outside the list the first step lands on the nearest entry itself.
  const bool landsOnEntry = (direction > 0 && place_ == ListPlace::kBefore) ||
                            (direction < 0 && place_ == ListPlace::kAfter);
  if (!landsOnEntry) i += direction;
  place_ = ListPlace::kOn;
  // At most count_ + 1 entries are tried, so the loop ends however many are deleted.
  for (int steps = 0; steps <= count_; ++steps) {
    if (i > count_ || i < 1) {
      if (wrapSignal) wrapSignal();
      i = i > count_ ? 1 : count_;
    }
    index_ = i;
    const int person = PersonAt(i);
    if (persons_.IsPerson(person)) return person;
    if (i == 1) return 0;  // the skipping stops at entry 1
    i += direction;
  }
  return 0;
}

void SearchList::KeepInLine(int shown) {
  if (count_ == 0) return;
  // Testing the current entry first keeps the place when the same person is listed more than once.
  if (PersonAt(index_) == shown) {
    place_ = ListPlace::kOn;
    return;
  }
  if (!sorted_) {
    for (int i = 1; i <= count_; ++i) {
      if (PersonAt(i) == shown) {
        index_ = i;
        place_ = ListPlace::kOn;
        return;
      }
    }
    // Not in the list: the next step lands on the current entry.
    place_ = ListPlace::kBefore;
    return;
  }
  // Halving needs ascending person numbers, which the given-name scan gives by examining persons
  // in that order.
  int low = 1, high = count_;
  int i = 1, person = 0;
  while (low <= high) {
    i = low + (high - low) / 2;
    person = PersonAt(i);
    if (person == shown) break;
    if (person < shown) {
      low = i + 1;
    } else {
      high = i - 1;
    }
  }
  // For entries 1, 3, 5, 6 and person 4 shown, the search tries 3, then 5, and ends at index 3
  // with kBefore. Next then lands on 5 itself, and Previous moves to 3.
  index_ = i;
  place_ = person == shown ? ListPlace::kOn
                           : (person > shown ? ListPlace::kBefore : ListPlace::kAfter);
}

}  // namespace kscrib
