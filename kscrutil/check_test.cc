/*
 * Runs the check command on small databases written to disk and compares its rows, totals and exit
 * status with what each test planted. The fixture's helpers add persons and their events through
 * the stores, then Run calls CheckCommand on the directory and Findings reduces the tab-separated
 * rows to a kind and its person numbers. Helpers that attach an event store it first and then
 * write its record number into the person, so the person must have been added before. The expected
 * lists are exact, so the cases also have to avoid setting off a second kind by accident.
 */
#include "kscrutil/check.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kscrutil/database_test_support.h"

namespace kscrutil::testing {
namespace {

// A month or day of 0 is one not given, so Exact(1850) stands for the whole year.
StoredDate Exact(int year, int month = 0, int day = 0) {
  return EncodeDate(year, month, day, DateQualifier::kExact);
}
StoredDate Qualified(DateQualifier q, int year, int month = 0, int day = 0) {
  return EncodeDate(year, month, day, q);
}

// What a test person is born with.
struct Facts {
  StoredDate birth, death;
  int father = 0, mother = 0;
  int childNumber = kChildNumberNotGiven;
  uint16_t birthPlace = 0;
  // The comma expression assigns first and then yields *this, so the calls can be chained on a
  // temporary: Facts().Born(a).Died(b).
  Facts& Born(StoredDate d) { return birth = d, *this; }
  Facts& Died(StoredDate d) { return death = d, *this; }
  Facts& Father(int n) { return father = n, *this; }
  Facts& Mother(int n) { return mother = n, *this; }
  Facts& Child(int n) { return childNumber = n, *this; }
  Facts& Place(uint16_t line) { return birthPlace = line, *this; }
};

// A database on disk with the findings planted by each test, checked by the command as a
// user runs it.
class CheckTest : public DatabaseTest {
 protected:
  // The number is allotted first, then the filled record is written under it and indexed.
  int Add(const std::string& surname, const std::string& given, uint8_t sex,
          const Facts& f = Facts()) {
    const int n = persons_.Add().number;
    PersonRecord r = PersonRecord::NewPerson();
    r.name = ComposeName(surname, given);
    r.sex = sex;
    r.birthDate = f.birth;
    r.deathDate = f.death;
    r.father = static_cast<int16_t>(f.father);
    r.mother = static_cast<int16_t>(f.mother);
    r.childNumber = static_cast<uint8_t>(f.childNumber);
    r.birthPlace = f.birthPlace;
    persons_.Write(n, r);
    // Empty old fields mean there are no earlier keys to replace. Without this step the index
    // would not match the record.
    persons_.Reindex(n, IndexedFields{}, r);
    return n;
  }
  // A person with a partner who names them as spouse, so that neither is linked to nobody.
  int Partnered(const std::string& surname, const std::string& given, uint8_t sex,
                const Facts& f = Facts()) {
    const int n = Add(surname, given, sex, f);
    // The partner is a person too: each call adds two to the count on the total line. The link is
    // written on the partner's side alone.
    const int partner = Add(surname + "X", "Partner", sex == kSexMale ? kSexFemale : kSexMale);
    Update(partner, [&](PersonRecord& r) { r.spouse = static_cast<int16_t>(n); });
    return n;
  }
  // Adds the marriage record alone; the two persons' own records are left as they are.
  void Marry(int a, int b, const StoredDate& date) {
    MarriageRecord m;
    m.husband = static_cast<int16_t>(a);
    m.wife = static_cast<int16_t>(b);
    m.date = date;
    marriages_.AddMarriage(m);
  }
  void Christen(int n, const StoredDate& date) {
    ChristeningRecord c;
    c.person = static_cast<int16_t>(n);
    c.date = date;
    const int record = events_.StoreChristening(0, c);
    // The number returned by the store is what ties the event to the person.
    Update(n, [&](PersonRecord& r) { r.christening = static_cast<int16_t>(record); });
  }
  void Will(int n, const StoredDate& date, const StoredDate& probate) {
    WillRecord w;
    w.person = static_cast<int16_t>(n);
    w.kind = kWill;
    w.date = date;
    w.probate = probate;
    const int record = events_.StoreWill(0, w);
    Update(n, [&](PersonRecord& r) { r.will = static_cast<int16_t>(record); });
  }
  // Makes a new burial in a new cemetery on each call. The date is the death date held by the
  // burial, separate from the person's own; the store fills record, which is then written into the
  // person.
  void Tombstone(int n, const StoredDate& death) {
    BurialEdit edit;
    edit.newBurial = true;
    edit.newCemetery = true;
    edit.cemetery.name = "Oak Hill";
    edit.burial.death = death;
    int16_t record = 0;
    events_.StoreBurial(edit, record, n);
    Update(n, [&](PersonRecord& r) { r.burial = record; });
  }
  StoredDate Text(const std::string& text) {
    return StoredDate::TextDate(textDates_.AddText(text));
  }

