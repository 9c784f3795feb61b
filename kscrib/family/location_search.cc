/*
 * Finds the persons with an event in a place by walking the location index from one or more key
 * prefixes. PlaceSearch builds the prefixes and returns the first person; LocationSearchStep then
 * appends the rest in slices, and SortLocationList orders and merges them when more than one
 * county was met. All of them share lastKey_, the walk's only memory between calls, and the active
 * and needs-sort flags tell the idle work what remains.
 */
#include "kscrib/family/location_search.h"

#include <algorithm>

#include "kscrib/family/marriages.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

// A key is two bytes of state, two of county record, then the person's number from byte 4.
constexpr size_t kLocationKeyLength = 4;
constexpr size_t kCountyAt = 2;
constexpr size_t kPersonAt = 4;
// A search walks at most every entry the index can hold for 500 persons and many places.
constexpr size_t kMaxLocationWalk = 1 << 20;

bool BeginsWith(const std::string& key, const std::string& prefix) {
  return key.compare(0, prefix.size(), prefix) == 0;
}

// Low byte first: bytes 44 and 1 give 44 + 256 = 300.
int EntryPerson(const LocationEntry& e) { return e[0] | (e[1] << 8); }

}  // namespace

std::string SortingMessage(int count) {
  return "One moment please while " + NumberToText(count) + " locations are sorted ...";
}

// Origin and destination share one mark, so a person with both gets a single "I".
std::vector<std::pair<int, std::string>> LocationEventMarks(int bits) {
  std::vector<std::pair<int, std::string>> marks;
  if (bits & location_bit::kChristening) marks.push_back({2, "C"});
  if (bits & (location_bit::kOrigin | location_bit::kDestination)) marks.push_back({6, "I"});
  if (bits & location_bit::kMarriage) marks.push_back({8, "M"});
  if (bits & location_bit::kWill) marks.push_back({14, "W/E"});
  return marks;
}

bool BurialMarked(int bits) { return (bits & location_bit::kBurial) != 0; }

void LocationSearch::Reset() {
  list_.Reset();
  prefixes_.clear();
  prefix_ = 0;
  lastKey_.clear();
  firstCounty_.clear();
  lastCounty_.clear();
  active_ = false;
  needsSort_ = false;
}

int LocationSearch::PlaceSearch(std::string_view state, std::string_view county) {
  // Cleared first, so a search that is dropped leaves an empty list and not the previous one.
  Reset();
  const std::string s = NormaliseStateCode(state);
  if (s.empty()) return 0;
  if (!county.empty()) {
    // Several county records can carry the same name, and each adds a full four-byte prefix of its
    // own.
    for (uint16_t record : lines_.CountiesNamed(LettersOnly(county), kMaxSearchKeys)) {
      prefixes_.push_back(LocationKey(s, record));
    }
    if (prefixes_.empty()) return 0;
  } else {
    std::string padded = s;
    // Exactly two bytes, so the prefix takes in every county of the state and a one-letter code
    // cannot match longer ones.
    padded.resize(kCountyAt, '\0');
    prefixes_.push_back(padded);
  }
  lastKey_ = prefixes_.front();
  int person = 0, bits = 0;
  if (!NextEntry(false, person, bits)) {
    Reset();
    return 0;
  }
  firstCounty_ = lastCounty_;
  list_.Append(person, bits);
  // Entries of one location come in person order; a wider search is in order only once
  // sorted.
  list_.SetSorted(prefixes_.size() == 1 && prefixes_.front().size() == kLocationKeyLength);
  active_ = true;
  return person;
}

// Searches the index afresh from lastKey_ on each call, then moves from prefix to prefix until an
// entry names a person in use.
bool LocationSearch::NextEntry(bool after, int& person, int& bits) {
  KeyIndex& index = persons_.files().locations;
  size_t steps = 0;
  while (prefix_ < prefixes_.size() && steps < kMaxLocationWalk) {
    const std::string& prefix = prefixes_[prefix_];
    std::string key = lastKey_;
    int data = 0;
    bool ok = index.Search(data, key);
    // Steps on only if the very key last met is still there. If it has been deleted, the search
    // has already landed on a later key, and stepping again would skip an entry.
    if (ok && after && key == lastKey_) ok = index.Next(data, key);
    for (; ok && BeginsWith(key, prefix) && steps < kMaxLocationWalk;
         ++steps, ok = index.Next(data, key)) {
      lastKey_ = key;
      const int p = PersonFromKey(key, kPersonAt);
      // lastKey_ has already moved, so a skipped entry is not met again on the next call.
      if (key.size() < kLocationKeyLength + 2 || !persons_.IsPerson(p)) continue;
      lastCounty_ = key.substr(kCountyAt, 2);
      person = p;
      bits = data;
      return true;
    }
    // This prefix is done: the next search key starts at its own beginning.
    ++prefix_;
    if (prefix_ < prefixes_.size()) lastKey_ = prefixes_[prefix_];
    // The start of a new prefix has not been reported yet, so it must not be stepped over.
    after = false;
    ++steps;
  }
  return false;
}

bool LocationSearch::LocationSearchStep(const std::function<bool()>& keyPressed) {
  if (!active_) return false;
  int person = 0, bits = 0;
  // The key is tested before each entry, so a waiting key ends the slice and lastKey_ marks where
  // the next one resumes.
  while (!(keyPressed && keyPressed())) {
    if (!NextEntry(true, person, bits)) {
      active_ = false;
      // Counties come one after another, so equal first and last counties mean that only one gave
      // entries and they are already in person order.
      needsSort_ = firstCounty_ != lastCounty_;
      if (!needsSort_) list_.SetSorted(true);
      return true;
    }
    list_.Append(person, bits);
  }
  return false;
}

void LocationSearch::SortLocationList(int shown) {
  const int count = list_.Count();
  std::vector<LocationEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  for (int i = 1; i <= count; ++i) {
    const int person = list_.PersonAt(i), bits = list_.BitsAt(i);
    entries.push_back({static_cast<uint8_t>(person), static_cast<uint8_t>(person >> 8),
                       static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)});
  }
  if (sort_) sort_(entries);
  // Written back with the entries of one person merged; the sort is trusted for the order
  // only, so an entry out of order is merged only with its neighbour.
  int written = 0, lastPerson = -1, bits = 0;
  // Entries (1, 128), (1, 1), (3, 2) become (1, 129), (3, 2): slot 1 is written twice, slot 2
  // once. Overwriting the list is possible because the entries were copied out first.
  for (const LocationEntry& e : entries) {
    const int person = EntryPerson(e);
    if (person == lastPerson) {
      bits |= e[2] | (e[3] << 8);
      list_.Write(written, person, bits);
      continue;
    }
    ++written;
    lastPerson = person;
    bits = e[2] | (e[3] << 8);
    list_.Write(written, person, bits);
  }
  list_.SetCount(written);
  // Checked and not assumed, since sort_ may be empty or leave the entries out of order.
  list_.SetSorted(std::is_sorted(entries.begin(), entries.end(),
                                 [](const LocationEntry& a, const LocationEntry& b) {
                                   return EntryPerson(a) < EntryPerson(b);
                                 }));
  needsSort_ = false;
  // Comes last because merging and sorting have moved the shown person to another position.
  list_.KeepInLine(shown);
}

}  // namespace kscrib
