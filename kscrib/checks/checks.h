// The data checks: the facts of a database that cannot all be true (errors), that are
// unlikely (warnings), or that are worth a look (notes), found through the reports'
// read-only view. Dates compare by their meaning (DateSpan): a finding is made only when no
// day in the dates' spans makes the facts true; a text date takes part in no comparison.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kscrib/checks/date_span.h"
#include "kscrib/reports/report_source.h"
#include "kscrib/reports/sheet_records.h"

namespace kscrib {

enum class Severity { kError, kWarning, kNote };

enum class CheckKind {
  // errors
  kDeathBeforeBirth,
  kChristeningBeforeBirth,
  kBurialBeforeBirth,
  kWillBeforeBirth,
  kProbateBeforeBirth,
  kChristeningAfterDeath,
  kOwnAncestor,
  kChildTwice,
  kFemaleFather,
  kMaleMother,
  kBirthAfterMotherDeath,
  kBirthAfterFatherDeath,
  kMarriageBeforeBirth,
  kMarriageAfterDeath,
  // warnings
  kYoungMother,
  kOldMother,
  kYoungFather,
  kOldFather,
  kYoungMarriage,
  kLongLife,
  kLateChristening,
  kChildOrder,
  kCloseBirths,
  kAncestorMarriage,
  // notes
  kDuplicate,
  kUnlinked,
  kTextDate,
  kPlaceSpelling,
};

struct CheckKindInfo {
  CheckKind kind;
  const char* name;  // as the command line takes it
  Severity severity;
  const char* summary;
};

// Every kind, in the order above.
const std::vector<CheckKindInfo>& CheckKinds();
const CheckKindInfo& InfoOf(CheckKind kind);
// The kind of a name; false when there is none.
bool FindCheckKind(std::string_view name, CheckKind* kind);
const char* SeverityName(Severity severity);

struct CheckOptions {
  DateSpanOptions dates;
  int motherMinYears = 12, motherMaxYears = 55;
  int fatherMinYears = 14, fatherMaxYears = 80;
  int fatherDeathMonths = 10;  // a child born later than this after the father's death
  int marriageMinYears = 14;
  int lifeMaxYears = 110;
  int christeningMaxYears = 10;
  int birthGapMonths = 9;  // children of one mother born closer than this
  int duplicateYears = 2;  // births of possible duplicates this close
};

// One fact of a finding: what it is, whose, and its date as stored (or the text, for a
// place).
struct CheckFact {
  std::string what;  // "birth", "death", "marriage", "place", ...
  int person = 0;
  std::string value;
};

struct CheckFinding {
  CheckKind kind;
  std::vector<int> persons;  // the first is the person the finding is listed under
  std::vector<CheckFact> facts;
  std::string detail;  // what no fact says: "mother", "loop 3 > 5 > 3", ...
};

// The names as the findings show them, by person number.
struct CheckPersonName {
  int number = 0;
  std::string name;  // given names and surname, code page 437
};

struct CheckResult {
  std::vector<CheckFinding> findings;    // sorted by person number, then kind
  std::vector<CheckPersonName> persons;  // every person in use, by number
  const std::string& NameOf(int person) const;
};

// Runs every check over the persons in use. records gives the events and parent records the
// person records point at.
CheckResult RunChecks(ReportSource& source, SheetRecords& records, const CheckOptions& options);

}  // namespace kscrib
