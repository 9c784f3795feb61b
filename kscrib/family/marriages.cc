/*
 * Keeps marriage records, their index keys and the persons' location bits in step, and lists a
 * person's marriages for the form and the panel. Each stored marriage has two keys, one from each
 * spouse's side, so a walk over the keys beginning with one person finds that person's marriages.
 * Lookups share one index position, and a caller that needs it on a certain record must call
 * PutCursorOn afterwards. Adding, rewriting and deleting change bits, keys and record together, so
 * MARRY.DAT should not be written past these methods.
 */
#include "kscrib/family/marriages.h"

#include <algorithm>

#include "kscrib/dates/format_date.h"
#include "kscrib/family/location_text.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr int kPanelWidth = 80;
constexpr int kLastPanelColumn = 79;
constexpr int kLocationWidth = 38;

bool BeginsWith(const std::string& key, const std::string& prefix) {
  return key.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Usable numbers run from 1 to RecordCount() - 1. The buffer must hold a whole record, and it is
// filled even when the result is false because the status word isn't 0.
bool RecordInUse(RecordFile& file, int n, uint8_t* buffer) {
  if (n <= 0 || n >= file.RecordCount()) return false;
  file.Get(n, buffer);
  return (buffer[0] | buffer[1]) == 0;
}

// On failure out keeps its former value.
bool Marriages::Read(int record, MarriageRecord& out) {
  MarriageRecord::Bytes b{};
  if (!RecordInUse(files_.marriageRecords, record, b.data())) return false;
  out = MarriageRecord::Decode(b.data());
  return true;
}

// Takes both sides in one call so that no marriage can be found from one spouse only. For deletion
// the persons and key date must be those the keys were made with.
void Marriages::MarriageKeys(int p, int q, const StoredDate& keyDate, int record, bool add) {
  KeyIndex& index = persons_.files().marriages;
  for (const std::string& key : {MarriageKey(p, q, keyDate), MarriageKey(q, p, keyDate)}) {
    if (add) {
      index.AddKey(record, key);
    } else {
      index.DeleteKey(record, key);
    }
  }
}

// Rejects a key whose record is no longer in use or names other persons, so stale keys are
// skipped. On false, entry may be partly filled.
bool Marriages::EntryOf(int person, const std::string& key, int record, MarriageEntry& entry) {
  if (!Read(record, entry.marriage)) return false;
  entry.record = record;
  entry.spouse = PersonFromKey(key, 5);
  // The key must name this record's two persons.
  return entry.marriage.SpouseOf(person) == entry.spouse && entry.spouse != 0;
}

// Starts at the bare person prefix and stops at the first key of another person, at max entries or
// after kMaxFamilyWalk steps. Rejected keys count as steps too, so the walk ends even on a damaged
// index. It leaves the shared index position moved.
std::vector<MarriageEntry> Marriages::MarriagesOf(int person, size_t max) {
  std::vector<MarriageEntry> found;
  KeyIndex& index = persons_.files().marriages;
  const std::string prefix = PersonKey(person);
  std::string key = prefix;
  int record = 0;
  bool ok = index.Search(record, key);
  for (size_t steps = 0; ok && BeginsWith(key, prefix) && found.size() < max &&
                         steps < kMaxFamilyWalk;
       ++steps, ok = index.Next(record, key)) {
    MarriageEntry entry;
    if (EntryOf(person, key, record, entry)) found.push_back(entry);
  }
  return found;
}

bool Marriages::HasMarriage(int person) { return !MarriagesOf(person, 1).empty(); }

std::vector<int> Marriages::NamingAsSpouse(int person, size_t max) {
  std::vector<int> found;
  KeyIndex& index = persons_.files().spouses;
  const std::string wanted = PersonKey(person);
  std::string key = wanted;
  int naming = 0;
  bool ok = index.Search(naming, key);
  for (size_t steps = 0; ok && key == wanted && found.size() < max && steps < kMaxFamilyWalk;
       ++steps, ok = index.Next(naming, key)) {
    PersonRecord r;
    // The index only suggests candidates; the person's own record must still name this spouse.
    if (persons_.IsPerson(naming) && persons_.Read(naming, r) && r.spouse == person) {
      found.push_back(naming);
    }
  }
  return found;
}

int Marriages::FirstMarriage(int person) {
  const std::vector<MarriageEntry> first = MarriagesOf(person, 1);
  if (first.empty()) {
    persons_.files().marriages.ClearPosition();
    return 0;
  }
  // MarriagesOf calls Next once more after its last find, before it tests the count, so the
  // position is already past the first marriage and has to be set back.
  PutCursorOn(person, first.front().record);
  return first.front().record;
}

int Marriages::StepMarriage(int person, int shown, bool forward) {
  KeyIndex& index = persons_.files().marriages;
  // Sets the position anew, since other lookups may have moved it since the last step.
  if (!PutCursorOn(person, shown)) return 0;
  const std::string prefix = PersonKey(person);
  std::string key;
  int record = 0;
  for (size_t steps = 0; steps < kMaxFamilyWalk; ++steps) {
    const bool ok = forward ? index.Next(record, key) : index.Previous(record, key);
    if (!ok || !BeginsWith(key, prefix)) break;
    MarriageEntry entry;
    if (EntryOf(person, key, record, entry)) return record;
  }
  // No further marriage in this direction, so the position returns to the shown record and a later
  // step starts from there.
  PutCursorOn(person, shown);
  return 0;
}

// Rebuilds the key from the record on file, so after an edit it must be called once the new record
// is stored. The record number tells apart equal keys, as when the same couple has two records
// with one date. A record that doesn't name the person clears the position.
bool Marriages::PutCursorOn(int person, int record) {
  MarriageRecord m;
  if (!Read(record, m) || m.SpouseOf(person) == 0) {
    persons_.files().marriages.ClearPosition();
    return false;
  }
  return Persons::PositionOn(persons_.files().marriages,
                             MarriageKey(person, m.SpouseOf(person), m.KeyDate()), record);
}

// A man is the husband whatever the other's sex, and a woman the wife. With the current sex not
// given, the other decides: beside a man the current person is the wife, otherwise the husband.
bool Marriages::CurrentIsHusband(uint8_t currentSex, uint8_t otherSex) {
  return currentSex == kSexMale || (otherSex != kSexMale && currentSex != kSexFemale);
}

MarriageRecord Marriages::NewMarriage(int current) {
  PersonRecord r;
  if (!persons_.IsPerson(current) || !persons_.Read(current, r)) return MarriageRecord{};
  return NewMarriage(current, r);
}

MarriageRecord Marriages::NewMarriage(int current, const PersonRecord& r) {
  MarriageRecord m;
  // Without a known sex there is no side to choose, so both persons stay 0 for the user to fill
  // in.
  if (r.sex != kSexMale && r.sex != kSexFemale) return m;
  // The spouse is proposed only for a first marriage. A man 12 without marriage records whose
  // spouse is 15 gets husband 12 and wife 15; once he has a record, the wife starts as 0.
  const int spouse = HasMarriage(current) || !persons_.IsPerson(r.spouse) ? 0 : r.spouse;
  const auto self = static_cast<int16_t>(current), other = static_cast<int16_t>(spouse);
  m.husband = r.sex == kSexMale ? self : other;
  m.wife = r.sex == kSexMale ? other : self;
  return m;
}

void Marriages::SetMarriageBits(const MarriageRecord& marriage) {
  const std::string location = LocationKey(marriage.state, marriage.county);
  for (int spouse : {int{marriage.husband}, int{marriage.wife}}) {
    if (spouse != 0) persons_.SetLocationBit(location, spouse, location_bit::kMarriage);
  }
}

void Marriages::RemoveMarriageBit(int record, const MarriageRecord& marriage) {
  const std::string location = LocationKey(marriage.state, marriage.county);
  if (location.empty()) return;
  for (int spouse : {int{marriage.husband}, int{marriage.wife}}) {
    if (spouse == 0) continue;
    const auto others = MarriagesOf(spouse);
    // The bit stands for all marriages of this spouse at the location, so another one there keeps
    // it set. The record itself is left out of the count, whether or not its keys are still in the
    // index.
    const bool kept = std::any_of(others.begin(), others.end(), [&](const MarriageEntry& e) {
      return e.record != record && LocationKey(e.marriage.state, e.marriage.county) == location;
    });
    if (!kept) persons_.ClearLocationBit(location, spouse, location_bit::kMarriage);
  }
}

int Marriages::AddMarriage(const MarriageRecord& record) {
  if (!record.Complete()) return 0;
  MarriageRecord stored = record;
  stored.status = 0;
  SetMarriageBits(stored);
  // The record goes in before its keys, because the keys need the number it receives.
  const int number = files_.marriageRecords.Add(stored.Encode().data());
  MarriageKeys(stored.husband, stored.wife, stored.KeyDate(), number, true);
  return number;
}

// before must match the record on file, as the old keys and bits are found from it. Bits and keys
// are renewed only when something they depend on has changed; a new remark, for instance, rewrites
// just the record.
bool Marriages::RewriteMarriage(int record, const MarriageRecord& before,
                                const MarriageRecord& after) {
  MarriageRecord onFile;
  if (!after.Complete() || !Read(record, onFile)) return false;
  const bool spouses = before.husband != after.husband || before.wife != after.wife;
  if (spouses || LocationKey(before.state, before.county) !=
                     LocationKey(after.state, after.county)) {
    // Remove before set: if the couple only swap sides, the location is the same, and the removal
    // would otherwise clear the bits just set.
    RemoveMarriageBit(record, before);
    SetMarriageBits(after);
  }
  if (spouses || !SameDate(before.KeyDate(), after.KeyDate())) {
    // Swapped sides give the same two keys again, so the old ones must go before the new ones are
    // added.
    MarriageKeys(before.husband, before.wife, before.KeyDate(), record, false);
    MarriageKeys(after.husband, after.wife, after.KeyDate(), record, true);
  }
  MarriageRecord stored = after;
  stored.status = 0;
  files_.marriageRecords.Put(record, stored.Encode().data());
  return true;
}

// m is read first because everything it refers to is released through it. The record goes last,
// after its bits, keys, lines and text dates.
void Marriages::DeleteMarriage(int record) {
  MarriageRecord m;
  if (!Read(record, m)) return;
  RemoveMarriageBit(record, m);
  MarriageKeys(m.husband, m.wife, m.KeyDate(), record, false);
  files_.lines.ReleaseLine(kCountyPool, m.county);
  files_.lines.ReleaseLine(kLinePool, m.place);
  files_.lines.ReleaseLine(kLinePool, m.remark);
  ReleaseTextDate(m.date, files_.textDates);
  ReleaseTextDate(m.secondDate, files_.textDates);
  files_.marriageRecords.Delete(record);
}

// Releases what the edit gained and the kept record doesn't use; lines and text dates present in
// both stay.
void Marriages::DiscardMarriageEdit(const MarriageRecord& kept, const MarriageRecord& edited) {
  const auto release = [&](PoolKind kind, uint16_t line) {
    if (line != 0 && line != kept.county && line != kept.place && line != kept.remark) {
      files_.lines.ReleaseLine(kind, line);
    }
  };
  if (edited.county != kept.county) release(kCountyPool, edited.county);
  release(kLinePool, edited.place);
  // Place and remark share a pool, so one line used for both would otherwise be released twice.
  if (edited.remark != edited.place) release(kLinePool, edited.remark);
  for (const StoredDate& date : {edited.date, edited.secondDate}) {
    const uint16_t text = TextRecordOf(date);
    if (text != 0 && text != TextRecordOf(kept.date) && text != TextRecordOf(kept.secondDate)) {
      ReleaseTextDate(date, files_.textDates);
    }
  }
}

// beep is only ever set here, never cleared, so one flag can gather the result of several lines.
// The name gets the width left by the number, but at least 1 character.
std::string Marriages::LinkedPerson(int number, int width, const NameOptions& names,
                                    bool& beep) {
  const int digits = persons_.NumberWidth();
  if (!persons_.IsPerson(number)) beep = true;
  std::string text = Padded(NumberToText(number), digits);
  const int nameWidth = std::clamp(width - digits, 1, kMaxNameLength);
  return text + DisplayName(persons_.NameOf(number), nameWidth, names.capitalsOnScreen,
                            names.surnameFirst);
}

MarriagePanel Marriages::MarriageLines(int person, int rows, const DateSettings& dates,
                                       const NameOptions& names) {
  MarriagePanel panel;
  const size_t limit = static_cast<size_t>(std::max(rows, 0));
  // Text is cut to 79 characters and padded to 80, so the last column stays blank.
  const auto row = [](std::string text) {
    if (text.size() > kLastPanelColumn) text.resize(kLastPanelColumn);
    return Padded(std::move(text), kPanelWidth);
  };
  // One entry more than fits tells whether " + more " is due.
  const std::vector<MarriageEntry> marriages = MarriagesOf(person, limit + 1);
  std::vector<int> shown;
  for (const MarriageEntry& e : marriages) {
    if (panel.lines.size() == limit) {
      // With 2 rows, up to 3 marriages are fetched; the third finds the panel full and only sets
      // more.
      panel.more = true;
      return panel;
    }
    const MarriageRecord& m = e.marriage;
    std::string line = m.Divorce() ? "Div: " : "";
    line += FormatDate(m.KeyDate(), DateMode::kFull, dates, files_.textDates) + " ";
    const std::string place = LocationText(files_.lines, m.state, m.county, m.place,
                                           kLocationWidth);
    if (!place.empty()) line += place + " ";
    line += m.Divorce() ? "from #" : "to #";
    line += LinkedPerson(e.spouse, kLastPanelColumn - static_cast<int>(line.size()), names,
                         panel.beep);
    panel.lines.push_back(row(line));
    if (panel.firstSpouse == 0) panel.firstSpouse = e.spouse;
    // Set by marriage records alone; a person who merely names this one as spouse adds a line but
    // no mark.
    panel.marriageMark = true;
    shown.push_back(e.spouse);
  }
  for (int naming : NamingAsSpouse(person)) {
    // Persons already listed through a marriage are passed over before the room is checked, so
    // they can't set more by themselves.
    if (std::find(shown.begin(), shown.end(), naming) != shown.end()) continue;
    if (panel.lines.size() == limit) {
      panel.more = true;
      break;
    }
    const std::string label = "Listed as SPOUSE of #";
    panel.lines.push_back(row(label + LinkedPerson(naming, kLastPanelColumn -
                                                               static_cast<int>(label.size()),
                                                   names, panel.beep)));
    if (panel.firstSpouse == 0) panel.firstSpouse = naming;
    shown.push_back(naming);
  }
  return panel;
}

}  // namespace kscrib
