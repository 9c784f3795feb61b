/*
 * Reads every person record in a run of numbers, turns the dates into spans of days, and reports
 * contradictions, unlikely facts and notes as a sorted list of findings. RunChecks builds a
 * Checker; its Load fills the tables of persons, marriages and places, and the check methods then
 * read those tables and append to one shared result, so Load has to come first. The date checks
 * compare the ends of spans, so that an inexact date gives a finding only when no day within it
 * would fit. A missing date gives no finding in these comparisons.
 */
#include "kscrib/checks/checks.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "kscrib/checks/soundex.h"
#include "kscrib/dates/format_date.h"
#include "kscrib/family/location_text.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

// The longest walk over one parent's children in Person.IXC, even in a damaged index.
constexpr int kMaxChildItems = 4096;

// InfoOf uses a CheckKind's numeric value as the index into this table, so the rows must stand in
// the order of the enum. A new kind needs its row at the matching position, or later kinds get the
// wrong name and severity.
const std::vector<CheckKindInfo> kKinds = {
    {CheckKind::kDeathBeforeBirth, "death-before-birth", Severity::kError, "death before birth"},
    {CheckKind::kChristeningBeforeBirth, "christening-before-birth", Severity::kError,
     "christening before birth"},
    {CheckKind::kBurialBeforeBirth, "burial-before-birth", Severity::kError,
     "burial (the tombstone's date of death) before birth"},
    {CheckKind::kWillBeforeBirth, "will-before-birth", Severity::kError, "will before birth"},
    {CheckKind::kProbateBeforeBirth, "probate-before-birth", Severity::kError,
     "probate before birth"},
    {CheckKind::kChristeningAfterDeath, "christening-after-death", Severity::kError,
     "christening after death"},
    {CheckKind::kOwnAncestor, "own-ancestor", Severity::kError,
     "a person who is their own ancestor"},
    {CheckKind::kChildTwice, "child-twice", Severity::kError,
     "a child listed twice under one couple"},
    {CheckKind::kFemaleFather, "female-father", Severity::kError, "a father who is female"},
    {CheckKind::kMaleMother, "male-mother", Severity::kError, "a mother who is male"},
    {CheckKind::kBirthAfterMotherDeath, "birth-after-mother-death", Severity::kError,
     "a child born after the mother's death"},
    {CheckKind::kBirthAfterFatherDeath, "birth-after-father-death", Severity::kError,
     "a child born too long after the father's death"},
    {CheckKind::kMarriageBeforeBirth, "marriage-before-birth", Severity::kError,
     "a marriage before a spouse's birth"},
    {CheckKind::kMarriageAfterDeath, "marriage-after-death", Severity::kError,
     "a marriage after a spouse's death"},
    {CheckKind::kYoungMother, "young-mother", Severity::kWarning,
     "a mother too young at a child's birth"},
    {CheckKind::kOldMother, "old-mother", Severity::kWarning,
     "a mother too old at a child's birth"},
    {CheckKind::kYoungFather, "young-father", Severity::kWarning,
     "a father too young at a child's birth"},
    {CheckKind::kOldFather, "old-father", Severity::kWarning,
     "a father too old at a child's birth"},
    {CheckKind::kYoungMarriage, "young-marriage", Severity::kWarning, "married too young"},
    {CheckKind::kLongLife, "long-life", Severity::kWarning, "lived too long"},
    {CheckKind::kLateChristening, "late-christening", Severity::kWarning,
     "a christening long after birth"},
    {CheckKind::kChildOrder, "child-order", Severity::kWarning,
     "children of one couple not in birth order"},
    {CheckKind::kCloseBirths, "close-births", Severity::kWarning,
     "two children of one mother born too close together"},
    {CheckKind::kAncestorMarriage, "ancestor-marriage", Severity::kWarning,
     "a spouse married to their own ancestor or descendant"},
    {CheckKind::kDuplicate, "duplicate", Severity::kNote, "possibly one person entered twice"},
    {CheckKind::kUnlinked, "unlinked", Severity::kNote, "a person linked to nobody"},
    {CheckKind::kTextDate, "text-date", Severity::kNote,
     "a date stored as text that looks like a date"},
    {CheckKind::kPlaceSpelling, "place-spelling", Severity::kNote,
     "a place typed two ways that differ only in case, spacing or punctuation"},
};

// A date of a fact with what it means.
struct Dated {
  StoredDate date;
  // Empty when SpanOf finds no days for the date; the comparisons then stay silent.
  std::optional<DateSpan> span;
};

// One slot of persons_, whose index is the person's number. A slot whose record can't be read, or
// has a status other than 0, keeps inUse false, and its other fields must not be relied on.
struct Person {
  bool inUse = false;
  PersonRecord r;
  std::string name;
  Dated birth, death, christening, burial, will, probate;
  // Every parent link: the person record's first, then the parent records'. Persons in use
  // only, each once.
  std::vector<int> fathers, mothers;
  // A parent who is not in use stands as 0; a pair with both 0 is not stored.
  std::vector<std::pair<int, int>> parentPairs;  // (father, mother) of each source
  // Gathered from the children's own parent links in Load, not from the children index that
  // CheckChildItems walks, so the two can differ.
  std::vector<int> children;
  std::vector<int> spouses;  // marriage records and spouse fields, both ways
  bool married = false;
};

// A marriage record, once, under the spouse with the lower number (a).
struct Marriage {
  int a = 0, b = 0;
  MarriageRecord record;
  Dated date;
};