  // Runs kscrutil check with the arguments after the data directory.
  int Run(std::vector<std::string> args, std::string* out, std::string* err = nullptr) {
    // Whatever a test plants must be sound as files, so that a finding comes from the facts and
    // not from a broken record or index.
    ExpectClean("before the check");
    args.insert(args.begin(), tmp_.dir());
    std::ostringstream o, e;
    const int rc = CheckCommand(args, files_, o, e);
    *out = o.str();
    if (err != nullptr) *err = e.str();
    return rc;
  }
  // The findings as "kind person person ..." from the tsv lines.
  std::vector<std::string> Findings(const std::vector<std::string>& args = {}) {
    std::vector<std::string> a = {"--format", "tsv"};
    a.insert(a.end(), args.begin(), args.end());
    std::string out;
    // The exit status is not looked at here; tests that care about it call Run themselves.
    Run(a, &out);
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "person\tseverity\tkind\tpersons\tnames\tfacts\tdetail");
    std::vector<std::string> found;
    while (std::getline(lines, line)) {
      std::vector<std::string> cells;
      std::stringstream row(line);
      std::string cell;
      while (std::getline(row, cell, '\t')) cells.push_back(cell);
      // getline gives no last cell when a row ends in a tab, as it does with an empty detail, so
      // the row is filled up to its seven columns.
      cells.resize(7);
      // Column 2 is the kind and column 3 the person numbers separated by spaces, the form that
      // Numbers builds.
      found.push_back(cells[2] + " " + cells[3]);
    }
    return found;
  }
  static std::string Numbers(std::initializer_list<int> persons) {
    std::string s;
    for (int p : persons) s += (s.empty() ? "" : " ") + std::to_string(p);
    return s;
  }
};

// Every kind planted once, each in a family of its own, and a case just inside each
// threshold that must not be found.
TEST_F(CheckTest, FindsEachKindOnce) {
  std::vector<std::string> expected;
  // The persons are compared in the order of the finding, not sorted, so each list below also
  // fixes who is named first.
  auto expect = [&](const std::string& kind, std::initializer_list<int> persons) {
    expected.push_back(kind + " " + Numbers(persons));
  };
  const uint8_t M = kSexMale, F = kSexFemale;

  // A date with only a year counts from its first to its last day: the whole of 1849 lies before
  // the first day of 1850, so the order is certain.
  int p = Partnered("ALDER", "Amos", M, Facts().Born(Exact(1850)).Died(Exact(1849)));
  expect("death-before-birth", {p});
  p = Partnered("BIRCH", "Bert", M, Facts().Born(Exact(1850)));
  Christen(p, Exact(1849));
  expect("christening-before-birth", {p});
  p = Partnered("CEDAR", "Carl", M, Facts().Born(Exact(1850)));
  Tombstone(p, Exact(1849));
  expect("burial-before-birth", {p});
  p = Partnered("DAMSON", "Dora", F, Facts().Born(Exact(1850)));
  Will(p, Exact(1849), StoredDate{});
  expect("will-before-birth", {p});
  p = Partnered("ELM", "Edna", F, Facts().Born(Exact(1850)));
  Will(p, StoredDate{}, Exact(1849));
  expect("probate-before-birth", {p});
  // Born in 1855 and not 1850 like the others, so that a christening in 1861 is after the death
  // without being late as well.
  p = Partnered("FIR", "Fred", M, Facts().Born(Exact(1855)).Died(Exact(1860)));
  Christen(p, Exact(1861));
  expect("christening-after-death", {p});

  const int g1 = Add("GORSE", "Gus", M);
  const int g2 = Add("GORSE", "Gil", M, Facts().Father(g1));
  // The loop can be closed only now, since the son's number was not known when the father was
  // added. The two men are each other's father and give one finding.
  Update(g1, [&](PersonRecord& r) { r.father = static_cast<int16_t>(g2); });
  expect("own-ancestor", {g1, g2});

  const int h1 = Add("HAZEL", "Hal", M), h2 = Add("HAZEL", "Hope", F);
  // The same couple is given twice for this child: in the person's own record as child 1 and in a
  // further parent record as child 2.
  const int h3 = Add("HAZEL", "Huw", M, Facts().Father(h1).Mother(h2).Child(1));
  ParentRecord twice;
  twice.father = static_cast<int16_t>(h1);
  twice.mother = static_cast<int16_t>(h2);
  twice.childNumber = 2;
  parents_.AddParentRecord(h3, twice);
  expect("child-twice", {h1, h2, h3});

  const int i1 = Add("IVY", "Iris", F);
  // The wrong sex is planted by naming a woman as father. In the findings about a parent the child
  // comes first, then the parent.
  const int i2 = Add("IVY", "Ian", M, Facts().Father(i1));
  expect("female-father", {i2, i1});
  const int j1 = Add("JUNIPER", "Jack", M);
  const int j2 = Add("JUNIPER", "Joan", F, Facts().Mother(j1));
  expect("male-mother", {j2, j1});

  const int k1 = Add("KALE", "Kate", F, Facts().Died(Exact(1850)));
  // The mother died on 31 December 1850 at the latest, so any day of 1851 is too late.
  const int k2 = Add("KALE", "Kurt", M, Facts().Born(Exact(1851)).Mother(k1));
  Add("KALE", "Kim", F, Facts().Born(Exact(1850, 12, 31)).Mother(k1));  // the day she died
  expect("birth-after-mother-death", {k2, k1});

  const int l1 = Add("LARCH", "Leo", M, Facts().Died(Exact(1850, 1, 31)));
  // Ten months after 31 January end with November. December begins beyond that, while a birth in
  // November may still fall within it.
  const int l2 = Add("LARCH", "Lena", F, Facts().Born(Exact(1850, 12)).Father(l1));
  Add("LARCH", "Lars", M, Facts().Born(Exact(1850, 11)).Father(l1));  // 10 months at most
  expect("birth-after-father-death", {l2, l1});

  int m1 = Add("MAPLE", "Max", M, Facts().Born(Exact(1850)));
  int m2 = Add("MAPLE", "Mia", F);
  Marry(m1, m2, Exact(1849));
  expect("marriage-before-birth", {m1, m2});
  m1 = Add("NUTMEG", "Ned", M, Facts().Died(Exact(1850)));
  m2 = Add("NUTMEG", "Nora", F);
  Marry(m1, m2, Exact(1851));
  expect("marriage-after-death", {m1, m2});

  const int o1 = Add("OAK", "Olga", F, Facts().Born(Exact(1850, 1, 1)));
  // On 31 December 1861 the mother is still eleven. The two children are born a day apart, which
  // counts as twins and not as close births.
  const int o2 = Add("OAK", "Otto", M, Facts().Born(Exact(1861, 12, 31)).Mother(o1));
  Add("OAK", "Opal", F, Facts().Born(Exact(1862, 1, 1)).Mother(o1));  // twelve that day
  expect("young-mother", {o2, o1});
  const int p1 = Add("PINE", "Pam", F, Facts().Born(Exact(1800)));
  // Born on 31 December 1800 at the latest, the mother turns 55 on 31 December 1855, which is
  // still allowed, and is past that age the next day.
  const int p2 = Add("PINE", "Paul", M, Facts().Born(Exact(1856, 1, 1)).Mother(p1));
  Add("PINE", "Pia", F, Facts().Born(Exact(1855, 12, 31)).Mother(p1));
  expect("old-mother", {p2, p1});
  const int q1 = Add("QUINCE", "Quin", M, Facts().Born(Exact(1850)));
  // Even if the father was born on the first day of 1850 and the child on the last of 1863, he is
  // not yet 14. The circa date of the next child reaches to 1868, when he may be 18.
  const int q2 = Add("QUINCE", "Queenie", F, Facts().Born(Exact(1863)).Father(q1));
  Add("QUINCE", "Quentin", M, Facts().Born(Qualified(DateQualifier::kCirca, 1863)).Father(q1));
  expect("young-father", {q2, q1});
  const int r1 = Add("ROWAN", "Rex", M, Facts().Born(Exact(1800)));
  // By 1 January 1881 a father born in 1800 is past 80. The range of the next child begins in
  // 1879, when he may be only 78.
  const int r2 = Add("ROWAN", "Ruth", F, Facts().Born(Exact(1881)).Father(r1));
  Add("ROWAN", "Roy", M, Facts().Born(EncodeRange(1879, 2)).Father(r1));
  expect("old-father", {r2, r1});

  const int s1 = Add("SPRUCE", "Sue", F, Facts().Born(Exact(1850)));
  const int s2 = Add("SPRUCE", "Sam", M, Facts().Born(Exact(1840)));
  // The husband is given first, but the finding begins with the bride, the one who is too young;
  // the groom is at least 22.
  Marry(s2, s1, Exact(1863));
  expect("young-marriage", {s1, s2});
  // At least 110 years and a day lie between 31 December 1800 and 1 January 1911. The death on 31
  // December 1910 in the next case may be exactly 110 years after the birth.
  p = Partnered("TEAK", "Tom", M, Facts().Born(Exact(1800)).Died(Exact(1911)));
  expect("long-life", {p});
  Partnered("TEAK", "Tess", F, Facts().Born(Exact(1800)).Died(Exact(1910, 12, 31)));
  p = Partnered("UMBER", "Una", F, Facts().Born(Exact(1850)));
  // From the last day of 1850 to the first of 1861 is already more than ten years, so no reading
  // of the two dates brings them closer.
  Christen(p, Exact(1861));
  expect("late-christening", {p});
  p = Partnered("UMBER", "Ulla", F, Facts().Born(Qualified(DateQualifier::kAfter, 1849)));
  Christen(p, Exact(1861));  // perhaps born 1851

  const int v1 = Add("VETCH", "Vic", M), v2 = Add("VETCH", "Vera", F);
  // Child 1 is born in 1860 and child 2 in 1855, and this pair is the one named after the parents.
  // Child 3 follows child 2 correctly; that it too is older than child 1 brings no second finding.
  const int v3 = Add("VETCH", "Val", M, Facts().Born(Exact(1860)).Father(v1).Mother(v2).Child(1));
  const int v4 = Add("VETCH", "Viv", F, Facts().Born(Exact(1855)).Father(v1).Mother(v2).Child(2));
  Add("VETCH", "Vince", M, Facts().Born(Exact(1857)).Father(v1).Mother(v2).Child(3));
  expect("child-order", {v1, v2, v3, v4});

  const int w1 = Add("WILLOW", "Wendy", F);
  // The first two births are five months apart. The others keep their distance: two years to the
  // next, then a day for the twin, then nine months.
  const int w2 = Add("WILLOW", "Walt", M, Facts().Born(Exact(1858, 1, 1)).Mother(w1));
  const int w3 = Add("WILLOW", "Wally", F, Facts().Born(Exact(1858, 6, 1)).Mother(w1));
  Add("WILLOW", "Wanda", F, Facts().Born(Exact(1860, 6, 1)).Mother(w1));
  Add("WILLOW", "Will", M, Facts().Born(Exact(1860, 6, 2)).Mother(w1));  // Wanda's twin
  Add("WILLOW", "Win", F, Facts().Born(Exact(1861, 3, 2)).Mother(w1));   // nine months on
  expect("close-births", {w1, w2, w3});

  const int x1 = Add("YEW", "Xavier", M);
  const int x2 = Add("YEW", "Xena", F, Facts().Father(x1));
  // Father and daughter are married without a date, which leaves the checks on marriage dates
  // nothing to compare.
  Marry(x1, x2, StoredDate{});
  expect("ancestor-marriage", {x1, x2});

  // The pair share surname and sex, their first names are close and their birth years are two
  // apart.
  const int y1 = Partnered("ZELKOVA", "Jean", M, Facts().Born(Exact(1850)));
  const int y2 = Partnered("ZELKOVA", "Jehan", M, Facts().Born(Exact(1852)));
  Partnered("ZELKOVA", "Jenny", F, Facts().Born(Exact(1851)));      // another sex
  Partnered("ZELKOVA", "Jon", M, Facts().Born(Exact(1853, 1, 1)));  // three years on
  Partnered("ZELKOVA", "Amy", M, Facts().Born(Qualified(DateQualifier::kCirca, 1860)));
  Partnered("ZELKOVA", "Anne", M, Facts().Born(Exact(1860)));  // one Soundex, but names apart
  expect("duplicate", {y1, y2});

  // Added without a partner, parents, children or a marriage, which is what the kind looks for;
  // the other persons who stand alone go through Partnered for this reason.
  p = Add("LONE", "Lou", M);
  expect("unlinked", {p});
  // This text could have been entered as a proper date and is found, while "Easter 1851" below has
  // no such form and is not.
  p = Partnered("ASH", "Abe", M, Facts().Born(Text("8 July 1850")));
  expect("text-date", {p});
  Partnered("ASH", "Ada", F, Facts().Born(Text("Easter 1851")));

  // The spellings differ only in case and the full stop, and the finding names one person for
  // each. The third person repeats the first spelling and is not named; "St. Lewis" is another
  // word and stays out.
  const int a1 = Partnered("BEECH", "Ben", M, Facts().Place(Line(kLinePool, "St. Louis")));
  const int a2 = Partnered("BEECH", "Bea", F, Facts().Place(Line(kLinePool, "st louis")));
  Partnered("BEECH", "Bob", M, Facts().Place(Line(kLinePool, "St. Louis")));
  Partnered("BEECH", "Bo", F, Facts().Place(Line(kLinePool, "St. Lewis")));
  expect("place-spelling", {a1, a2});

  std::vector<std::string> found = Findings();
  // Both lists are sorted because the command lists findings by person while the cases were noted
  // in the order they were planted.
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  std::set<std::string> kinds;
  for (const std::string& f : found) kinds.insert(f.substr(0, f.find(' ')));
  // Fails when a kind is added to CheckKinds without a case here, so every new kind needs one
  // planted above.
  EXPECT_EQ(kinds.size(), CheckKinds().size());
}

// Qualified, range, dual-year, living and text dates against the death-before-birth and
// long-life checks, each on the near and the far side of what its span allows.
TEST_F(CheckTest, DatesCountAsTheirSpans) {
  using Q = DateQualifier;
  // Each pair sits on both sides of one limit. Circa 1800 reaches to the end of 1805, so a death
  // in 1916 is certainly more than 110 years later, and one in 1915 is not. 10 February 1700 may
  // mean 1699 by the old year, so a death in March 1699 is possible, but one on 9 February is not.
  const struct {
    const char* what;
    StoredDate birth, death;
    const char* kind;  // the finding, or nullptr for none
  } kCases[] = {
      {"circa widens 5 years", Qualified(Q::kCirca, 1850), Exact(1845), nullptr},
      {"circa widens no more", Qualified(Q::kCirca, 1850), Exact(1844), "death-before-birth"},
      {"(?) as circa", Qualified(Q::kUncertain, 1850), Exact(1844), "death-before-birth"},
      {"roughly widens 10 years", Qualified(Q::kRoughly, 1850), Exact(1840), nullptr},
      {"roughly widens no more", Qualified(Q::kRoughly, 1850), Exact(1839), "death-before-birth"},
      {"range from its first year", EncodeRange(1849, 2), Exact(1849), nullptr},
      {"range not before it", EncodeRange(1849, 2), Exact(1848), "death-before-birth"},
      {"dual year: the year before", Exact(1700, 2, 10), Exact(1699, 3, 1), nullptr},
      {"dual year not before it", Exact(1700, 2, 10), Exact(1699, 2, 9), "death-before-birth"},
      {"no dual year after 24 Mar", Exact(1700, 3, 25), Exact(1699, 3, 26), "death-before-birth"},
      {"born before: any day before", Qualified(Q::kBefore, 1850), Exact(1800), nullptr},
      {"died before the birth year", Exact(1850), Qualified(Q::kBefore, 1850),
       "death-before-birth"},
      {"died before the next year", Exact(1850), Qualified(Q::kBefore, 1851), nullptr},
      {"born after", Qualified(Q::kAfter, 1850), Exact(1850, 12, 31), "death-before-birth"},
      {"text dates compare with nothing", Text("spring 1850"), Exact(1800), nullptr},
      {"living: died on or after", Exact(1800), Qualified(Q::kLiving, 1911), "long-life"},
      {"living: perhaps in time", Exact(1800), Qualified(Q::kLiving, 1910), nullptr},
      {"circa birth, long life", Qualified(Q::kCirca, 1800), Exact(1916), "long-life"},
      {"circa birth, in time", Qualified(Q::kCirca, 1800), Exact(1915), nullptr},
  };
  std::map<int, const char*> byPerson;
  int i = 0;
  for (const auto& c : kCases) {
    // A surname of its own keeps each case from being taken for a duplicate of another.
    const int n = Partnered("CASE" + std::to_string(i++), "Case", kSexMale,
                            Facts().Born(c.birth).Died(c.death));
    byPerson[n] = c.kind;
  }
  std::map<int, std::string> found;
  for (const std::string& f : Findings({"--only", "death-before-birth,long-life"})) {
    // The text after the space is the person number. A person without a finding has no entry,
    // which is read below as an empty kind.
    found[std::stoi(f.substr(f.find(' ') + 1))] = f.substr(0, f.find(' '));
  }
  i = 0;
  // The map runs by person number, and the numbers rise in the order the cases were added, so the
  // counter picks the matching description.
  for (const auto& [person, kind] : byPerson) {
    const auto it = found.find(person);
    EXPECT_EQ(it == found.end() ? "" : it->second, kind ? kind : "") << kCases[i++].what;
  }
}

TEST_F(CheckTest, OptionsSelectKindsAndSetThresholds) {
  // Two calls of Partnered and one of Add make the five persons of the total line: one with an
  // error, one with a warning and one with a note.
  const int p = Partnered("TEAK", "Tom", kSexMale, Facts().Born(Exact(1800)).Died(Exact(1911)));
  Partnered("ALDER", "Amos", kSexMale, Facts().Born(Exact(1850)).Died(Exact(1849)));
  Add("LONE", "Lou", kSexMale);
  std::string out, err;
  EXPECT_EQ(Run({}, &out), 1);  // an error is listed
  EXPECT_NE(out.find("#1 Tom TEAK: warning long-life: birth 1800, death 1911; more than 110 "
                     "years\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("1 error, 1 warning, 1 note in 5 persons\n"), std::string::npos) << out;
  // The dates are sure to be more than 110 years apart but not more than 111, so just the error
  // and the note remain.
  EXPECT_EQ(Findings({"--life-max", "111"}).size(), 2u);
  EXPECT_EQ(Findings({"--only", "warning"}), std::vector<std::string>{"long-life " + Numbers({p})});
  EXPECT_EQ(Run({"--ignore", "errors"}, &out), 0);
  // The two options leave the errors and notes without the planted ones, so nothing is listed and
  // the status is 0.
  EXPECT_EQ(Run({"--ignore", "death-before-birth,unlinked", "--only", "error,note"}, &out), 0);
  EXPECT_NE(out.find("0 errors, 0 warnings, 0 notes"), std::string::npos) << out;

  // Run puts the data directory first, so "another-dir" is a second one. "-3" fails as a number
  // and not as an option, "1000" has too many digits, and "," names no kind.
  const std::vector<std::vector<std::string>> kUsageErrors = {
      {"--only", "deaths"}, {"--format", "csv"}, {"--life-max", "-3"}, {"--life-max", "1000"},
      {"--circa"},          {"--bogus"},         {"--only", ","},      {"another-dir"},
  };
  for (const auto& args : kUsageErrors) {
    EXPECT_EQ(Run(args, &out, &err), 2) << args[0];
    EXPECT_FALSE(err.empty()) << args[0];
  }
}

TEST_F(CheckTest, AMissingOrDamagedDatabaseIsAnError) {
  std::ostringstream out, err;
  // Status 1 is a directory that cannot be checked, 2 a wrong command line, as with no arguments
  // at the end. The streams are shared, so each search looks for a text of its own case.
  EXPECT_EQ(CheckCommand({tmp_ / "nowhere"}, files_, out, err), 1);
  EXPECT_NE(err.str().find("is not a directory"), std::string::npos);
  std::filesystem::create_directory(tmp_ / "empty");
  EXPECT_EQ(CheckCommand({tmp_ / "empty"}, files_, out, err), 1);
  EXPECT_NE(err.str().find("there is no database"), std::string::npos);
  EXPECT_EQ(CheckCommand({}, files_, out, err), 2);
}

}  // namespace
}  // namespace kscrutil::testing
