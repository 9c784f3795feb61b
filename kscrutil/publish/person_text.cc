/*
 * Reads records, places and text lines through one report source, converts them from code page 437
 * to UTF-8 and joins the parts that are not empty. Box is built on the small text methods and asks
 * Hidden before it gives out a date or place. Living works from birth years and keeps its answer
 * for each person in living_, so a second question about the same person reads no records.
 */
#include "kscrutil/publish/person_text.h"

#include "kscrib/dates/format_date.h"
#include "kscrutil/gedcom/cp437_text.h"

namespace kscrutil {

namespace {

// Counted in whole calendar years: with thisYear_ 2000, a birth year of 1901 gives 99 and counts
// as living, 1900 gives 100 and does not.
constexpr int kLivingYears = 100;

std::string Joined(const std::string& a, const std::string& b, const char* between) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + between + b;
}

}  // namespace

std::string PersonTexts::Surname(const kscrib::PersonRecord& r) const {
  return Cp437ToUtf8(kscrib::Surname(r.name));
}

std::string PersonTexts::GivenNames(const kscrib::PersonRecord& r) const {
  return Cp437ToUtf8(kscrib::GivenNames(r.name));
}

std::string PersonTexts::Name(const kscrib::PersonRecord& r) const {
  return Joined(GivenNames(r), Surname(r), " ");
}

std::string PersonTexts::Name(int person) {
  kscrib::PersonRecord r;
  if (!source_.Read(person, r) || r.status != 0) return "#" + std::to_string(person);
  return Name(r);
}

std::string PersonTexts::Date(const kscrib::StoredDate& date) {
  return Cp437ToUtf8(kscrib::FormatDate(date, kscrib::DateMode::kFull, dates_,
                                        source_.TextDates()));
}

std::string PersonTexts::Place(std::string_view state, uint16_t county, uint16_t place) {
  return Cp437ToUtf8(source_.Place(state, county, place, 90));
}

std::string PersonTexts::Line(uint16_t reference) {
  return reference == 0 ? std::string() : Cp437ToUtf8(source_.Line(reference));
}

std::string PersonTexts::DateAndPlace(const kscrib::StoredDate& date, std::string_view state,
                                      uint16_t county, uint16_t place) {
  return Joined(Date(date), Place(state, county, place), ", ");
}

int PersonTexts::BirthYear(const kscrib::PersonRecord& r) const {
  // 0 stands for no usable year. A text date is not decoded, so Living goes on to the children of
  // a person who has one.
  if (kscrib::IsEmptyDate(r.birthDate) || r.birthDate.IsTextDate()) return 0;
  return kscrib::DecodeDate(r.birthDate).year;
}

bool PersonTexts::Living(int person) {
  if (showLiving_) return false;
  if (auto it = living_.find(person); it != living_.end()) return it->second;
  kscrib::PersonRecord r;
  bool living = false;
  // An unreadable person, a record not in use or a death date leaves living false, and that answer
  // is remembered too.
  if (source_.Read(person, r) && r.status == 0 && kscrib::IsEmptyDate(r.deathDate)) {
    if (const int year = BirthYear(r); year != 0) {
      living = thisYear_ - year < kLivingYears;
    } else {
      kscrib::ChildItem item;
      bool more = source_.FirstChild(person, item);
      // The step limit ends the walk even if the child links run in a circle; the first child with
      // a recent birth year ends it early.
      for (int steps = 0; more && steps < 4 * kscrib::kMaxPersons && !living; ++steps) {
        kscrib::PersonRecord child;
        if (source_.Read(item.child, child) && child.status == 0) {
          const int year = BirthYear(child);
          living = year != 0 && thisYear_ - year < kLivingYears;
        }
        kscrib::ChildItem next;
        more = source_.NextChild(item, next);
        item = next;
      }
    }
  }
  living_[person] = living;
  return living;
}

BoxText PersonTexts::Box(int person) {
  BoxText t;
  kscrib::PersonRecord r;
  if (!source_.Read(person, r) || r.status != 0) {
    t.name = "#" + std::to_string(person);
    return t;
  }
  t.name = Name(r) + " (#" + std::to_string(person) + ")";
  if (Hidden(person)) {
    t.line1 = t.years = "Living";
    return t;
  }
  if (std::string b = DateAndPlace(r.birthDate, r.birthState, r.birthCounty, r.birthPlace);
      !b.empty()) {
    t.line1 = "b. " + b;
  }
  if (std::string d = DateAndPlace(r.deathDate, r.deathState, r.deathCounty, r.deathPlace);
      !d.empty()) {
    t.line2 = "d. " + d;
  }
  auto year = [](const kscrib::StoredDate& d) {
    if (kscrib::IsEmptyDate(d) || d.IsTextDate()) return std::string();
    return std::to_string(kscrib::DecodeDate(d).year);
  };
  const std::string born = year(r.birthDate), died = year(r.deathDate);
  // A missing year leaves its side blank: a birth in 1533 with no death year gives "1533–".
  if (!born.empty() || !died.empty()) t.years = born + "\u2013" + died;
  return t;
}

}  // namespace kscrutil