void AddOnce(std::vector<int>& list, int n) {
  if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
}

// True when the text of a text date reads as a date: numbers, month names and the words of
// date qualifiers only, with a year of three or four digits.
bool LooksLikeDate(std::string_view text) {
  static const std::set<std::string> kWords = {
      "JAN",    "FEB",   "MAR",       "APR",    "MAY",        "JUN",     "JUL",      "AUG",
      "SEP",    "SEPT",  "OCT",       "NOV",    "DEC",        "JANUARY", "FEBRUARY", "MARCH",
      "APRIL",  "JUNE",  "JULY",      "AUGUST", "SEPTEMBER",  "OCTOBER", "NOVEMBER", "DECEMBER",
      "ABT",    "ABOUT", "BEF",       "BEFORE", "AFT",        "AFTER",   "CIRCA",    "CA",
      "C",      "EST",   "ESTIMATED", "CAL",    "CALCULATED", "BET",     "BETWEEN",  "AND",
      "FROM",   "TO",    "OR",        "BY",     "ON",         "IN",      "PROB",     "PROBABLY",
      "APPROX", "ABOUT", "OF"};
  bool year = false;
  size_t i = 0;
  while (i < text.size()) {
    // Anything but letters and digits only separates words, so "12/3/1850" reads as 12, 3 and
    // 1850.
    if (!std::isalnum(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t e = i;
    while (e < text.size() && std::isalnum(static_cast<unsigned char>(text[e]))) ++e;
    std::string word(text.substr(i, e - i));
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    i = e;
    const size_t digits = word.find_first_not_of("0123456789");
    if (digits == std::string::npos) {
      // The length is tested before std::stoi, so a long run of digits never reaches it and cannot
      // overflow. "1850" counts as the year and "12" is accepted without being one, while "18500"
      // rejects the whole text.
      if (word.size() >= 3 && word.size() <= 4 && std::stoi(word) <= kMaxDateYear) year = true;
      if (word.size() > 4) return false;
      continue;
    }
    // Lets through day numbers such as "12TH": digits is 2 and the suffix "TH". A word of letters
    // alone has digits 0 and falls through to the word list, and so does "100TH", which fails
    // there.
    const std::string suffix = word.substr(digits);
    if (digits > 0 && digits <= 2 &&
        (suffix == "ST" || suffix == "ND" || suffix == "RD" || suffix == "TH")) {
      continue;
    }
    if (kWords.count(word) == 0) return false;
  }
  // Known words alone are not enough: "MAY" or "ABT 12" has no year and is no date.
  return year;
}

// A place as the findings compare it: the letters (in capitals) and digits only.
std::string PlaceKey(std::string_view text) {
  std::string key;
  // "St. Louis" and "ST LOUIS" both give "STLOUIS". Bytes from 0x80 up are kept, since they are no
  // ASCII punctuation and dropping them could make different names equal. A text of punctuation
  // alone gives an empty key, which CheckPlaces passes over.
  for (char c : UpperCase(text)) {
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || b >= 0x80) key += c;
  }
  return key;
}

// The least number of letters put in, left out or changed that makes a into b.
size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the usual edit distance table is enough. Before step i, row[j] is the distance from
  // the first i-1 letters of a to the first j letters of b. The start row is 0, 1, 2, ..., the
  // cost of building b's beginnings from nothing.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // row[j] is about to be overwritten but is the diagonal neighbour of the next column, so it
      // is saved first. "MARY" to "MARIA" comes to 2: Y changed to I, and A put in.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1] ? 1 : 0)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Given names (in capitals) alike: equal, or of one Soundex code (and so one first letter)
// and at most two letters apart, as spellings of one name are ("Elisabeth", "Elizabeth";
// "Mary", "Maria") and names of their own are not ("Amy", "Anne").
bool GivenNamesAlike(const std::string& a, const std::string& b, const std::string& soundA,
                     const std::string& soundB) {
  // Equal names match even when they have no Soundex code. For others the code alone would be too
  // loose: "AMY" and "ANNE" share A500 but are 3 letters apart, one over the limit.
  if (a == b) return true;
  constexpr size_t kMaxLettersApart = 2;
  return !soundA.empty() && soundA == soundB && EditDistance(a, b) <= kMaxLettersApart;
}

// True only when all of a lies before all of b. Spans that touch or overlap give false, as does a
// missing one: "1850" is not before "12 Mar 1850". A false result therefore doesn't mean that a is
// the later date.
bool Before(const std::optional<DateSpan>& a, const std::optional<DateSpan>& b) {
  return a && b && a->latest < b->earliest;
}

// Does one run of the checks. It keeps references to the source, the records and the options, so
// these must outlive it, and it serves a single Run, which moves the result out.
class Checker {
 public:
  Checker(ReportSource& source, SheetRecords& records, const CheckOptions& options)
      : source_(source), records_(records), o_(options) {}

  CheckResult Run() {
    // Fills persons_, marriages_ and places_, which everything below reads. Slot 0 belongs to
    // nobody, hence the loops from 1.
    Load();
    for (int n = 1; n < Count(); ++n) {
      if (!persons_[n].inUse) continue;
      CheckLife(n);
      CheckParents(n);
      CheckTextDates(n);
    }
    for (const Marriage& m : marriages_) CheckMarriage(m);
    CheckLoops();
    CheckChildItems();
    CheckCloseBirths();
    CheckAncestorMarriages();
    CheckDuplicates();
    CheckUnlinked();
    CheckPlaces();
    // Findings arrive check by check; the sort regroups them by their first person, then by kind.
    // It reads persons[0], so a finding must name at least one person.
    std::sort(result_.findings.begin(), result_.findings.end(),
              [](const CheckFinding& a, const CheckFinding& b) {
                return std::tie(a.persons[0], a.kind, a.persons, a.detail) <
                       std::tie(b.persons[0], b.kind, b.persons, b.detail);
              });
    return std::move(result_);
  }

 private:
  // One more than the highest person number, because slot 0 is counted.
  int Count() const { return static_cast<int>(persons_.size()); }
  // Takes any number, 0 and numbers past the end included. Numbers that come from a record must
  // pass through here before they index persons_.
  bool InUse(int n) const { return n >= 1 && n < Count() && persons_[n].inUse; }

  // The role is handed to SpanOf together with the date options, so the same stored date may span
  // different days as a birth, a death or another event.
  Dated DateOf(const StoredDate& date, DateRole role) {
    return Dated{date, SpanOf(date, role, o_.dates)};
  }
  std::string Text(const StoredDate& date) {
    return FormatDate(date, DateMode::kFull, settings_, source_.TextDates());
  }
  CheckFact Fact(const char* what, int person, const Dated& d) {
    return CheckFact{what, person, Text(d.date)};
  }
  // The first entry of persons decides where the finding is sorted, so callers put the person it
  // is about at the front.
  CheckFinding& Add(CheckKind kind, std::vector<int> persons, std::vector<CheckFact> facts = {},
                    std::string detail = {}) {
    return result_.findings.emplace_back(
        CheckFinding{kind, std::move(persons), std::move(facts), std::move(detail)});
  }

  // Works in two passes: the first reads each person and their own events, the second links
  // persons to each other. Linking needs to know who is in use, and person 3 may name a father
  // numbered 10 who would not have been read yet in a single pass.
  void Load() {
    // Ends one past the last record of the unbroken run from 1: three records give count 4 and
    // slots 0 to 3. The vector is not resized afterwards, so references to its persons stay valid.
    int count = 1;
    while (count <= kMaxPersons && source_.IsRecord(count)) ++count;
    persons_.resize(count);
    for (int n = 1; n < count; ++n) {
      Person& p = persons_[n];
      // A person skipped here still keeps the slot, so the numbers after it do not shift.
      if (!source_.Read(n, p.r) || p.r.status != 0) continue;
      p.inUse = true;
      p.name = GivenNames(p.r.name);
      const std::string surname = Surname(p.r.name);
      if (!surname.empty()) p.name += (p.name.empty() ? "" : " ") + surname;
      // Appended in rising number order, which the binary search in CheckResult::NameOf depends
      // on.
      result_.persons.push_back(CheckPersonName{n, p.name});
      p.birth = DateOf(p.r.birthDate, DateRole::kBirth);
      p.death = DateOf(p.r.deathDate, DateRole::kDeath);
      if (auto c = records_.ChristeningOf(n, p.r)) {
        p.christening = DateOf(c->date, DateRole::kOther);
        AddPlace(n, c->state, c->county, c->place);
      }
      if (auto b = records_.BurialOf(n, p.r)) {
        // This is the date of death on the tombstone, hence the death role; CheckLife reports it
        // as "tombstone death".
        p.burial = DateOf(b->burial.death, DateRole::kDeath);
        // Kept only for CheckTextDates; no check compares the tombstone's birth date with another
        // date. The immigration date below is treated the same way.
        tombstoneBirths_[n] = b->burial.birth;
        AddPlace(n, b->cemetery.state, b->cemetery.county, b->cemetery.place);
      }
      if (auto w = records_.WillOf(n, p.r)) {
        p.will = DateOf(w->date, DateRole::kOther);
        p.probate = DateOf(w->probate, DateRole::kOther);
        AddPlace(n, w->state, w->county, w->place);
      }
      if (auto i = records_.ImmigrationOf(n, p.r)) {
        immigrations_[n] = i->date;
        AddPlace(n, i->state, i->county, i->place);
      }
      AddPlace(n, p.r.birthState, p.r.birthCounty, p.r.birthPlace);
      AddPlace(n, p.r.deathState, p.r.deathCounty, p.r.deathPlace);
    }
    for (int n = 1; n < count; ++n) {
      Person& p = persons_[n];
      if (!p.inUse) continue;
      // Adds one source of parents. A parent not in use becomes 0, and a pair with nobody left is
      // dropped. Both directions are written together, so fathers and mothers always agree with
      // the parents' children lists. The same parents given by two sources are stored once.
      auto link = [&](int father, int mother) {
        father = InUse(father) ? father : 0;
        mother = InUse(mother) ? mother : 0;
        if (father == 0 && mother == 0) return;
        if (std::find(p.parentPairs.begin(), p.parentPairs.end(), std::pair{father, mother}) ==
            p.parentPairs.end()) {
          p.parentPairs.emplace_back(father, mother);
        }
        if (father) AddOnce(p.fathers, father), AddOnce(persons_[father].children, n);
        if (mother) AddOnce(p.mothers, mother), AddOnce(persons_[mother].children, n);
      };
      link(p.r.father, p.r.mother);
      for (const ParentRecord& pr : records_.ParentRecordsOf(n)) link(pr.father, pr.mother);
      // The spouse field is one person's statement, and the other's field may name someone else or
      // nobody. The link is therefore entered on both sides, which lets Couple look at one side
      // only.
      if (InUse(p.r.spouse) && p.r.spouse != n) {
        AddOnce(p.spouses, p.r.spouse);
        AddOnce(persons_[p.r.spouse].spouses, n);
      }
      for (const ChartMarriage& cm : source_.MarriagesOf(n)) {
        // A marriage to oneself or to a person not in use is ignored altogether, its place and
        // dates included.
        if (!InUse(cm.spouse) || cm.spouse == n) continue;
        p.married = true;
        AddOnce(p.spouses, cm.spouse);
        // The link and the married flag are set before this test, so both spouses get them, while
        // the record itself is kept once. For 4 and 9 it is added when n is 4 and skipped when n
        // is 9.
        if (cm.spouse < n) continue;  // listed under the other spouse as well
        const MarriageRecord& m = cm.marriage;
        Marriage& added = marriages_.emplace_back();
        added.record = m;
        added.a = n;
        added.b = cm.spouse;
        // CheckMarriage takes this as the day of the marriage for a divorced couple too, so a
        // divorced record uses its date field instead of KeyDate().
        added.date = DateOf(m.Divorce() ? m.date : m.KeyDate(), DateRole::kOther);
        AddPlace(n, m.state, m.county, m.place);
      }
    }
  }

  // ---- one person's own dates ----

  void CheckLife(int n) {
    const Person& p = persons_[n];
    struct BeforeBirth {
      CheckKind kind;
      const char* what;
      const Dated& date;
    };
    const BeforeBirth events[] = {
        {CheckKind::kDeathBeforeBirth, "death", p.death},
        {CheckKind::kChristeningBeforeBirth, "christening", p.christening},
        {CheckKind::kBurialBeforeBirth, "tombstone death", p.burial},
        {CheckKind::kWillBeforeBirth, "will", p.will},
        {CheckKind::kProbateBeforeBirth, "probate", p.probate},
    };
    // Before is strict and needs both spans, so a death on the day of birth, or a person without a
    // known birth, gives nothing here.
    for (const BeforeBirth& e : events) {
      if (Before(e.date.span, p.birth.span)) {
        Add(e.kind, {n}, {Fact("birth", n, p.birth), Fact(e.what, n, e.date)});
      }
    }
    if (Before(p.death.span, p.christening.span)) {
      Add(CheckKind::kChristeningAfterDeath, {n},
          {Fact("christening", n, p.christening), Fact("death", n, p.death)});
    }
    // Measures the shortest life the dates allow, from the latest birth to the earliest death.
    // With a limit of 110 years and a birth in "1800", the last allowed day is 31 Dec 1910, so a
    // death in "1911" is reported and one in "1910" is not.
    if (p.birth.span && p.death.span && !Before(p.death.span, p.birth.span) &&
        p.death.span->earliest > AddYears(p.birth.span->latest, o_.lifeMaxYears)) {
      Add(CheckKind::kLongLife, {n}, {Fact("birth", n, p.birth), Fact("death", n, p.death)},
          "more than " + std::to_string(o_.lifeMaxYears) + " years");
    }
    if (p.birth.span && p.christening.span &&
        p.christening.span->earliest > AddYears(p.birth.span->latest, o_.christeningMaxYears)) {
      Add(CheckKind::kLateChristening, {n},
          {Fact("birth", n, p.birth), Fact("christening", n, p.christening)},
          "more than " + std::to_string(o_.christeningMaxYears) + " years after birth");
    }
  }

  // ---- a child and its parents ----

  void CheckParents(int n) {
    const Person& c = persons_[n];
    // Runs over the fathers of every source, not just the person record's, so a child with two
    // recorded fathers is checked against both. A sex not given raises no finding.
    for (int f : c.fathers) {
      const Person& father = persons_[f];
      if (father.r.sex == kSexFemale) {
        Add(CheckKind::kFemaleFather, {n, f}, {},
            "#" + std::to_string(f) + " is the father and female");
      }
      // A father may die before the birth, so some months are allowed. With 10 months and a death
      // on 5 Jan 1850, a birth on 5 Nov 1850 still passes and one on 6 Nov is reported.
      if (c.birth.span && father.death.span &&
          c.birth.span->earliest > AddMonths(father.death.span->latest, o_.fatherDeathMonths)) {
        Add(CheckKind::kBirthAfterFatherDeath, {n, f},
            {Fact("birth", n, c.birth), Fact("father's death", f, father.death)},
            "more than " + std::to_string(o_.fatherDeathMonths) + " months after");
      }
      AgeAtBirth(n, f, "father", CheckKind::kYoungFather, o_.fatherMinYears, CheckKind::kOldFather,
                 o_.fatherMaxYears);
    }
    for (int m : c.mothers) {
      const Person& mother = persons_[m];
      if (mother.r.sex == kSexMale) {
        Add(CheckKind::kMaleMother, {n, m}, {},
            "#" + std::to_string(m) + " is the mother and male");
      }
      // No months are allowed for the mother, but a birth on the day of her death passes, since
      // Before is strict.
      if (Before(mother.death.span, c.birth.span)) {
        Add(CheckKind::kBirthAfterMotherDeath, {n, m},
            {Fact("birth", n, c.birth), Fact("mother's death", m, mother.death)});
      }
      AgeAtBirth(n, m, "mother", CheckKind::kYoungMother, o_.motherMinYears, CheckKind::kOldMother,
                 o_.motherMaxYears);
    }
  }

  // Reports a parent's age only when it is out of range for every day in both spans. With a
  // minimum of 14, a maximum of 50 and a parent born in "1850", a child of "1863" is too early and
  // one of "1901" too late, while "1864" and "1900" pass.
  void AgeAtBirth(int child, int parent, const std::string& role, CheckKind young, int minYears,
                  CheckKind old, int maxYears) {
    const Dated& birth = persons_[child].birth;
    const Dated& parentBirth = persons_[parent].birth;
    if (!birth.span || !parentBirth.span) return;
    const std::vector<CheckFact> facts = {Fact("birth", child, birth),
                                          Fact((role + "'s birth").c_str(), parent, parentBirth)};
    // Tested first because a parent born after the child is also under the minimum age. It shares
    // the kind for young parents and differs in the detail text.
    if (birth.span->latest < parentBirth.span->earliest) {
      Add(young, {child, parent}, facts, role + " born after the child");
    } else if (birth.span->latest < AddYears(parentBirth.span->earliest, minYears)) {
      Add(young, {child, parent}, facts, role + " under " + std::to_string(minYears));
    } else if (birth.span->earliest > AddYears(parentBirth.span->latest, maxYears)) {
      Add(old, {child, parent}, facts, role + " over " + std::to_string(maxYears));
    }
  }

  // ---- marriages ----

  void CheckMarriage(const Marriage& m) {
    if (!m.date.span) return;
    const char* what = m.record.Divorce() ? "marriage (divorced)" : "marriage";
    // Each spouse is checked separately and stands first in their own findings, so these are
    // sorted under the person whose dates conflict.
    for (int s : {m.a, m.b}) {
      const int other = s == m.a ? m.b : m.a;
      const Person& p = persons_[s];
      const std::vector<CheckFact> facts = {Fact(what, s, m.date)};
      if (Before(m.date.span, p.birth.span)) {
        Add(CheckKind::kMarriageBeforeBirth, {s, other}, {facts[0], Fact("birth", s, p.birth)});
      } else if (p.birth.span &&
                 m.date.span->latest < AddYears(p.birth.span->earliest, o_.marriageMinYears)) {
        Add(CheckKind::kYoungMarriage, {s, other}, {facts[0], Fact("birth", s, p.birth)},
            "under " + std::to_string(o_.marriageMinYears));
      }
      // Independent of the birth tests, so one marriage can give findings about both the birth and
      // the death of the same spouse.
      if (Before(p.death.span, m.date.span)) {
        Add(CheckKind::kMarriageAfterDeath, {s, other}, {facts[0], Fact("death", s, p.death)});
      }
    }
  }

  // ---- the pedigree ----

  // The persons from start up to target by parent links, start and target included; empty
  // when target is not an ancestor of start.
  std::vector<int> AncestorPath(int start, int target) {
    // Each entry holds the child through whom a person was reached, with -1 for not reached yet.
    // It serves as the visited mark, so the search ends even when the links form a loop. The start
    // is left unmarked on purpose: that lets AncestorPath(n, n) come back round to n.
    std::vector<int> from(persons_.size(), -1);
    std::vector<int> queue;
    for (int parent : Parents(start)) {
      if (from[parent] == -1) from[parent] = start, queue.push_back(parent);
    }
    // A breadth-first search, so the path found is a shortest one.
    for (size_t i = 0; i < queue.size(); ++i) {
      const int x = queue[i];
      if (x == target) {
        std::vector<int> path;
        // Walks back from the target to the start. If 5 has parent 7 and 7 has parent 5, the
        // search from 5 to 5 collects 5, 7 and then the start 5. The test comes after the push,
        // because testing for y == start would stop at once in a loop.
        for (int y = x;; y = from[y]) {
          path.push_back(y);
          if (from[y] == start) break;
        }
        path.push_back(start);
        std::reverse(path.begin(), path.end());
        return path;
      }
      for (int parent : Parents(x)) {
        if (from[parent] == -1) from[parent] = x, queue.push_back(parent);
      }
    }
    return {};
  }
  // A person recorded as both father and mother comes out twice; AncestorPath passes over the
  // second.
  std::vector<int> Parents(int n) const {
    std::vector<int> out = persons_[n].fathers;
    out.insert(out.end(), persons_[n].mothers.begin(), persons_[n].mothers.end());
    return out;
  }

  // The link text must carry its own "#": the path 5, 7, 5 reads "#5, child of #7, child of #5".
  static std::string PathText(const std::vector<int>& path, const char* link) {
    std::string text;
    for (size_t i = 0; i < path.size(); ++i) {
      text += (i == 0 ? "#" : link) + std::to_string(path[i]);
    }
    return text;
  }

  void CheckLoops() {
    // Marks the members of loops already reported, so that one loop isn't reported again from each
    // of its members.
    std::vector<bool> reported(persons_.size(), false);
    for (int n = 1; n < Count(); ++n) {
      if (!persons_[n].inUse || reported[n]) continue;
      const std::vector<int> loop = AncestorPath(n, n);
      if (loop.empty()) continue;
      // The path begins and ends with n, so the last entry is dropped to name each member once.
      std::vector<int> members(loop.begin(), loop.end() - 1);
      for (int m : members) reported[m] = true;
      Add(CheckKind::kOwnAncestor, members, {}, PathText(loop, ", child of #"));
    }
  }

  void CheckAncestorMarriages() {
    // Spouses are linked both ways; ordering the numbers in the pair makes the set hold each
    // couple once.
    std::set<std::pair<int, int>> couples;
    for (int n = 1; n < Count(); ++n) {
      for (int s : persons_[n].spouses) couples.emplace(std::min(n, s), std::max(n, s));
    }
    for (const auto& [a, b] : couples) {
      std::vector<int> path = AncestorPath(a, b);
      // The first search asks whether b is an ancestor of a; only if not is the opposite tried.
      if (path.empty()) path = AncestorPath(b, a);
      if (path.empty()) continue;
      Add(CheckKind::kAncestorMarriage, {a, b}, {}, PathText(path, ", child of #"));
    }
  }

  // ---- the children index ----

  void CheckChildItems() {
    for (int p = 1; p < Count(); ++p) {
      if (!persons_[p].inUse) continue;
      std::vector<ChildItem> items;
      ChildItem item;
      bool more = source_.FirstChild(p, item);
      // The step limit ends the walk even if the index leads back to an item already seen.
      for (int steps = 0; more && steps < kMaxChildItems; ++steps) {
        items.push_back(item);
        ChildItem next;
        more = source_.NextChild(item, next);
        item = next;
      }
      for (size_t b = 0, e = 0; b < items.size(); b = e) {
        const int other = items[b].OtherParent();
        // Takes the run of neighbouring items with the same other parent as one couple's children.
        // This relies on the source giving a couple's items next to each other.
        for (e = b; e < items.size() && items[e].OtherParent() == other; ++e) {
        }
        // A couple's items lie under both parents: they are looked at under the first.
        if (InUse(other) && other < p) continue;
        // Another parent who is not in use is passed as 0, and the finding then names p alone.
        CheckCouple(p, InUse(other) ? other : 0,
                    std::vector<ChildItem>(items.begin() + static_cast<long>(b),
                                           items.begin() + static_cast<long>(e)));
      }
    }
  }

  static int ChildNumberOf(const ChildItem& item) {
    // The child number is the byte at index 4 of the key; a shorter key counts as having no
    // number. The cast keeps bytes above 127 from turning negative.
    return item.key.size() > 4 ? static_cast<uint8_t>(item.key[4]) : kChildNumberNotGiven;
  }

  void CheckCouple(int p, int q, const std::vector<ChildItem>& items) {
    std::vector<int> couple = {p};
    if (q) couple.push_back(q);
    std::set<int> twice;
    for (size_t i = 0; i < items.size(); ++i) {
      for (size_t j = i + 1; j < items.size(); ++j) {
        // The insert runs only for a matching pair, and fails once the child has been reported. A
        // child listed three times thus gives one finding, with the numbers of its first two
        // items.
        if (items[i].child != items[j].child || !twice.insert(items[i].child).second) continue;
        std::vector<int> persons = couple;
        persons.push_back(items[i].child);
        Add(CheckKind::kChildTwice, persons, {},
            "#" + std::to_string(items[i].child) + " as child " +
                std::to_string(ChildNumberOf(items[i])) + " and " +
                std::to_string(ChildNumberOf(items[j])));
      }
    }
    // The children with a child number and a birth date, in the child order.
    std::vector<std::pair<int, int>> ordered;  // (child number, person)
    for (const ChildItem& it : items) {
      const int number = ChildNumberOf(it);
      if (number >= kChildNumberNotGiven || !InUse(it.child)) continue;
      // A child listed twice has no single position to compare, and has its own finding already.
      if (!persons_[it.child].birth.span || twice.count(it.child)) continue;
      ordered.emplace_back(number, it.child);
    }
    // One finding a couple: the first child born before one listed ahead of it, with the
    // count of the others; the child order form puts them all right at once.
    int first = -1, earlierOf = -1, others = 0;
    // Births in the listed order 1850, 1854, 1852, 1851: the third child is the first born before
    // one ahead of it, so first is 2 and earlierOf is 1. The fourth adds 1 to others. The detail
    // reads "child 2 born after child 3; 1 more child born before one listed ahead".
    for (size_t j = 1; j < ordered.size(); ++j) {
      const Person& later = persons_[ordered[j].second];
      for (size_t i = 0; i < j; ++i) {
        if (!Before(later.birth.span, persons_[ordered[i].second].birth.span)) continue;
        if (first < 0) {
          first = static_cast<int>(j), earlierOf = static_cast<int>(i);
        } else {
          ++others;
        }
        // One child ahead with a later birth is enough, so each misplaced child is counted once.
        break;
      }
    }
    if (first < 0) return;
    const auto& [earlierNumber, earlier] = ordered[static_cast<size_t>(earlierOf)];
    const auto& [laterNumber, later] = ordered[static_cast<size_t>(first)];
    std::vector<int> persons = couple;
    persons.push_back(earlier);
    persons.push_back(later);
    std::string detail = "child " + std::to_string(earlierNumber) + " born after child " +
                         std::to_string(laterNumber);
    if (others > 0) {
      detail += "; " + std::to_string(others) + " more " + (others == 1 ? "child" : "children") +
                " born before one listed ahead";
    }
    Add(CheckKind::kChildOrder, persons,
        {Fact("birth", earlier, persons_[earlier].birth),
         Fact("birth", later, persons_[later].birth)},
        detail);
  }

  void CheckCloseBirths() {
    for (int m = 1; m < Count(); ++m) {
      const Person& mother = persons_[m];
      if (!mother.inUse) continue;
      std::vector<int> children;
      for (int c : mother.children) {
        const Person& child = persons_[c];
        // The children list also holds those for whom m is recorded as the father, so the role is
        // checked again. Spans without an end are left out because the tests below use both ends.
        if (std::find(child.mothers.begin(), child.mothers.end(), m) != child.mothers.end() &&
            child.birth.span && child.birth.span->Bounded()) {
          children.push_back(c);
        }
      }
      // Puts the lower number first in each pair, whatever order the links were found in.
      std::sort(children.begin(), children.end());
      for (size_t i = 0; i < children.size(); ++i) {
        for (size_t j = i + 1; j < children.size(); ++j) {
          const DateSpan& a = *persons_[children[i]].birth.span;
          const DateSpan& b = *persons_[children[j]].birth.span;
          // Both tests together mean that even the days farthest apart in the two spans are under
          // the limit. With 9 months, 10 Jan and 1 May 1850 are close. Two births given only as
          // "1850" are not, as 31 Dec isn't before 1 Oct.
          const bool close = a.latest < AddMonths(b.earliest, o_.birthGapMonths) &&
                             b.latest < AddMonths(a.earliest, o_.birthGapMonths);
          // Spans that overlap or lie one day apart may be twins, including a birth on each side
          // of midnight: 10 and 11 Jan give a difference of 1.
          const bool twins = a.earliest - b.latest <= 1 && b.earliest - a.latest <= 1;
          if (!close || twins) continue;
          Add(CheckKind::kCloseBirths, {m, children[i], children[j]},
              {Fact("birth", children[i], persons_[children[i]].birth),
               Fact("birth", children[j], persons_[children[j]].birth)},
              "less than " + std::to_string(o_.birthGapMonths) + " months apart");
        }
      }
    }
  }

  // ---- notes ----

  bool Couple(int a, int b) const {
    const std::vector<int>& s = persons_[a].spouses;
    return std::find(s.begin(), s.end(), b) != s.end();
  }
  bool ParentOf(int parent, int child) const {
    const std::vector<int>& c = persons_[parent].children;
    return std::find(c.begin(), c.end(), child) != c.end();
  }

  // The days a date names, without the widening of its qualifier; none for a date without
  // an end (before, after, living).
  static std::optional<DateSpan> Nominal(const StoredDate& date) {
    const std::optional<DateSpan> span = SpanOf(date, DateRole::kOther, DateSpanOptions{0, 0});
    if (!span || !span->Bounded()) return std::nullopt;
    return span;
  }

  void CheckDuplicates() {
    // Only persons with the same surname in capitals are compared, which keeps the number of pairs
    // down. A surname spelled differently is therefore never matched.
    std::map<std::string, std::vector<int>> bySurname;
    std::vector<std::string> given(persons_.size()), sound(persons_.size());
    for (int n = 1; n < Count(); ++n) {
      const Person& p = persons_[n];
      if (!p.inUse) continue;
      const std::string surname = UpperCase(Trim(SurnameForEdit(p.r.name)));
      given[n] = UpperCase(Trim(GivenNamesForEdit(p.r.name)));
      // Without this, persons lacking a name would be compared with each other as if their names
      // were equal.
      if (surname.empty() || given[n].empty()) continue;
      sound[n] = SoundexCode(given[n]);
      bySurname[surname].push_back(n);
    }
    for (const auto& [surname, group] : bySurname) {
      for (size_t i = 0; i < group.size(); ++i) {
        for (size_t j = i + 1; j < group.size(); ++j) {
          const int a = group[i], b = group[j];
          if (!GivenNamesAlike(given[a], given[b], sound[a], sound[b])) continue;
          // Father and son, or mother and daughter, often share a name, and a recorded couple or
          // parent and child are two persons by their links.
          if (Couple(a, b) || ParentOf(a, b) || ParentOf(b, a)) continue;
          const Person& pa = persons_[a];
          const Person& pb = persons_[b];
          // Two persons: of different sexes, one dead before the other was born, or dead on
          // days that cannot be one.
          if (pa.r.sex != kSexNotGiven && pb.r.sex != kSexNotGiven && pa.r.sex != pb.r.sex) {
            continue;
          }
          if (Before(pa.death.span, pb.birth.span) || Before(pb.death.span, pa.birth.span) ||
              Before(pa.death.span, pb.death.span) || Before(pb.death.span, pa.death.span)) {
            continue;
          }
          // The births as written ("circa 1850" is 1850 here): two persons whose births only
          // the widening of circa brings near are not alike.
          const std::optional<DateSpan> ba = Nominal(pa.birth.date), bb = Nominal(pb.birth.date);
          const bool dated = ba && bb;
          // The gap between the two spans may be at most duplicateYears. With 2 years, "1850" and
          // "1852" are near, since 1 Jan 1852 is not after 31 Dec 1852; "1853" is not.
          const bool near = dated && ba->earliest <= AddYears(bb->latest, o_.duplicateYears) &&
                            bb->earliest <= AddYears(ba->latest, o_.duplicateYears);
          // Compares the parents in the person records only. At least one must be given, otherwise
          // everyone without parents would seem to share them.
          const bool sameParents = (pa.r.father != 0 || pa.r.mother != 0) &&
                                   pa.r.father == pb.r.father && pa.r.mother == pb.r.mother;
          // The same parents count only when a usable birth date is missing. With both births
          // known and far apart, the two are more likely siblings given the same name.
          if (!near && !(sameParents && !dated)) continue;
          std::vector<CheckFact> facts;
          if (pa.birth.span) facts.push_back(Fact("birth", a, pa.birth));
          if (pb.birth.span) facts.push_back(Fact("birth", b, pb.birth));
          Add(CheckKind::kDuplicate, {a, b}, facts,
              near ? "births within " + std::to_string(o_.duplicateYears) + " years"
                   : "the same parents");
        }
      }
    }
  }

  void CheckUnlinked() {
    // Marks everyone named in a spouse field, even by themselves, which Load does not enter in
    // spouses. Such a person is not reported as unlinked.
    std::vector<bool> named(persons_.size(), false);
    for (int n = 1; n < Count(); ++n) {
      if (persons_[n].inUse && InUse(persons_[n].r.spouse)) named[persons_[n].r.spouse] = true;
    }
    for (int n = 1; n < Count(); ++n) {
      const Person& p = persons_[n];
      if (!p.inUse) continue;
      if (p.parentPairs.empty() && p.children.empty() && p.spouses.empty() && !p.married &&
          !named[n]) {
        Add(CheckKind::kUnlinked, {n});
      }
    }
  }

  void CheckTextDates(int n) {
    const Person& p = persons_[n];
    auto check = [&](const char* what, const StoredDate& date) {
      // Only dates stored as text are looked at; the finding shows the text as it was read, not as
      // FormatDate would write it.
      if (!date.IsTextDate()) return;
      const std::string text = source_.TextDates().ReadText(date.TextRecord());
      if (LooksLikeDate(text)) Add(CheckKind::kTextDate, {n}, {CheckFact{what, n, text}});
    };
    check("birth", p.birth.date);
    check("death", p.death.date);
    check("christening", p.christening.date);
    check("tombstone death", p.burial.date);
    if (auto it = tombstoneBirths_.find(n); it != tombstoneBirths_.end()) {
      check("tombstone birth", it->second);
    }
    check("will", p.will.date);
    check("probate", p.probate.date);
    if (auto it = immigrations_.find(n); it != immigrations_.end()) {
      check("immigration", it->second);
    }
    for (const Marriage& m : marriages_) {
      // A marriage is kept under its lower-numbered spouse, so its text dates are reported once,
      // for that spouse.
      if (m.a != n) continue;
      check("marriage", m.record.date);
      check("marriage second date", m.record.secondDate);
    }
  }

  void AddPlace(int n, const std::string& state, uint16_t county, uint16_t place) {
    if (state.empty() && county == 0 && place == 0) return;
    const auto key = std::make_tuple(state, county, place);
    // Many persons share a place, so its text is fetched from the source once for each combination
    // of codes.
    auto it = placeTexts_.find(key);
    if (it == placeTexts_.end()) {
      const int width = static_cast<int>(kMaxLocationText);
      it = placeTexts_.emplace(key, source_.Place(state, county, place, width)).first;
    }
    const std::string& text = it->second;
    if (text.empty()) return;
    auto& variants = places_[PlaceKey(text)];
    if (variants.emplace(text, n).second) return;
    // Keeps the lowest person number for a spelling. Load's second pass starts again at 1 for the
    // marriage places, so a spelling first seen with person 40 may come up later with person 7.
    variants[text] = std::min(variants[text], n);
  }

  void CheckPlaces() {
    for (const auto& [key, variants] : places_) {
      // One spelling is no conflict. The empty key gathers texts without letters or digits, which
      // have nothing in common to compare.
      if (variants.size() < 2 || key.empty()) continue;
      std::vector<std::pair<int, std::string>> byPerson;
      for (const auto& [text, person] : variants) byPerson.emplace_back(person, text);
      // Sorts by person number, so the finding is listed under the lowest person who uses one of
      // the spellings.
      std::sort(byPerson.begin(), byPerson.end());
      std::vector<int> persons;
      std::vector<CheckFact> facts;
      for (const auto& [person, text] : byPerson) {
        // One person may have used two spellings, for instance for birth and death. The person is
        // then named once, while each spelling still gets its own fact.
        AddOnce(persons, person);
        facts.push_back(CheckFact{"place", person, text});
      }
      Add(CheckKind::kPlaceSpelling, persons, facts);
    }
  }

  ReportSource& source_;
  SheetRecords& records_;
  const CheckOptions& o_;
  // Left at its defaults, so dates in findings are written the same way whatever the options say.
  DateSettings settings_;
  std::vector<Person> persons_;
  std::vector<Marriage> marriages_;
  std::map<int, StoredDate> tombstoneBirths_, immigrations_;
  std::map<std::tuple<std::string, uint16_t, uint16_t>, std::string> placeTexts_;
  std::map<std::string, std::map<std::string, int>> places_;  // key -> text -> first person
  CheckResult result_;
};

}  // namespace

const std::vector<CheckKindInfo>& CheckKinds() { return kKinds; }

const CheckKindInfo& InfoOf(CheckKind kind) { return kKinds[static_cast<size_t>(kind)]; }

// The name must match exactly, case included. When it isn't found, *kind is left untouched, so the
// caller must look at the return value first.
bool FindCheckKind(std::string_view name, CheckKind* kind) {
  for (const CheckKindInfo& k : kKinds) {
    if (name == k.name) {
      *kind = k.kind;
      return true;
    }
  }
  return false;
}

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      return "note";
  }
  // Reached only by a value outside the enum.
  return "note";
}

const std::string& CheckResult::NameOf(int person) const {
  // Static, so that the reference returned for an unknown number stays valid after the call. A
  // reference to a found name lives only as long as this result.
  static const std::string kNone;
  auto it = std::lower_bound(persons.begin(), persons.end(), person,
                             [](const CheckPersonName& p, int n) { return p.number < n; });
  return it != persons.end() && it->number == person ? it->name : kNone;
}

CheckResult RunChecks(ReportSource& source, SheetRecords& records, const CheckOptions& options) {
  return Checker(source, records, options).Run();
}

}  // namespace kscrib
