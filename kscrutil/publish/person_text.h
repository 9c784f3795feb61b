// The texts the pictures and the web pages show of a person, read through the report view:
// names as typed (particle marks kept), dates in the settings' format, places, in UTF-8; and
// the living rule that hides what the site must not show of a person who may be alive.
#pragma once

#include <map>
#include <string>

#include "kscrib/dates/date_settings.h"
#include "kscrib/reports/report_source.h"
#include "kscrutil/publish/svg_pictures.h"

namespace kscrutil {

class PersonTexts {
 public:
  // thisYear: the year the living rule counts from. showLiving: the rule is not applied.
  PersonTexts(kscrib::ReportSource& source, const kscrib::DateSettings& dates, int thisYear,
              bool showLiving)
      : source_(source), dates_(dates), thisYear_(thisYear), showLiving_(showLiving) {}

  kscrib::ReportSource& source() { return source_; }

  // Given names, then the surname, as typed.
  std::string Name(const kscrib::PersonRecord& r) const;
  std::string Name(int person);
  std::string Surname(const kscrib::PersonRecord& r) const;
  std::string GivenNames(const kscrib::PersonRecord& r) const;
  std::string Date(const kscrib::StoredDate& date);
  std::string Place(std::string_view state, uint16_t county, uint16_t place);
  std::string Line(uint16_t reference);  // a line of the line pool, empty when none
  // "date, place", either part left out when empty.
  std::string DateAndPlace(const kscrib::StoredDate& date, std::string_view state,
                           uint16_t county, uint16_t place);

  // No death date, and born less than 100 years before thisYear, or without a birth year and
  // with a child born less than 100 years before. Always false with showLiving.
  bool Living(int person);
  // What the site hides of a person: Living(person).
  bool Hidden(int person) { return !showLiving_ && Living(person); }

  // The box of the pictures: name with number, birth and death lines, life years; "Living"
  // in place of every date and place of a hidden person.
  BoxText Box(int person);

 private:
  int BirthYear(const kscrib::PersonRecord& r) const;

  kscrib::ReportSource& source_;
  const kscrib::DateSettings& dates_;
  int thisYear_;
  bool showLiving_;
  std::map<int, bool> living_;
};

}  // namespace kscrutil
