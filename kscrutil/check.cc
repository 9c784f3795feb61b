// kscrutil check: the data checks of a database, one finding a line, read through the
// reports' read-only view of the database (no lock, no write), as report reads it.
#include "kscrutil/check.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "kscrib/checks/checks.h"
#include "kscrib/storage/fatal.h"
#include "kscrutil/exit_status.h"
#include "kscrutil/kscrutil.h"
#include "kscrutil/read_only_database.h"
#include "platform/cp437.h"
#include "platform/paths.h"

namespace kscrutil {

namespace {

using kscrib::CheckKind;
using kscrib::CheckOptions;
using kscrib::Severity;

// A threshold option: its name, the value it sets, what it means.
struct Threshold {
  const char* option;
  // Pointer to member, so the option loop in CheckCommand can write the number with
  // o.checks.*value without naming the field.
  int CheckOptions::*value;
  const char* unit;
};
// Kept apart from Threshold because a pointer to a member of DateSpanOptions has another type; it
// is applied to o.checks.dates instead of o.checks.
struct DateThreshold {
  const char* option;
  int kscrib::DateSpanOptions::*value;
};

// CheckCommand walks this table twice, once to see that an option takes a value and once to store
// it, so a new row is enough to have an option accepted and set.
const Threshold kThresholds[] = {
    {"--mother-min", &CheckOptions::motherMinYears, "years"},
    {"--mother-max", &CheckOptions::motherMaxYears, "years"},
    {"--father-min", &CheckOptions::fatherMinYears, "years"},
    {"--father-max", &CheckOptions::fatherMaxYears, "years"},
    {"--father-death", &CheckOptions::fatherDeathMonths, "months"},
    {"--marriage-min", &CheckOptions::marriageMinYears, "years"},
    {"--life-max", &CheckOptions::lifeMaxYears, "years"},
    {"--christening-max", &CheckOptions::christeningMaxYears, "years"},
    {"--birth-gap", &CheckOptions::birthGapMonths, "months"},
    {"--duplicate-years", &CheckOptions::duplicateYears, "years"},
};
const DateThreshold kDateThresholds[] = {
    {"--circa", &kscrib::DateSpanOptions::circaYears},
    {"--roughly", &kscrib::DateSpanOptions::roughlyYears},
};
// The highest number accepted, itself included. The parser reads three digits at most, so a limit
// above 999 would need that test changed too.
constexpr int kMaxThreshold = 200;

// Converts byte by byte: ASCII is copied and bytes from 0x80 go through the code page table, so
// 0x81 becomes the two UTF-8 bytes of a u with diaeresis. PrintTsv relies on the blanked control
// characters to keep its columns in place.
std::string ToUtf8(const std::string& cp437) {
  std::string out;
  for (char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 && b != 0) {
      out += ' ';  // a tab or a line end would break the line of its finding
    } else if (b < 0x80) {
      out += c;
    } else {
      platform::AppendUtf8(out, platform::kCp437ToUnicode[b]);
    }
  }
  return out;
}

// Sets the kinds of a list "KIND,KIND" (a severity stands for its kinds) to value; false
// with the reason on err for a word that is no kind.
bool Select(const std::string& list, bool value, std::vector<bool>& kinds, std::ostream& err) {
  // Changes are made word by word, so the words before an unknown one have already changed kinds;
  // CheckCommand gives up on false and drops the list.
  std::stringstream words(list);
  std::string word;
  bool any = false;
  while (std::getline(words, word, ',')) {
    if (word.empty()) continue;
    any = true;
    CheckKind kind;
    bool found = false;
    for (const kscrib::CheckKindInfo& k : kscrib::CheckKinds()) {
      const std::string severity = kscrib::SeverityName(k.severity);
      // Singular and plural both match. The loop runs on after a match because several kinds can
      // share a severity.
      if (word == severity || word == severity + "s") {
        kinds[static_cast<size_t>(k.kind)] = value;
        found = true;
      }
    }
    // Looked up as a kind name only when no severity matched.
    if (!found && kscrib::FindCheckKind(word, &kind)) {
      kinds[static_cast<size_t>(kind)] = value;
      found = true;
    }
    if (!found) {
      err << "kscrutil: check: unknown kind " << word << "; the kinds are " << CheckKindList()
          << "\n";
      return false;
    }
  }
  // Empty words are skipped above, so "a,,b" is accepted, but "," alone names nothing and is
  // refused.
  if (!any) err << "kscrutil: check: the list of kinds is empty\n";
  return any;
}

std::string PersonText(const kscrib::CheckResult& result, int person) {
  const std::string& name = result.NameOf(person);
  return "#" + std::to_string(person) + (name.empty() ? "" : " " + ToUtf8(name));
}

// A fact as the lines show it: what, whose (when the finding is about more than one person)
// and its date or text.
std::string FactText(const kscrib::CheckFinding& f, const kscrib::CheckFact& fact) {
  std::string text = fact.what;
  if (f.persons.size() > 1) text += " (#" + std::to_string(fact.person) + ")";
  return text + " " + (fact.value.empty() ? "(empty)" : ToUtf8(fact.value));
}

void PrintText(const kscrib::CheckResult& result,
               const std::vector<const kscrib::CheckFinding*>& shown, std::ostream& out) {
  // Indexed by the number of the severity, so the enumerators must stay 0 for errors, 1 for
  // warnings and 2 for notes, as the total line reads them.
  int counts[3] = {0, 0, 0};
  for (const kscrib::CheckFinding* f : shown) {
    const kscrib::CheckKindInfo& info = kscrib::InfoOf(f->kind);
    ++counts[static_cast<int>(info.severity)];
    std::string line;
    for (int p : f->persons) line += (line.empty() ? "" : ", ") + PersonText(result, p);
    line += std::string(": ") + kscrib::SeverityName(info.severity) + " " + info.name + ": ";
    std::string facts;
    for (const kscrib::CheckFact& fact : f->facts) {
      facts += (facts.empty() ? "" : ", ") + FactText(*f, fact);
    }
    // The detail follows the facts after a semicolon, as in "birth 1800, death 1911; more than 110
    // years". With neither facts nor detail the summary of the kind is printed instead.
    if (!f->detail.empty()) facts += (facts.empty() ? "" : "; ") + f->detail;
    out << line << (facts.empty() ? info.summary : facts) << "\n";
  }
  auto count = [](int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
  };
  // The persons counted are those of the whole result, not just those with a finding shown.
  out << count(counts[0], "error") << ", " << count(counts[1], "warning") << ", "
      << count(counts[2], "note") << " in "
      << count(static_cast<int>(result.persons.size()), "person") << "\n";
}

// Writes one row per finding under the heading. Lists inside a cell are joined with a space or a
// semicolon, never a tab, and unlike the text form each fact carries its person's number even when
// the finding has one person.
void PrintTsv(const kscrib::CheckResult& result,
              const std::vector<const kscrib::CheckFinding*>& shown, std::ostream& out) {
  out << "person\tseverity\tkind\tpersons\tnames\tfacts\tdetail\n";
  for (const kscrib::CheckFinding* f : shown) {
    const kscrib::CheckKindInfo& info = kscrib::InfoOf(f->kind);
    std::string numbers, names, facts;
    for (int p : f->persons) {
      numbers += (numbers.empty() ? "" : " ") + std::to_string(p);
      names += (names.empty() ? "" : "; ") + ToUtf8(result.NameOf(p));
    }
    for (const kscrib::CheckFact& fact : f->facts) {
      facts += (facts.empty() ? "" : "; ") + fact.what + " #" + std::to_string(fact.person) + " " +
               ToUtf8(fact.value);
    }
    // The first column repeats the first person's number by itself, so every finding must name at
    // least one person.
    out << f->persons[0] << "\t" << kscrib::SeverityName(info.severity) << "\t" << info.name << "\t"
        << numbers << "\t" << names << "\t" << facts << "\t" << f->detail << "\n";
  }
}

// Explains a failed read by running Verify with err in the place of its report; what it writes to
// the last stream is dropped. The status is kExitFailed whatever Verify returns.
int Damaged(const std::string& dir, platform::FileSystem& fs, std::ostream& err) {
  err << "kscrutil: check: the database in " << dir << " cannot be read as it stands:\n";
  std::ostringstream ignored;
  Verify(dir, fs, err, ignored);
  return kExitFailed;
}

}  // namespace

