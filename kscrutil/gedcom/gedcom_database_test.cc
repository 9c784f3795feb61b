// Import and export through the kscrutil command line, on a real temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kscrib/events/event_records.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/data_file.h"
#include "kscrib/storage/test_dir.h"
#include "kscrutil/gedcom/gedcom_export.h"
#include "kscrutil/gedcom/gedcom_reader.h"
#include "kscrutil/kscrutil.h"

namespace kscrutil {
namespace {

// Runs whole kscrutil commands against real files and checks the exit codes, the messages, the raw
// records and the exported text. The central path is a round trip: import a tree, verify it,
// export it, import that export elsewhere and compare both exports and both sets of persons. Other
// tests provoke refusals and failing writes and then compare the database bytes with a copy taken
// beforehand. The fixture's helpers read the data files directly, so a mistake that import and
// export share can still show up.
std::string ReadAll(const std::string& path) {
  // A file that cannot be opened reads as an empty string. Comparing against bytes read earlier
  // therefore also notices a file that has vanished, unless it was empty before.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode keeps "\n" a single byte on every platform. The temporary stream closes at the end
// of the statement, so the file is complete before the next command reads it.
void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class GedcomDatabaseTest : public ::testing::Test {
 protected:
  // Runs one command in this process and returns its exit code: 0 for success, 1 for a refusal or
  // failure, 2 for wrong usage. Both streams are emptied first, so out_ and err_ hold only the
  // last command's text; copy what you need before the next call.
  int Kscrutil(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return kscrutil::Run(args, fs_, out_, err_);
  }
  std::string Sample(const char* name) { return std::string(KS_GEDCOM_TESTDATA) + "/" + name; }
  // The persons of a database: number -> record.
  std::map<int, kscrib::PersonRecord> Persons(const std::string& dir) {
    kscrib::Storage storage(fs_);
    // The checks open the database read-only, so that looking at it cannot change what a later
    // command or comparison sees.
    storage.SetReadOnly(true);
    kscrib::DataFile file(storage);
    file.Open(dir + "/PERSONS.DAT", kscrib::kPersonRecordSize, platform::Access::kRead);
    std::map<int, kscrib::PersonRecord> out;
    std::array<uint8_t, kscrib::kPersonRecordSize> b{};
    // Record 0 is no person, and Length() counts it. With a length of 15 the loop reads records 1
    // to 14.
    for (int n = 1; n < file.Length(); ++n) {
      file.Get(n, b.data());
      kscrib::PersonRecord r = kscrib::PersonRecord::Decode(b.data());
      // Only records with status 0 are in use. Leaving the others out makes the size of the map
      // the number of persons, which the tests check before they use operator[], since that would
      // add an empty record for a missing number.
      if (r.status == 0) out[n] = r;
    }
    return out;
  }
  // The records of a data file in use (status 0): number -> record.
  template <typename Record>
  std::map<int, Record> Records(const std::string& dir, const char* name, int size) {
    kscrib::Storage storage(fs_);
    storage.SetReadOnly(true);
    kscrib::DataFile file(storage);
    file.Open(dir + "/" + name, size, platform::Access::kRead);
    std::map<int, Record> out;
    // The buffer takes its length from size, which must be the record size of the named file and
    // must fit the Record type that decodes it.
    std::vector<uint8_t> b(static_cast<size_t>(size));
    for (int n = 1; n < file.Length(); ++n) {
      file.Get(n, b.data());
      // The status is the first two bytes of the record, tested before decoding so that this works
      // for any Record type passed in.
      if (b[0] == 0 && b[1] == 0) out[n] = Record::Decode(b.data());
    }
    return out;
  }
  // The history note files of a database: person number -> text.
  std::map<int, std::string> Notes(const std::string& dir) {
    std::map<int, std::string> out;
    for (int n = 1; n <= kscrib::kMaxPersons; ++n) {
      const std::string path = dir + "/HISTORY/K" + std::to_string(n) + ".KSN";
      // The existence test matters because ReadAll gives the same empty string for a missing file
      // and an empty one. Here a person has an entry only if the note file is really there.
      if (std::filesystem::exists(path)) out[n] = ReadAll(path);
    }
    return out;
  }
  // Import, verify, export, import the export, verify, export again: both exports equal.
  std::string RoundTrip(const std::string& ged, const std::string& around = "") {
    // Both directories must be free of a database, because import refuses one without --replace. A
    // test that calls this twice has to remove "a" and "b" in between; they are left in place so
    // that the caller can inspect them.
    const std::string a = tmp_ / "a", b = tmp_ / "b";
    std::vector<std::string> import = {"import", ged, a};
    // The selection applies to the first import only. The export then holds just the chosen
    // persons, and the second import takes it whole.
    if (!around.empty()) import.insert(import.end(), {"--around", around});
    EXPECT_EQ(Kscrutil(import), 0) << err_.str();
    EXPECT_EQ(Kscrutil({"verify", a}), 0) << out_.str();
    EXPECT_EQ(Kscrutil({"export", a, tmp_ / "a.ged"}), 0) << err_.str();
    EXPECT_EQ(Kscrutil({"import", tmp_ / "a.ged", b}), 0) << err_.str();
    EXPECT_EQ(Kscrutil({"verify", b}), 0) << out_.str();
    // The target "-" sends the export to out_ instead of a file. It must be compared before
    // another command clears the stream.
    EXPECT_EQ(Kscrutil({"export", b, "-"}), 0) << err_.str();
    const std::string first = ReadAll(tmp_ / "a.ged");
    EXPECT_EQ(out_.str(), first);
    // The same persons with the same numbers and fields (pool record numbers may differ).
    auto before = Persons(a), after = Persons(b);
    EXPECT_EQ(before.size(), after.size());
    // The loop goes by the numbers of the first database. A number missing in the second makes
    // after[n] an empty record, which then fails on its fields, so equal sizes with different
    // numbers do not pass.
    for (auto& [n, r] : before) {
      SCOPED_TRACE(n);
      const kscrib::PersonRecord& s = after[n];
      EXPECT_EQ(r.name, s.name);
      EXPECT_EQ(r.sex, s.sex);
      EXPECT_EQ(r.childNumber, s.childNumber);
      EXPECT_EQ(r.father, s.father);
      EXPECT_EQ(r.mother, s.mother);
      EXPECT_EQ(r.spouse, s.spouse);
      EXPECT_EQ(r.flags, s.flags);
      EXPECT_EQ(r.birthState, s.birthState);
      EXPECT_EQ(r.deathState, s.deathState);
      // A text date refers to a pool record, whose number may differ between the two databases.
      // Its text is covered by the comparison of the exports above; other dates are compared
      // directly.
      if (!r.birthDate.IsTextDate()) {
        EXPECT_EQ(r.birthDate, s.birthDate);
      }
      if (!r.deathDate.IsTextDate()) {
        EXPECT_EQ(r.deathDate, s.deathDate);
      }
    }
    EXPECT_EQ(Notes(a), Notes(b));
    return first;
  }

  kscrib::testing::TempDir tmp_;
  kscrib::testing::NoSyncFileSystem fs_;
  std::ostringstream out_, err_;
};

TEST_F(GedcomDatabaseTest, SampleTreesSurviveTheRoundTrip) {
  const std::string bronte = RoundTrip(Sample("bronte.ged"));
  // The expected text shows what export adds: GIVN and SURN stand below NAME, split from the same
  // stored name.
  EXPECT_NE(bronte.find("0 @I1@ INDI\n1 NAME Patrick /Bront\xC3\xAB/\n2 GIVN Patrick\n"
                        "2 SURN Bront\xC3\xAB\n1 SEX M\n1 BIRT\n"
                        "2 DATE 17 MAR 1777\n2 PLAC County Down, Ireland\n"),
            std::string::npos);
  auto persons = Persons(tmp_ / "a");
  ASSERT_EQ(persons.size(), 14u);
  // Names are stored in code page 437, not UTF-8: the ë that is C3 AB in the export is the single
  // byte 89 in the record.
  EXPECT_EQ(persons[1].name, kscrib::ComposeName("Bront\x89", "Patrick"));
  // A birthplace in Ireland gives the state "X", where a place in Massachusetts gives "MA" in the
  // tests below.
  EXPECT_EQ(persons[1].birthState, "X");

  // The next round trip uses the same two directories, and import would refuse the databases left
  // there.
  std::filesystem::remove_all(tmp_ / "a");
  std::filesystem::remove_all(tmp_ / "b");
  const std::string kennedy = RoundTrip(Sample("kennedy.ged"));
  EXPECT_EQ(Persons(tmp_ / "a").size(), 208u);
  // Walks the export line by line, with p at the start of a line and e at its newline. The limit
  // of 255 bytes covers level, tag and value but not the newline, and it counts UTF-8 bytes, not
  // characters.
  for (size_t p = 0, e; p < kennedy.size(); p = e + 1) {
    e = kennedy.find('\n', p);
    EXPECT_LE(e - p, 255u);
  }
  EXPECT_TRUE(ReadGedcom(kennedy).ok);

  // The tree with the most sources, burials and notes.
  std::filesystem::remove_all(tmp_ / "a");
  std::filesystem::remove_all(tmp_ / "b");
  const std::string tudor = RoundTrip(Sample("EnglishTudorRoyalFamily.ged"));
  // The cemetery is written twice, as part of the burial's place and under its own _CEME tag, so
  // its name comes back even where the place alone would leave it open.
  EXPECT_NE(tudor.find("1 BURI\n2 PLAC Westminster Abbey, Westminster, Middlesex, England\n"
                       "2 _CEME Westminster Abbey\n"),
            std::string::npos);
  EXPECT_GT(Notes(tmp_ / "a").size(), 100u);
}

// Every sample tree, the big ones around one person: import, export, import and export
// again give the same file.
TEST_F(GedcomDatabaseTest, EverySampleTreeGivesTheSameExportTwice) {
  // The second string is the person to build around; an empty one takes the whole tree. RoundTrip
  // then leaves out the --around option.
  const std::pair<const char*, const char*> trees[] = {
      {"bach.ged", ""},        {"bourbon.ged", ""},     {"shakespeare.ged", ""},
      {"washington.ged", "I1"}, {"royal92.ged", "I1"},
  };
  for (const auto& [name, around] : trees) {
    SCOPED_TRACE(name);
    RoundTrip(Sample(name), around);
    std::filesystem::remove_all(tmp_ / "a");
    std::filesystem::remove_all(tmp_ / "b");
  }
}

// Numbers, parent records with their tags, particles, dates and places of every kind come
// back the same; the log lists what changed.
TEST_F(GedcomDatabaseTest, OwnFamiliesSurviveTheRoundTrip) {
  // The xrefs are deliberately out of order and have gaps, so that a database numbered by position
  // in the file would fail the checks below. Piet is a child in two families, and only the first
  // link carries a PEDI.
  WriteAll(tmp_ / "t.ged",
           "0 HEAD\n1 CHAR UTF-8\n"
           "0 @I7@ INDI\n1 NAME Hendrik /van Berg/\n1 SEX M\n"
           "1 BIRT\n2 DATE BET 1850 AND 1860\n2 PLAC Salem, Essex County, MA, USA\n"
           "1 DEAT\n2 DATE (after the war, in the great flood of the valley)\n"
           "1 OCCU Smith\n1 NOTE Came from \xC5\x81\xC3\xB3\x64\xC5\xBA\n1 FAMS @F1@\n"
           "0 @I3@ INDI\n1 NAME Anna /Jansen/\n1 SEX F\n1 FAMS @F1@\n"
           "0 @I9@ INDI\n1 NAME Piet /van Berg/\n1 FAMC @F1@\n2 PEDI adopted\n1 FAMC @F2@\n"
           "0 @I4@ INDI\n1 NAME Jan /Visser/\n2 NSFX Jr.\n1 FAMS @F2@\n"
           "0 @F1@ FAM\n1 HUSB @I7@\n1 WIFE @I3@\n1 CHIL @I9@\n"
           "1 MARR\n2 DATE ABT 1875\n2 PLAC Leiden, Zuid-Holland, Netherlands\n"
           "1 DIV\n2 DATE AFT 1890\n"
           "0 @F2@ FAM\n1 HUSB @I4@\n1 CHIL @I9@\n"
           "0 TRLR\n");
  const std::string ged = RoundTrip(tmp_ / "t.ged");
  auto persons = Persons(tmp_ / "a");
  ASSERT_EQ(persons.size(), 4u);
  // The person number comes from the xref: @I7@ becomes person 7 although it is the first in the
  // file. Four persons thus occupy numbers 3, 4, 7 and 9, with unused records between them.
  EXPECT_TRUE(persons.count(3) && persons.count(4) && persons.count(7) && persons.count(9));
  // The particle of "van Berg" is set off by the bytes AE and AF inside the stored surname. Export
  // uses those marks to write "2 SPFX van", although the input had no SPFX line.
  EXPECT_EQ(persons[7].name, kscrib::ComposeName("\xAEvan\xAF Berg", "Hendrik"));
  EXPECT_EQ(persons[7].birthState, "MA");
  EXPECT_EQ(persons[7].spouse, 3);
  EXPECT_EQ(persons[4].name, kscrib::ComposeName("Visser", "Jan Jr."));  // NSFX kept
  EXPECT_EQ(persons[9].father, 4);  // the first family without PEDI is the birth family
  // The father and mother fields hold one pair of parents only. Piet's adoptive parents from @F1@
  // live in parent records, which this flag announces and from which the PEDI line below is
  // written again.
  EXPECT_TRUE(persons[9].flags & kscrib::person_flag::kParentRecords);
  EXPECT_NE(ged.find("2 PEDI adopted"), std::string::npos);
  EXPECT_NE(ged.find("1 DIV\n2 DATE AFT 1890"), std::string::npos);
  EXPECT_NE(ged.find("2 SPFX van"), std::string::npos);
  const std::string log = ReadAll(tmp_ / "a/IMPORT.LOG");
  EXPECT_NE(log.find("U+0141"), std::string::npos);  // Ł has no code page 437 letter
  EXPECT_NE(log.find("line 10: DATE after the war"), std::string::npos);
  EXPECT_NE(log.find("@I7@ -> person #7"), std::string::npos);
}

// Every event record, the sources and the notes: where each GEDCOM tag lands, what is cut and
// kept whole in the history notes, and that all of it comes back the same.
TEST_F(GedcomDatabaseTest, EventsSourcesAndNotesSurviveTheRoundTrip) {
  // One small file carries nearly every event tag. John has the full set, Mary shares his cemetery
  // and sealing, and Tom has a burial without a place, so that shared records and the fallback to
  // notes both come up.
  WriteAll(tmp_ / "e.ged",
           "0 HEAD\n1 CHAR UTF-8\n"
           "0 @I1@ INDI\n1 NAME John /Smith/\n2 SOUR Name book\n1 SEX M\n"
           "1 BIRT\n2 DATE 1 FEB 1825\n2 SOUR @S1@\n3 PAGE p. 5\n3 QUAY 2\n"
           "1 DEAT\n2 DATE (in the winter after the great fire of the mill)\n"
           "1 CHR\n2 DATE 3 MAR 1825\n2 PLAC Salem, Essex, MA, USA\n2 NOTE By the minister\n"
           "1 BAPM\n2 DATE 1826\n"
           "1 BURI\n2 DATE 4 JAN 1900\n2 PLAC Harmony Grove Cemetery, Salem, Essex, MA, USA\n"
           "1 IMMI\n2 DATE 1848\n2 PLAC Boston, Suffolk, MA\n"
           "1 EMIG\n2 PLAC Cork, Ireland\n"
           "1 WILL\n2 DATE 1899\n2 TYPE Estate\n2 PLAC Salem, Essex, MA\n"
           "1 PROB\n2 DATE 12 MAR 1900\n"
           "1 BAPL\n2 DATE 22 AUG 1877 SG\n"
           "1 ENDL\n2 DATE 1 JAN 1880\n2 TEMP LOGAN\n"
           "1 SOUR Family bible\n"
           "1 NOTE @N1@\n"
           "1 NOTE A second note, inline, long enough to be wrapped into two lines of the "
           "history notes file.\n"
           "1 FAMS @F1@\n"
           "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
           "1 BURI\n2 PLAC Harmony Grove Cemetery, Salem, Essex, MA, USA\n"
           "0 @I3@ INDI\n1 NAME Tom /Smith/\n1 BURI\n2 DATE 1901\n2 NOTE At sea\n"
           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 SLGS\n2 DATE 1880\n2 TEMP SL\n"
           "0 @S1@ SOUR\n1 TITL Parish register of Salem\n1 AUTH The clerk\n"
           "0 @N1@ NOTE First line\n1 CONT Second line\n"
           "0 TRLR\n");
  const std::string ged = RoundTrip(tmp_ / "e.ged");
  const std::string a = tmp_ / "a";
  auto persons = Persons(a);
  ASSERT_EQ(persons.size(), 3u);
  const kscrib::PersonRecord& john = persons[1];
  EXPECT_TRUE(john.flags & kscrib::person_flag::kHistoryNote);
  EXPECT_FALSE(persons[2].flags & kscrib::person_flag::kHistoryNote);

  auto christenings = Records<kscrib::ChristeningRecord>(a, "CHRISTEN.DAT", kscrib::kChristeningRecordSize);
  ASSERT_EQ(christenings.size(), 1u);  // the BAPM after the CHR is logged
  // The person's record holds the number of the christening, and the christening holds the number
  // of the person. Looking it up through john and finding person 1 checks both directions of the
  // link.
  EXPECT_EQ(christenings[john.christening].person, 1);
  EXPECT_EQ(christenings[john.christening].state, "MA");
  EXPECT_NE(christenings[john.christening].note, 0);

  // One cemetery, named by the first part of the place, for both burials.
  int cemeteries = 0, burials = 0;
  {
    kscrib::Storage storage(fs_);
    storage.SetReadOnly(true);
    kscrib::DataFile file(storage);
    // DEATHS.DAT mixes burials and cemeteries in one numbering, so the Records helper, which
    // decodes a single type, does not fit. The kind is read from the raw bytes first, and whatever
    // is not a cemetery is counted as a burial.
    file.Open(a + "/DEATHS.DAT", kscrib::kDeathsRecordSize, platform::Access::kRead);
    std::array<uint8_t, kscrib::kDeathsRecordSize> b{};
    for (int n = 1; n < file.Length(); ++n) {
      file.Get(n, b.data());
      if (kscrib::DeathsKind(b.data()) == kscrib::kCemeteryMarker) {
        ++cemeteries;
        EXPECT_EQ(kscrib::CemeteryRecord::Decode(b.data()).name, "Harmony Grove Cemetery");
        EXPECT_EQ(kscrib::CemeteryRecord::Decode(b.data()).state, "MA");
      } else {
        ++burials;
      }
    }
  }
  EXPECT_EQ(cemeteries, 1);
  EXPECT_EQ(burials, 2);  // a burial without a place has no cemetery: its lines are notes
  EXPECT_EQ(persons[3].burial, 0);
  // The whole file is compared, which fixes its layout: lines end in CR LF, and an empty line
  // parts one kept item from the next.
  EXPECT_EQ(Notes(a)[3], "Burial date: 1901\r\n\r\nBURI note: At sea\r\n");

  auto wills = Records<kscrib::WillRecord>(a, "WILLS.DAT", kscrib::kWillRecordSize);
  // WILL and PROB end up in one record. The PROB date fills the probate field of the will instead
  // of making a second record.
  ASSERT_EQ(wills.size(), 1u);
  EXPECT_EQ(wills[john.will].kind, kscrib::kEstate);
  EXPECT_FALSE(wills[john.will].date.IsTextDate());
  EXPECT_FALSE(kscrib::IsEmptyDate(wills[john.will].probate));

  auto ordinances = Records<kscrib::OrdinanceRecord>(a, "LDS.DAT", kscrib::kOrdinanceRecordSize);
  // Each kind of ordinance has a fixed slot: here BAPL is in slot 1, ENDL in 2 and SLGS in 3.
  kscrib::OrdinanceRecord o = ordinances[john.ordinances];
  EXPECT_EQ(o.ordinances[1].code, "SG");  // the temple code after the date
  EXPECT_FALSE(o.ordinances[1].date.IsTextDate());
  // The record keeps three letters of the temple, so LOGAN becomes "LOG". The full word is saved
  // in the history notes, which is checked further down.
  EXPECT_EQ(o.ordinances[2].code, "LOG");
  EXPECT_EQ(o.ordinances[3].code, "SL");  // the family's sealing, for both partners
  // SLGS stands in the family record, but ordinances are stored by person, so husband and wife
  // each get a copy.
  EXPECT_EQ(ordinances[persons[2].ordinances].ordinances[3].code, "SL");

  auto sources = Records<kscrib::SourceRecord>(a, "SOURCES.DAT", kscrib::kSourceRecordSize);
  ASSERT_EQ(sources.size(), 1u);
  // All three citations of John share one source record. The number in each tells which fact it
  // belongs to: in this file 1 is the source under NAME, 2 the one under BIRT and 8 the one
  // directly under the person. For the second, the title of @S1@ and the PAGE value are joined
  // into one text.
  const kscrib::SourceRecord& chain = sources[john.sources];
  EXPECT_EQ(chain.citations[0], (kscrib::Citation{1, "Name book"}));
  EXPECT_EQ(chain.citations[1], (kscrib::Citation{2, "Parish register of Salem, p. 5"}));
  EXPECT_EQ(chain.citations[2], (kscrib::Citation{8, "Family bible"}));

  const std::string notes = Notes(a)[1];
  // The pointer @N1@ has been replaced by the text of the note record, and its CONT line is a real
  // line break in the file.
  EXPECT_NE(notes.find("\r\n\r\nFirst line\r\nSecond line\r\n\r\n"), std::string::npos);
  // The break falls after 79 characters, and the space before it stays at the end of the line.
  // "First line" above, which ends where its author ended it, has no such space.
  EXPECT_NE(notes.find("A second note, inline, long enough to be wrapped into two lines of the "
                       "history \r\nnotes file.\r\n"), std::string::npos);
  EXPECT_NE(notes.find("Date: in the winter after the great fire of the mill\r\n"), std::string::npos);
  // The burial's date goes into the notes even though John has a burial record with its cemetery.
  EXPECT_NE(notes.find("Burial date: 4 JAN 1900"), std::string::npos);
  EXPECT_NE(notes.find("ENDL temple: LOGAN"), std::string::npos);

  EXPECT_NE(ged.find("1 EMIG\n2 PLAC Cork, Ireland\n"), std::string::npos);
  // Export writes the place from its stored parts, so "Salem, Essex, MA" returns with "USA" added,
  // and TYPE now follows PLAC. What must stay equal is one export to the next, not the export to
  // the original input.
  EXPECT_NE(ged.find("1 WILL\n2 DATE 1899\n2 PLAC Salem, Essex, MA, USA\n2 TYPE Estate\n1 PROB\n"),
            std::string::npos);
  EXPECT_NE(ged.find("2 _CEME Harmony Grove Cemetery\n"), std::string::npos);
  const std::string log = ReadAll(a + "/IMPORT.LOG");
  EXPECT_NE(log.find("BAPM: left out (only the first christening is kept)"), std::string::npos);
  EXPECT_NE(log.find("QUAY 2: left out"), std::string::npos);
  EXPECT_NE(log.find("AUTH The clerk: left out"), std::string::npos);
}

// --replace takes the old notes out of HISTORY into the SAVED folder.
TEST_F(GedcomDatabaseTest, AReplacedDatabaseTakesItsNotesAlong) {
  const std::string db = tmp_ / "db";
  ASSERT_EQ(Kscrutil({"import", Sample("kennedy.ged"), db}), 0) << err_.str();
  const auto before = Notes(db);
  // Without any notes in the first tree, the comparison with the saved folder would pass without
  // proving anything.
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(Kscrutil({"import", Sample("bronte.ged"), db, "--replace"}), 0) << err_.str();
  // The new tree brings no notes of its own, so an empty result means that no old note was left to
  // attach itself to a new person with the same number.
  EXPECT_TRUE(Notes(db).empty());
  // The folder's name is known only from the command's output. The text from "SAVED-" to the end
  // of the line is cut out before the next command clears out_.
  const size_t at = out_.str().find("SAVED-");
  ASSERT_NE(at, std::string::npos);
  const std::string saved = db + "/" + out_.str().substr(at, out_.str().find('\n', at) - at);
  EXPECT_EQ(Notes(saved), before);
  EXPECT_FALSE(std::filesystem::exists(db + "/GEDCOM-IMPORT.TMP"));
  EXPECT_EQ(Kscrutil({"verify", db}), 0) << out_.str();
}

// A link at a file of the database: --replace refuses, naming it, and neither the link nor
// the file it points at changes.
TEST_F(GedcomDatabaseTest, AReplaceRefusesALinkAtADatabaseFile) {
  const std::string db = tmp_ / "db";
  ASSERT_EQ(Kscrutil({"import", Sample("kennedy.ged"), db}), 0) << err_.str();
  const std::string target = tmp_ / "elsewhere.IXN";
  // The index moves out of the database and a link takes its place, so the database still reads
  // normally through it. A replace that followed the link would change a file outside the
  // directory.
  std::filesystem::rename(db + "/Person.IXN", target);
  std::filesystem::create_symlink(target, db + "/Person.IXN");
  const std::string index = ReadAll(target), persons = ReadAll(db + "/PERSONS.DAT");
  EXPECT_EQ(Kscrutil({"import", Sample("bronte.ged"), db, "--replace"}), 1);
  EXPECT_NE(err_.str().find("db/Person.IXN is a link"), std::string::npos) << err_.str();
  EXPECT_TRUE(std::filesystem::is_symlink(db + "/Person.IXN"));
  EXPECT_EQ(ReadAll(target), index);
  EXPECT_EQ(ReadAll(db + "/PERSONS.DAT"), persons);
}

// Goes through the reasons to turn an import down and checks each time that no new database
// appears or that the old one keeps its bytes.
TEST_F(GedcomDatabaseTest, RefusalsWriteNothing) {
  const std::string db = tmp_ / "db";
  // Bad input: the message names the line.
  WriteAll(tmp_ / "bad.ged", "0 HEAD\n0 @I1@ INDI\n2 DATE 1850\n0 TRLR\n");
  EXPECT_EQ(Kscrutil({"import", tmp_ / "bad.ged", db}), 1);
  // A level may rise by only one from one line to the next; going from 0 straight to 2 leaves the
  // DATE without a parent line.
  EXPECT_NE(err_.str().find("line 3: level 2 follows level 0"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(db + "/PERSONS.DAT"));

  // More than 500 persons without --around; with it, 500 of them.
  std::string big = "0 HEAD\n1 CHAR ASCII\n";
  // Builds a single line of descent: person i is the child in family i, whose husband is person i
  // - 1. Person 1 has no parents and person 501 no family of his own, so 501 persons need families
  // 2 to 501.
  for (int i = 1; i <= 501; ++i) {
    big += "0 @P" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i) + " /Chain/\n";
    if (i > 1) big += "1 FAMC @F" + std::to_string(i) + "@\n";
    if (i < 501) big += "1 FAMS @F" + std::to_string(i + 1) + "@\n";
  }
  for (int i = 2; i <= 501; ++i) {
    big += "0 @F" + std::to_string(i) + "@ FAM\n1 HUSB @P" + std::to_string(i - 1) +
           "@\n1 CHIL @P" + std::to_string(i) + "@\n";
  }
  big += "0 TRLR\n";
  WriteAll(tmp_ / "big.ged", big);
  EXPECT_EQ(Kscrutil({"import", tmp_ / "big.ged", db}), 1);
  EXPECT_NE(err_.str().find("holds 501 persons"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(db + "/PERSONS.DAT"));
  // Starting from one end of the chain, the 500 persons taken are P501 back to P2. P1 is the
  // farthest away and is the one the log must name.
  EXPECT_EQ(Kscrutil({"import", tmp_ / "big.ged", db, "--around", "@P501@"}), 0) << err_.str();
  auto persons = Persons(db);
  EXPECT_EQ(persons.size(), 500u);
  EXPECT_NE(ReadAll(db + "/IMPORT.LOG").find("@P1@: not among the persons taken"),
            std::string::npos);

  // A database is there: refused without --replace, kept in a SAVED folder with it.
  const std::string before = ReadAll(db + "/PERSONS.DAT");
  EXPECT_EQ(Kscrutil({"import", Sample("bronte.ged"), db}), 1);
  EXPECT_EQ(ReadAll(db + "/PERSONS.DAT"), before);
  EXPECT_EQ(Kscrutil({"import", Sample("bronte.ged"), db, "--replace"}), 0) << err_.str();
  EXPECT_EQ(Persons(db).size(), 14u);
  const size_t at = out_.str().find("SAVED-");
  ASSERT_NE(at, std::string::npos);
  const std::string saved = out_.str().substr(at, out_.str().find('\n', at) - at);
  EXPECT_EQ(ReadAll(db + "/" + saved + "/PERSONS.DAT"), before);
  EXPECT_FALSE(std::filesystem::exists(db + "/GEDCOM-IMPORT.TMP"));

  // An import without a target directory is wrong usage and gives 2, while an export from a
  // directory that does not exist is a failed command and gives 1.
  EXPECT_EQ(Kscrutil({"import", tmp_ / "big.ged"}), 2);
  EXPECT_EQ(Kscrutil({"export", tmp_ / "nothing", tmp_ / "x.ged"}), 1);
}

// What a family or a person says that the records cannot hold is logged with its line, and
// what they can hold is kept: each case the smallest file that shows it.
TEST_F(GedcomDatabaseTest, EveryLineNotStoredIsLoggedAndWhatFitsIsKept) {
  struct Case {
    const char* name;
    const char* records;  // between HEAD and TRLR
    std::vector<const char*> logged;
    std::vector<const char*> exported;
    std::vector<const char*> notExported;
  };
  // Some expected texts follow from limits of the format. A slash encloses the surname in NAME, so
  // the one in "Capt/" turns into a space there but stays in GIVN. A range of dates keeps only its
  // years, so BET 30 JAN 1727 AND 30 JAN 1728 is widened to BET 1727 AND 1728 and its full wording
  // goes into the notes.
  const Case cases[] = {
      {"DIV N is no divorce",
       "0 @I1@ INDI\n1 NAME A /B/\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME C /D/\n1 FAMS @F1@\n"
       "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1840\n1 DIV N\n",
       {"line 14: DIV N: left out (not divorced"},
       {"1 MARR\n2 DATE 1840\n"},
       {"1 DIV"}},
      {"a bare DEAT and DEAT Y say deceased",
       "0 @I1@ INDI\n1 NAME A /B/\n1 DEAT\n0 @I2@ INDI\n1 NAME C /D/\n1 DEAT Y\n",
       {},
       {"0 @I1@ INDI\n1 NAME A /B/\n2 GIVN A\n2 SURN B\n1 DEAT Y\n",
        "0 @I2@ INDI\n1 NAME C /D/\n2 GIVN C\n2 SURN D\n1 DEAT Y\n"},
       {}},
      {"a one-partner family has no marriage record",
       "0 @I1@ INDI\n1 NAME A /B/\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 1840\n"
       "1 DIV\n2 DATE 1850\n",
       {"line 8: MARR: left out (a family with one partner", "line 10: DIV: left out"},
       {},
       {"MARR"}},
      {"a second HUSB, a HUSB at a family, a partner as child",
       "0 @I1@ INDI\n1 NAME A /B/\n0 @I2@ INDI\n1 NAME C /D/\n0 @I3@ INDI\n1 NAME E /F/\n"
       "0 @F1@ FAM\n1 HUSB @I1@\n1 HUSB @I2@\n1 WIFE @F2@\n1 CHIL @I1@\n1 CHIL @I3@\n"
       "0 @F2@ FAM\n1 HUSB @I3@\n",
       {"line 11: HUSB @I2@: left out (a family has one HUSB)",
        "line 12: WIFE @F2@: left out (points at no person",
        "line 13: CHIL @I1@: left out (a partner of the family cannot be its child)"},
       {"0 @I3@ INDI\n1 NAME E /F/\n2 GIVN E\n2 SURN F\n1 FAMC @F1@\n"},
       {}},
      {"OCCU's date, place, age and note go into the notes",
       "0 @I1@ INDI\n1 NAME A /B/\n1 OCCU Miller\n2 DATE 1850\n2 PLAC Leiden\n2 AGE 40\n"
       "2 NOTE at the mill\n",
       {"line 6: OCCU DATE: kept in the history notes", "line 9: OCCU NOTE"},
       {"1 OCCU Miller\n", "NOTE Occupation date: 1850\n1 CONT\n1 CONT Occupation place: Leiden"},
       {}},
      {"a slash in a suffix, SPFX with SURN",
       "0 @I1@ INDI\n1 NAME John /Smith/\n2 NSFX Capt/\n"
       "0 @I2@ INDI\n1 NAME Jean /de Dreux/\n2 SPFX de\n",
       {},
       {"1 NAME John Capt  /Smith/\n2 GIVN John Capt/\n2 SURN Smith\n",
        "1 NAME Jean /de Dreux/\n2 GIVN Jean\n2 SPFX de\n2 SURN Dreux\n"},
       {}},
      {"SLGS goes with the family, _SPOU only without one",
       "0 @I1@ INDI\n1 NAME A /B/\n1 FAMS @F1@\n1 FAMS @F2@\n0 @I2@ INDI\n1 NAME C /D/\n"
       "1 FAMS @F1@\n0 @I3@ INDI\n1 NAME E /F/\n1 FAMS @F2@\n"
       "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n1 SLGS\n2 DATE 1 JAN 1900\n2 TEMP SL\n"
       "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 MARR\n",
       {},
       {"1 FAMS @F1@\n1 FAMS @F2@\n0 @I2@", "1 MARR\n1 SLGS\n2 DATE 1 JAN 1900\n2 TEMP SL\n"},
       {"_SPOU", "1 SLGS\n2 DATE 1 JAN 1900\n2 TEMP SL\n1 FAMS"}},
      {"an @ in a text is doubled",
       "0 @I1@ INDI\n1 NAME A /B/\n1 OCCU mail@@home\n",
       {},
       {"1 OCCU mail@@home\n"},
       {}},
      {"dual years and widened dates",
       "0 @I1@ INDI\n1 NAME A /B/\n1 BIRT\n2 DATE 17 JAN 1606/7\n1 DEAT\n"
       "2 DATE BET 30 JAN 1727 AND 30 JAN 1728\n",
       {"line 8: DATE BET 30 JAN 1727 AND 30 JAN 1728: widened to BET 1727 AND 1728"},
       {"1 BIRT\n2 DATE 17 JAN 1606/07\n", "1 DEAT\n2 DATE BET 1727 AND 1728\n",
        "Date: BET 30 JAN 1727 AND 30 JAN 1728"},
       {}},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own numbered directory and file, so no case meets the database of an
    // earlier one.
    const std::string dir = tmp_ / ("c" + std::to_string(++run));
    WriteAll(dir + ".ged", std::string("0 HEAD\n1 CHAR UTF-8\n") + c.records + "0 TRLR\n");
    ASSERT_EQ(Kscrutil({"import", dir + ".ged", dir}), 0) << err_.str();
    const std::string log = ReadAll(dir + "/IMPORT.LOG");
    for (const char* line : c.logged) EXPECT_NE(log.find(line), std::string::npos) << log;
    ASSERT_EQ(Kscrutil({"export", dir, "-"}), 0) << err_.str();
    // A copy is needed here, because the round trip below runs more commands and each of them
    // clears out_.
    const std::string ged = out_.str();
    for (const char* text : c.exported) EXPECT_NE(ged.find(text), std::string::npos) << ged;
    for (const char* text : c.notExported) EXPECT_EQ(ged.find(text), std::string::npos) << ged;
    // Starts again from the original file in "a" and "b", which shows that the second export also
    // agrees for this case. Both are removed afterwards for the next one.
    RoundTrip(dir + ".ged");
    std::filesystem::remove_all(tmp_ / "a");
    std::filesystem::remove_all(tmp_ / "b");
  }
}

// A person of ours who names no spouse although a family has a partner keeps naming none.
TEST_F(GedcomDatabaseTest, NoSpouseNamedStaysSo) {
  // Person 1 has an empty _SPOU line, which says that no spouse is named although @F1@ has a wife.
  // Person 2 names person 1, as the family alone would already suggest.
  WriteAll(tmp_ / "s.ged",
           "0 HEAD\n1 SOUR KSCRIB\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME A /B/\n1 FAMS @F1@\n1 _SPOU\n"
           "0 @I2@ INDI\n1 NAME C /D/\n1 FAMS @F1@\n1 _SPOU @I1@\n"
           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n0 TRLR\n");
  const std::string ged = RoundTrip(tmp_ / "s.ged");
  // Reads the second database, which was built from our own export. The missing spouse can have
  // reached it only through the _SPOU line written there.
  auto persons = Persons(tmp_ / "b");
  EXPECT_EQ(persons[1].spouse, 0);
  EXPECT_EQ(persons[2].spouse, 1);
  EXPECT_NE(ged.find("1 FAMS @F1@\n1 _SPOU\n0 @I2@"), std::string::npos) << ged;
  EXPECT_EQ(ged.find("_SPOU @I1@"), std::string::npos);  // the family says it
}

// Export never writes over a file of the database or the configuration, under its own name
// or another (a symbolic or a hard link); a written file comes whole, through a temporary.
TEST_F(GedcomDatabaseTest, ExportNeverWritesOverTheDatabase) {
  const std::string db = tmp_ / "db";
  ASSERT_EQ(Kscrutil({"import", Sample("bronte.ged"), db}), 0) << err_.str();
  const std::string before = ReadAll(db + "/PERSONS.DAT");
  std::filesystem::create_symlink(db + "/PERSONS.DAT", tmp_ / "soft.ged");
  std::filesystem::create_hard_link(db + "/PERSONS.DAT", tmp_ / "hard.ged");
  // The targets cover different ways to reach a database file: its exact name, another case, a
  // note file, and the two links. A tree from bronte.ged has no notes, so K1.KSN is refused by its
  // name and not because it exists. The hard link has an unrelated path and can be recognised only
  // as the same file on disk.
  for (const std::string& target :
       {db + "/PERSONS.DAT", db + "/persons.dat", db + "/HISTORY/K1.KSN",
        std::string(tmp_ / "soft.ged"), std::string(tmp_ / "hard.ged")}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(Kscrutil({"export", db, target}), 1);
    EXPECT_NE(err_.str().find("is a file of the database"), std::string::npos);
  }
  EXPECT_EQ(ReadAll(db + "/PERSONS.DAT"), before);
  EXPECT_EQ(Kscrutil({"export", db, tmp_ / "out.ged"}), 0) << err_.str();
  EXPECT_TRUE(ReadGedcom(ReadAll(tmp_ / "out.ged")).ok);
  EXPECT_FALSE(std::filesystem::exists(tmp_ / "out.ged.KSTMP"));
  // With no researcher set the file still names its submitter.
  EXPECT_NE(ReadAll(tmp_ / "out.ged").find("1 SUBM @U1@\n"), std::string::npos);
  EXPECT_NE(ReadAll(tmp_ / "out.ged").find("0 @U1@ SUBM\n1 NAME unknown\n"), std::string::npos);
}

// The command line's own faults: help, the xref without @, a file cut short, a file without
// persons, a value of megabytes in the log.
TEST_F(GedcomDatabaseTest, CommandLineFaults) {
  // Every command answers --help with its own usage, even beside other arguments.
  for (const char* command :
       {"install", "verify", "recover", "import", "export", "report", "check", "publish"}) {
    SCOPED_TRACE(command);
    out_.str("");
    EXPECT_EQ(Kscrutil({command, "somewhere", "--help"}), 0);
    EXPECT_NE(out_.str().find(std::string("Usage: kscrutil ") + command), std::string::npos)
        << out_.str();
  }

  WriteAll(tmp_ / "one.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n");
  EXPECT_EQ(Kscrutil({"import", tmp_ / "one.ged", tmp_ / "a1", "--around", "I1"}), 0)
      << err_.str();

  // The file ends without TRLR and points at a family it does not contain, as happens when a
  // transfer stops halfway.
  WriteAll(tmp_ / "cut.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 FAMS @F001@\n");
  EXPECT_EQ(Kscrutil({"import", tmp_ / "cut.ged", tmp_ / "a2"}), 1);
  EXPECT_NE(err_.str().find("was it cut short?"), std::string::npos) << err_.str();

  WriteAll(tmp_ / "head.ged", "0 HEAD\n1 CHAR UTF-8\n0 TRLR\n");
  EXPECT_EQ(Kscrutil({"import", tmp_ / "head.ged", tmp_ / "a3"}), 1);
  EXPECT_NE(err_.str().find("holds no persons"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(tmp_ / "a3/PERSONS.DAT"));

  // The value is 1,048,576 bytes long. The import must still succeed, and a log below 2000 bytes
  // shows that long values are shortened there.
  const std::string huge(1 << 20, 'x');
  WriteAll(tmp_ / "huge.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 OCCU " + huge + "\n0 TRLR\n");
  EXPECT_EQ(Kscrutil({"import", tmp_ / "huge.ged", tmp_ / "a4"}), 0) << err_.str();
  EXPECT_LT(ReadAll(tmp_ / "a4/IMPORT.LOG").size(), 2000u);
}

// The host's files, failing the n-th write with a full disk.
class FullDisk : public kscrib::testing::NoSyncFileSystem {
 public:
  int Write(platform::FileHandle h, const void* buf, size_t n) override {
    // The count goes up before the comparison, so the first write is number 1 and a failAt of 0
    // never fails. Only that one write is refused, without reaching the file; later ones go
    // through again, which lets the command clean up.
    if (++writes == failAt) return 101;
    return NoSyncFileSystem::Write(h, buf, n);
  }
  int writes = 0, failAt = 0;
};

// Whichever write fails while the new database is built or the old one saved, the database
// in the directory, its history notes with it, stays as it was and the command fails.
void FailuresLeaveTheDatabase(const std::string& tmp, const std::string& base,
                              const std::string& other, size_t persons) {
  // The starting database is built on a file system without failures; only the replacement runs on
  // a FullDisk.
  kscrib::testing::NoSyncFileSystem host;
  std::ostringstream out0, err0;
  const std::string db = tmp + "/db";
  std::filesystem::create_directories(tmp);
  ASSERT_EQ(kscrutil::Run({"import", base, db}, host, out0, err0), 0);
  // Keeps the bytes of every regular file by its path below db, so the notes in HISTORY are
  // included.
  std::map<std::string, std::string> before;
  for (const auto& f : std::filesystem::recursive_directory_iterator(db))
    if (f.is_regular_file()) before[std::filesystem::relative(f.path(), db)] = ReadAll(f.path());
  int failures = 0;
  // The first write is the process id into the lock file, which may fail unnoticed.
  for (int failAt = 2;; failAt += 1 + failAt / 4) {
    SCOPED_TRACE(failAt);
    // A new object for each round starts the count of writes from zero.
    FullDisk fs;
    fs.failAt = failAt;
    std::ostringstream out, err;
    const int rc = kscrutil::Run({"import", other, db, "--replace"}, fs, out, err);
    if (fs.writes < failAt) {  // no write failed: the import went through
      EXPECT_EQ(rc, 0) << err.str();
      break;
    }
    if (rc == 0) break;  // the failed write was the log, after the move
    ++failures;
    EXPECT_EQ(rc, 1);
    // Checks that the old files are all there with their old bytes. Additional files are not
    // looked for, apart from the temporary folder below.
    for (const auto& [name, bytes] : before) EXPECT_EQ(ReadAll(db + "/" + name), bytes) << name;
    EXPECT_FALSE(std::filesystem::exists(db + "/GEDCOM-IMPORT.TMP"));
  }
  // Guards against a loop that ends early and proves little. Eleven failures mean that the steps
  // up to write 37 were all refused.
  EXPECT_GT(failures, 10);
  kscrib::Storage storage(host);
  kscrib::DataFile file(storage);
  file.Open(db + "/PERSONS.DAT", kscrib::kPersonRecordSize, platform::Access::kRead);
  size_t count = 0;
  std::array<uint8_t, kscrib::kPersonRecordSize> b{};
  for (int n = 1; n < file.Length(); ++n) {
    file.Get(n, b.data());
    count += kscrib::PersonRecord::Decode(b.data()).status == 0;
  }
  // The last round succeeded, so the directory must now hold the other tree with all its persons.
  EXPECT_EQ(count, persons);
}

// The second pair begins with a tree that has history notes, so failures while the old notes are
// being saved are covered as well.
TEST_F(GedcomDatabaseTest, AFailureWhileBuildingLeavesTheDatabaseAsItWas) {
  FailuresLeaveTheDatabase(tmp_ / "1", Sample("bronte.ged"), Sample("kennedy.ged"), 208);
  FailuresLeaveTheDatabase(tmp_ / "2", Sample("kennedy.ged"),
                           Sample("EnglishTudorRoyalFamily.ged"), 347);
}

TEST_F(GedcomDatabaseTest, AnOwnAncestorLoopIsCutAndLogged) {
  // Each of the two persons is the father of the other, through families that are correct on their
  // own.
  WriteAll(tmp_ / "loop.ged",
           "0 HEAD\n1 CHAR ASCII\n"
           "0 @I1@ INDI\n1 NAME A /Loop/\n1 FAMC @F1@\n1 FAMS @F2@\n"
           "0 @I2@ INDI\n1 NAME B /Loop/\n1 FAMC @F2@\n1 FAMS @F1@\n"
           "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n"
           "0 @F2@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 TRLR\n");
  const std::string db = tmp_ / "db";
  ASSERT_EQ(Kscrutil({"import", tmp_ / "loop.ged", db}), 0) << err_.str();
  auto persons = Persons(db);
  // The first link, person 2 as father of person 1, is kept. The one that would close the circle
  // is dropped, so person 2 has no father, and verify accepts the result.
  EXPECT_EQ(persons[1].father, 2);
  EXPECT_EQ(persons[2].father, 0);
  EXPECT_NE(ReadAll(db + "/IMPORT.LOG").find("@I2@ would be their own ancestor"),
            std::string::npos);
  EXPECT_EQ(Kscrutil({"verify", db}), 0) << out_.str();
}

TEST(GedcomLines, LongValuesAreContinuedWithinTheLineLimit) {
  std::string value;
  // Eighty words of 6 bytes make 480 bytes without a line break, more than one line can hold. The
  // two-byte ö and the space after each word make a careless split visible: a letter cut in half
  // or a lost space would change the value read back.
  for (int i = 0; i < 80; ++i) value += "w\xC3\xB6rd ";  // 6 bytes a word
  value += "\nsecond line\n\nlast";
  const std::string lines = GedcomLines(1, "NOTE", value);
  for (size_t p = 0, e; p < lines.size(); p = e + 1) {
    e = lines.find('\n', p);
    EXPECT_LE(e - p, 255u);
  }
  // The lines are at level 1, so they need a person above them before the reader can take them as
  // a file.
  GedcomReadResult r = ReadGedcom("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n" + lines + "0 TRLR\n");
  ASSERT_TRUE(r.ok) << DescribeProblem(r.error);
  ASSERT_NE(r.file.Record("@I1@"), nullptr);
  EXPECT_EQ(r.file.Record("@I1@")->ChildValue("NOTE"), value);
}

// An "@" of a text is doubled, never split from its double by a CONC, and read back single;
// a calendar escape stays as it is.
TEST(GedcomLines, AtSignsAreDoubledButNotEscapes) {
  EXPECT_EQ(GedcomLines(1, "OCCU", "mail@home"), "1 OCCU mail@@home\n");
  EXPECT_EQ(GedcomLines(2, "DATE", "@#DFRENCH R@ 1 VEND 3"), "2 DATE @#DFRENCH R@ 1 VEND 3\n");
  // "1 NOTE " takes 7 bytes and the x's 244, together 251, so the limit of 255 falls among the
  // doubled signs. A split inside a pair would leave a single @ on each side and change the value
  // read back.
  const std::string value = std::string(244, 'x') + "@@@@@@@@@@@@@@@@";
  const std::string lines = GedcomLines(1, "NOTE", value);
  GedcomReadResult r = ReadGedcom("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n" + lines + "0 TRLR\n");
  ASSERT_TRUE(r.ok) << DescribeProblem(r.error);
  EXPECT_EQ(r.file.Record("@I1@")->ChildValue("NOTE"), value);
}

}  // namespace
}  // namespace kscrutil
