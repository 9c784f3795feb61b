#include "kscrutil/gedcom/gedcom_date.h"

#include <gtest/gtest.h>

namespace kscrutil {
namespace {

using kscrib::DateQualifier;
using kscrib::EncodeDate;
using kscrib::EncodeRange;
using kscrib::StoredDate;

constexpr auto kExact = DateQualifier::kExact;

// The grammar both ways: each GEDCOM value, the stored date it gives, and the value export
// writes for that date.
TEST(GedcomDate, StandardDatesBothWays) {
  struct Case {
    const char* gedcom;
    StoredDate stored;
    const char* exported;
  };
  const Case cases[] = {
      {"8 JUL 1946", EncodeDate(1946, 7, 8, kExact), "8 JUL 1946"},
      {"JUL 1946", EncodeDate(1946, 7, 0, kExact), "JUL 1946"},
      {"1946", EncodeDate(1946, 0, 0, kExact), "1946"},
      {"46", EncodeDate(46, 0, 0, kExact), "46"},
      {"  08  jul  1946 ", EncodeDate(1946, 7, 8, kExact), "8 JUL 1946"},
      {"@#DGREGORIAN@ 1 JAN 1800", EncodeDate(1800, 1, 1, kExact), "1 JAN 1800"},
      {"ABT 1850", EncodeDate(1850, 0, 0, DateQualifier::kCirca), "ABT 1850"},
      {"Abt 3 Mar 1850", EncodeDate(1850, 3, 3, DateQualifier::kCirca), "ABT 3 MAR 1850"},
      {"EST 1850", EncodeDate(1850, 0, 0, DateQualifier::kRoughly), "EST 1850"},
      {"BEF 12 SEP 1946", EncodeDate(1946, 9, 12, DateQualifier::kBefore), "BEF 12 SEP 1946"},
      {"AFT JUL 1850", EncodeDate(1850, 7, 0, DateQualifier::kAfter), "AFT JUL 1850"},
      {"AFT 1850", EncodeDate(1850, 0, 0, DateQualifier::kAfter), "AFT 1850"},
      {"BET 1850 AND 1860", EncodeRange(1850, 10), "BET 1850 AND 1860"},
      {"BET 1850 AND 1930", EncodeRange(1850, 80), "BET 1850 AND 1930"},
      {"INT 1850 (?)", EncodeDate(1850, 0, 0, DateQualifier::kUncertain), "INT 1850 (?)"},
      {"INT 4 MAY 1850 (Living)", EncodeDate(1850, 5, 4, DateQualifier::kLiving),
       "INT 4 MAY 1850 (living)"},
      // Dual years: the stored year is the new-style one.
      {"10 FEB 1699/00", EncodeDate(1700, 2, 10, kExact), "10 FEB 1699/00"},
      {"24 MAR 1546/47", EncodeDate(1547, 3, 24, kExact), "24 MAR 1546/47"},
      {"MAR 1546/7", EncodeDate(1547, 3, 0, kExact), "MAR 1546/47"},
      {"17 JAN 1606/7", EncodeDate(1607, 1, 17, kExact), "17 JAN 1606/07"},
      {"17 JAN 1607", EncodeDate(1607, 1, 17, kExact), "17 JAN 1606/07"},
      {"BEF 2 FEB 1700", EncodeDate(1700, 2, 2, DateQualifier::kBefore), "BEF 2 FEB 1699/00"},
      {"25 MAR 1607", EncodeDate(1607, 3, 25, kExact), "25 MAR 1607"},
      // The forms other programs write for about, and ISO dates.
      {"Abt. 1850", EncodeDate(1850, 0, 0, DateQualifier::kCirca), "ABT 1850"},
      {"c. 1850", EncodeDate(1850, 0, 0, DateQualifier::kCirca), "ABT 1850"},
      {"circa 1850", EncodeDate(1850, 0, 0, DateQualifier::kCirca), "ABT 1850"},
      {"ca 3 MAR 1850", EncodeDate(1850, 3, 3, DateQualifier::kCirca), "ABT 3 MAR 1850"},
      {"1946-07-08", EncodeDate(1946, 7, 8, kExact), "8 JUL 1946"},
      {"29 FEB 2000", EncodeDate(2000, 2, 29, kExact), "29 FEB 2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gedcom);
    GedcomDateImport in = ImportGedcomDate(c.gedcom);
    ASSERT_EQ(in.kind, GedcomDateKind::kStandard) << in.text;
    EXPECT_EQ(in.date, c.stored);
    EXPECT_EQ(ExportGedcomDate(c.stored, ""), c.exported);
  }
}

// What the stored form cannot hold exactly is a text date of the value as it stands; export
// gives the same value back when it is a GEDCOM date, else a phrase.
TEST(GedcomDate, TextDatesBothWays) {
  struct Case {
    const char* gedcom;
    const char* text;
    const char* exported;
  };
  const Case cases[] = {
      {"CAL 1850", "CAL 1850", "CAL 1850"},
      {"FROM 1850 TO 1860", "FROM 1850 TO 1860", "FROM 1850 TO 1860"},
      {"FROM 1850", "FROM 1850", "FROM 1850"},
      {"TO 1860", "TO 1860", "TO 1860"},
      {"BET JAN 1850 AND 1860", "BET JAN 1850 AND 1860", "BET JAN 1850 AND 1860"},
      {"BET 1850 AND 1931", "BET 1850 AND 1931", "BET 1850 AND 1931"},  // 81 years
      {"BET 1860 AND 1850", "BET 1860 AND 1850", "BET 1860 AND 1850"},
      {"1699/00", "1699/00", "1699/00"},            // no dual year for a year alone
      {"10 APR 1699/00", "10 APR 1699/00", "10 APR 1699/00"},
      {"1 JAN 1800/01", "1 JAN 1800/01", "1 JAN 1800/01"},  // dual years end in 1752
      {"@#DJULIAN@ 1 JAN 1700", "@#DJULIAN@ 1 JAN 1700", "@#DJULIAN@ 1 JAN 1700"},
      {"44 B.C.", "44 B.C.", "44 B.C."},
      {"@#DFRENCH R@ 1 VEND 3", "@#DFRENCH R@ 1 VEND 3", "@#DFRENCH R@ 1 VEND 3"},
      {"@#DHEBREW@ 5 TSH 5600", "@#DHEBREW@ 5 TSH 5600", "@#DHEBREW@ 5 TSH 5600"},
      {"1946-13-08", "1946-13-08", "(1946-13-08)"},
      {"2048", "2048", "2048"},
      {"0", "0", "0"},
      {"30 FEB 1900", "30 FEB 1900", "30 FEB 1900"},
      {"29 FEB 1900", "29 FEB 1900", "29 FEB 1900"},
      {"INT 1850 (from his age)", "INT 1850 (from his age)", "INT 1850 (from his age)"},
      {"(Stillborn)", "Stillborn", "(Stillborn)"},
      {"<unknown>", "<unknown>", "(<unknown>)"},
      {"SUBMITTED", "SUBMITTED", "(SUBMITTED)"},
      {"8 JUL", "8 JUL", "(8 JUL)"},
      {"July 8, 1946", "July 8, 1946", "(July 8, 1946)"},
      // Holdable GEDCOM inside a phrase stays text: it goes out as a phrase again.
      {"(ABT 1850)", "ABT 1850", "(ABT 1850)"},
      {"((odd))", "(odd)", "((odd))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gedcom);
    GedcomDateImport in = ImportGedcomDate(c.gedcom);
    ASSERT_EQ(in.kind, GedcomDateKind::kText);
    EXPECT_EQ(in.text, c.text);
    EXPECT_FALSE(in.cut);
    const std::string out = ExportGedcomDate(StoredDate::TextDate(7), in.text);
    EXPECT_EQ(out, c.exported);
    GedcomDateImport back = ImportGedcomDate(out);
    EXPECT_EQ(back.kind, GedcomDateKind::kText);
    EXPECT_EQ(back.text, in.text);
  }
}

TEST(GedcomDate, EmptyAndLongValues) {
  EXPECT_EQ(ImportGedcomDate("").kind, GedcomDateKind::kEmpty);
  EXPECT_EQ(ImportGedcomDate("   ").kind, GedcomDateKind::kEmpty);
  EXPECT_EQ(ImportGedcomDate("()").kind, GedcomDateKind::kEmpty);
  EXPECT_EQ(ExportGedcomDate(StoredDate{}, ""), "");
  EXPECT_EQ(ExportGedcomDate(StoredDate::TextDate(3), ""), "");

  GedcomDateImport in = ImportGedcomDate("(about the time of the great flood)");
  ASSERT_EQ(in.kind, GedcomDateKind::kText);
  EXPECT_EQ(in.text, "about the time of the");  // at a word boundary within 23 characters
  EXPECT_TRUE(in.cut);
  EXPECT_EQ(in.whole, "about the time of the great flood");
}

// A GEDCOM date longer than a text date is held as the nearest stored date that holds it
// (never as a cut text that reads as another date); a longer text that is no date is cut
// where it reads as no date, and goes out as a phrase.
TEST(GedcomDate, LongDatesAreWidenedOrCutWithoutAnotherMeaning) {
  struct Case {
    const char* gedcom;
    const char* exported;  // the export of what was stored
  };
  const Case widened[] = {
      {"BET AUG 1199 AND OCT 1199", "1199"},
      {"BET 30 JAN 1727 AND 30 JAN 1728", "BET 1727 AND 1728"},
      {"FROM 12 MAR 1850 TO 3 JUN 1852", "BET 1850 AND 1852"},
      {"@#DFRENCH R@ 12 VEND 0003", "1794"},
      {"@#DFRENCH R@ 12 NIVO 0003", "BET 1794 AND 1795"},
      {"ABT @#DHEBREW@ 12 NSN 5600", "ABT 1840"},
      {"ABT @#DJULIAN@ 12 JAN 1700", "ABT 1700"},
      {"BEF @#DJULIAN@ 30 DEC 1700", "BEF 1702"},
      {"AFT @#DJULIAN@ 30 NOV 1700", "AFT 1699"},
  };
  for (const Case& c : widened) {
    SCOPED_TRACE(c.gedcom);
    GedcomDateImport in = ImportGedcomDate(c.gedcom);
    ASSERT_EQ(in.kind, GedcomDateKind::kStandard) << in.text;
    EXPECT_TRUE(in.widened);
    EXPECT_EQ(in.whole, c.gedcom);
    EXPECT_EQ(ExportGedcomDate(in.date, ""), c.exported);
  }
  const Case cut[] = {
      {"BET 1100 AND 1300 or so they say", "(BET 1100 AND 1300 or so)"},
      {"BET 44 B.C. AND 30 JAN 1728", "(BET 44 B.C. AND 30 JAN)"},
      // Cut at "B.C." it would read as a date, and as one without it too.
      {"BET 1100 AND 1300 B.C. in Rome", "(BET 1100 AND)"},
      // No word boundary leaves a text that is no date: cut inside the long word.
      {"1850 Averyveryverylongwordindeed", "(1850 Averyveryverylongw)"},
  };
  for (const Case& c : cut) {
    SCOPED_TRACE(c.gedcom);
    GedcomDateImport in = ImportGedcomDate(c.gedcom);
    ASSERT_EQ(in.kind, GedcomDateKind::kText);
    EXPECT_TRUE(in.cut);
    EXPECT_FALSE(in.grammatical);
    EXPECT_LE(in.text.size(), 23u);
    EXPECT_EQ(ExportGedcomDate(StoredDate::TextDate(7), in.text), c.exported);
  }
}

// Every standard date the stored form can hold goes out and comes back in the same three
// bytes.
TEST(GedcomDate, EveryStandardDateSurvivesTheRoundTrip) {
  int checked = 0;
  // The years include both ends of the stored range, 1 and 2047, and the neighbours 1752 and 1753,
  // where the stored form stops showing dual years.
  for (int year : {1, 46, 999, 1546, 1699, 1700, 1752, 1753, 1850, 1946, 2047}) {
    for (int q = 0; q < 8; ++q) {
      const auto qualifier = DateQualifier(q);
      if (qualifier == DateQualifier::kRange) {
        // The second condition keeps the end of the range within 2047, so the year 2047 itself
        // gets no range at all.
        for (int span = 1; span <= 80 && year + span <= 2047; ++span) {
          StoredDate d = EncodeRange(year, span);
          GedcomDateImport back = ImportGedcomDate(ExportGedcomDate(d, ""));
          ASSERT_EQ(back.kind, GedcomDateKind::kStandard) << year << "+" << span;
          EXPECT_EQ(back.date, d);
          ++checked;
        }
        continue;
      }
      for (int month = 0; month <= 12; ++month) {
        // Month 0 stands for a year alone and allows only day 0; with a month given, day 0 means
        // month and year.
        for (int day = 0; day <= (month ? 31 : 0); ++day) {
          if (!kscrib::IsValidDate(year, month, day)) continue;
          StoredDate d = EncodeDate(year, month, day, qualifier);
          const std::string out = ExportGedcomDate(d, "");
          GedcomDateImport back = ImportGedcomDate(out);
          ASSERT_EQ(back.kind, GedcomDateKind::kStandard) << out;
          EXPECT_EQ(back.date, d) << out;
          ++checked;
        }
      }
    }
  }
  // Guards against a sweep that passes because it skipped nearly everything. A common year gives 1
  // + 12 + 365 = 378 dates, times seven qualifiers beside the range, plus up to 80 ranges: nearly
  // 30000 over the eleven years.
  EXPECT_GT(checked, 20000);
}

}  // namespace
}  // namespace kscrutil