std::string CheckKindList() {
  std::string kinds;
  for (const kscrib::CheckKindInfo& k : kscrib::CheckKinds()) {
    kinds += std::string(kinds.empty() ? "" : ", ") + k.name;
  }
  return kinds;
}

int Check(const CheckCommandOptions& o, platform::FileSystem& fs, std::ostream& out,
          std::ostream& err) {
  if (!fs.DirExists(o.dataDir)) {
    err << "kscrutil: check: " << o.dataDir << " is not a directory\n";
    return kExitFailed;
  }
  // The slash lets file names be appended directly, as in the test for the persons file below.
  const std::string dataDir = platform::WithSlash(o.dataDir);
  if (!FinishStoppedSwitch(fs, dataDir, "check", err)) return kExitFailed;
  if (!fs.FileExists(dataDir + kscrib::kDataFiles[kscrib::kPersons].name)) {
    err << "kscrutil: check: there is no database in " << dataDir << " (no "
        << kscrib::kDataFiles[kscrib::kPersons].name << ")\n";
    return kExitFailed;
  }
  // Declared outside the try block because it is filtered and printed after the database and its
  // view are gone.
  kscrib::CheckResult result;
  try {
    ReadOnlyDatabase db(fs);
    // A refusal to open and an exception thrown later, while the checks read records, end in the
    // same report: damage may show only once a record is read.
    if (!db.Open(dataDir)) return Damaged(dataDir, fs, err);
    kscrib::FileOpener notes(fs);
    ReadOnlyView view(db, notes, DirectoryPath(dataDir));
    result = kscrib::RunChecks(view.source(), view.sheets(), o.checks);
  } catch (const kscrib::RunTimeError&) {
    return Damaged(dataDir, fs, err);
  } catch (const kscrib::FatalIoError&) {
    return Damaged(dataDir, fs, err);
  }
  // These point into result.findings, which must not change until the printing is done.
  std::vector<const kscrib::CheckFinding*> shown;
  bool errors = false;
  for (const kscrib::CheckFinding& f : result.findings) {
    if (!o.kinds.empty() && !o.kinds[static_cast<size_t>(f.kind)]) continue;
    shown.push_back(&f);
    // Just the findings that pass the filter count, so "--ignore errors" gives exit status 0 even
    // when the database has errors.
    errors = errors || kscrib::InfoOf(f.kind).severity == Severity::kError;
  }
  if (o.tsv) {
    PrintTsv(result, shown, out);
  } else {
    PrintText(result, shown, out);
  }
  // Flushed before the test, so that a write that fails only when the buffer is emptied, as on a
  // full disk, is still noticed.
  out.flush();
  if (!out) {
    err << "kscrutil: check: the findings could not be written\n";
    return kExitFailed;
  }
  return errors ? kExitFailed : kExitOk;
}

int CheckCommand(const std::vector<std::string>& args, platform::FileSystem& fs, std::ostream& out,
                 std::ostream& err) {
  CheckCommandOptions o;
  // Everything starts selected and --ignore clears from it, while the --only list below starts
  // empty and collects; a repeated option therefore adds to the earlier ones.
  o.kinds.assign(kscrib::CheckKinds().size(), true);
  bool only = false;
  std::vector<bool> onlyKinds(kscrib::CheckKinds().size(), false);
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Settled first, so that the missing-value test is written once for all the options that take
    // one.
    const bool takesValue = a == "--format" || a == "--only" || a == "--ignore" ||
                            std::any_of(std::begin(kThresholds), std::end(kThresholds),
                                        [&](const Threshold& t) { return a == t.option; }) ||
                            std::any_of(std::begin(kDateThresholds), std::end(kDateThresholds),
                                        [&](const DateThreshold& t) { return a == t.option; });
    if (!takesValue) {
      if (a.size() > 1 && a[0] == '-') {
        err << "kscrutil: check: unknown option " << a << "\n";
        return kUsageError;
      }
      words.push_back(a);
      continue;
    }
    // A value may begin with a dash: "--life-max -3" passes here and is refused by the number
    // test, not as an unknown option.
    if (i + 1 == args.size() || args[i + 1].empty()) {
      err << "kscrutil: check: " << a << " needs a value\n";
      return kUsageError;
    }
    const std::string& value = args[++i];
    if (a == "--format") {
      if (value != "text" && value != "tsv") {
        err << "kscrutil: check: the formats are text and tsv\n";
        return kUsageError;
      }
      o.tsv = value == "tsv";
    } else if (a == "--only") {
      only = true;
      if (!Select(value, true, onlyKinds, err)) return kUsageError;
    } else if (a == "--ignore") {
      if (!Select(value, false, o.kinds, err)) return kUsageError;
    } else {
      // Stays -1 unless the value is all digits. At most three digits keep stoi from overflowing,
      // and the empty value, on which it would throw, was refused above.
      int number = -1;
      if (value.size() <= 3 &&
          std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        number = std::stoi(value);
      }
      if (number < 0 || number > kMaxThreshold) {
        err << "kscrutil: check: " << a << " takes a whole number from 0 to " << kMaxThreshold
            << "\n";
        return kUsageError;
      }
      for (const Threshold& t : kThresholds) {
        if (a == t.option) o.checks.*t.value = number;
      }
      for (const DateThreshold& t : kDateThresholds) {
        if (a == t.option) o.checks.dates.*t.value = number;
      }
    }
  }
  if (words.size() != 1) {
    err << "kscrutil: check takes one data directory\n";
    return kUsageError;
  }
  o.dataDir = words[0];
  // Combined after all arguments are read, so the order of --only and --ignore does not matter: a
  // kind is listed when --only names it and --ignore does not.
  if (only) {
    for (size_t k = 0; k < o.kinds.size(); ++k) o.kinds[k] = o.kinds[k] && onlyKinds[k];
  }
  return Check(o, fs, out, err);
}

}  // namespace kscrutil
