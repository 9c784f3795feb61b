/*
 * Checks the report command of kscrutil against the program itself: a fixture opens a frame on a
 * database on disk, builds one small family, and keeps it open while the tests run. For the text
 * reports, the frame's own screens are driven by typed keys into the day's document file, and the
 * command's output must equal that file byte for byte. The command reads the same directories
 * through the host file system, so records changed through the frame have to be committed before a
 * report is asked for. Other tests cover pictures, output files, exit codes, damaged files and
 * where the settings come from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "kscrib/family/search_lists.h"
#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/frame_test_support.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/relationship/relationship_words.h"
#include "kscrib/reports/chart_database.h"
#include "kscrib/reports/narrative.h"
#include "kscrib/text/text.h"
#include "kscrib/textlines/text_line.h"
#include "kscrutil/kscrutil.h"

namespace kscrib::frame_testing {
namespace {

// Screen rows are read at a fixed width of 80, so the padding has to go before a row can equal a
// printed line. Only spaces are taken off; a string of spaces alone becomes empty.
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The charts' family in the open database of a frame, on disk, with KSCRIB open:
//
//   1 ADAM BAKER x 2 EVE CLARK (1820, Salem)
//   ├ 3 JOHN BAKER x 5 ANN DOYLE               └ 4 MARY BAKER x 6 TOM EVANS (1846, Lowell)
//   │   └ 7 PETER BAKER x 8 SARAH EVANS (1870)     └ 8 SARAH EVANS
//   │                   x 9 LUCY FÜX (1880)
//   └ 10 WILLIAM BAKER (of 7 and 8), 11 GEORGE BAKER (of 7 and 9)
//
// and 12 ROOT, with five generations of ancestors (a chart of two pages).
class ReportTest : public FrameTest {
 protected:
  // The base fixture comes first, then the open database, then the family, since Add and Marry
  // write through the open parts. The commit is last because the command opens the files itself
  // and must find the whole family in them.
  void SetUp() override {
    FrameTest::SetUp();
    ReadyDatabase();
    frame().OpenEverything();
    BuildFamily();
    frame().storage().Commit();
  }

  Persons& persons() { return frame().database().parts()->persons(); }
  Catalogue& catalogue() { return frame().database().catalogue(); }

  // Gives the number of the pool line holding the text, which is what the place fields of a record
  // store. Whether the line was new does not matter here, so the flag is dropped.
  uint16_t Place(const std::string& text) {
    DataFileRecords file(catalogue().data(kPNotes));
    IndexFileKeys index(catalogue().index(kPNotesIxn));
    TextLinePools pools(index);
    bool added = false;
    return pools.FindOrAddLine(file, kLinePool, text, &added);
  }

  // Numbers are handed out in the order of the calls, so a parent has to be added before the child
  // that names it. Zero or an empty string leaves a field as NewPerson set it, apart from the
  // parents, where 0 means none. A birth is given as 1 May of the year, a death as the year alone.
  int Add(const std::string& surname, const std::string& given, uint8_t sex, int father = 0,
          int mother = 0, int birthYear = 0, const std::string& birthPlace = "",
          int deathYear = 0) {
    const int n = persons().Add().number;
    PersonRecord r = PersonRecord::NewPerson();
    r.name = ComposeName(surname, given);
    r.sex = sex;
    r.father = static_cast<int16_t>(father);
    r.mother = static_cast<int16_t>(mother);
    // One known parent is enough for a child number, and it is 1 for each child, so John and Mary
    // both carry 1.
    r.childNumber = father || mother ? 1 : kChildNumberNotGiven;
    if (birthYear) r.birthDate = EncodeDate(birthYear, 5, 1, DateQualifier::kExact);
    if (!birthPlace.empty()) r.birthPlace = Place(birthPlace);
    if (deathYear) r.deathDate = EncodeDate(deathYear, 0, 0, DateQualifier::kExact);
    persons().Write(n, r);
    // The old fields are empty because nothing of this person is in the indexes yet; Reindex has
    // only entries to add.
    persons().Reindex(n, IndexedFields{}, r);
    return n;
  }

  // Writes a marriage record only; the persons' own records are left alone, which is why Peter has
  // no spouse in his record in the family report case. A year of 0 or an empty place stays unset.
  void Marry(int husband, int wife, int year, const std::string& place = "") {
    MarriageRecord m;
    m.husband = static_cast<int16_t>(husband);
    m.wife = static_cast<int16_t>(wife);
    if (year) m.date = EncodeDate(year, 0, 0, DateQualifier::kExact);
    if (!place.empty()) m.place = Place(place);
    frame().database().parts()->marriages().AddMarriage(m);
  }

  // Adds both parents' trees before the person, so the person returned has the highest number of
  // its tree. Each step back adds a letter to the surname: ROOTFM is the mother of ROOT's father.
  // Six generations make 1 + 2 + 4 + 8 + 16 + 32 = 63 persons.
  int Pedigree(int generations, const std::string& surname) {
    const int father = generations > 1 ? Pedigree(generations - 1, surname + "F") : 0;
    const int mother = generations > 1 ? Pedigree(generations - 1, surname + "M") : 0;
    return Add(surname, "P", generations % 2 ? kSexMale : kSexFemale, father, mother, 1700);
  }

  // The order of these calls is fixed by the tests, which use the numbers as literals: Adam 1, Eve
  // 2, John 3, Mary 4, Sarah 8, William 10. A person put in between would shift those after it.
  void BuildFamily() {
    const int adam = Add("BAKER", "Adam", kSexMale, 0, 0, 1795, "Salem", 1860);
    const int eve = Add("CLARK", "Eve", kSexFemale, 0, 0, 1798);
    const int john = Add("BAKER", "John", kSexMale, adam, eve, 1822, "Boston");
    const int mary = Add("BAKER", "Mary", kSexFemale, adam, eve, 1825);
    const int ann = Add("DOYLE", "Ann", kSexFemale);
    const int tom = Add("EVANS", "Tom", kSexMale);
    const int peter = Add("BAKER", "Peter", kSexMale, john, ann, 1846, "Boston", 1901);
    const int sarah = Add("EVANS", "Sarah", kSexFemale, tom, mary, 1848);
    // Byte 81 hex is a small u with two dots in code page 437. The reports print surnames in
    // capitals, so the tests look for byte 9A, the capital form.
    const int lucy = Add("F\x81x", "Lucy", kSexFemale);
    william = Add("BAKER", "William", kSexMale, peter, sarah, 1872, "Salem");
    Add("BAKER", "George", kSexMale, peter, lucy);
    Marry(adam, eve, 1820, "Salem");
    Marry(john, ann, 1845);
    Marry(tom, mary, 1846, "Lowell");
    Marry(peter, sarah, 1870, "Salem");
    Marry(peter, lucy, 1880);
    // Comes after the family so that the numbers 1 to 11 stay with it.
    root = Pedigree(6, "ROOT");
  }

  // What the chart key prints to the day's document file, run from the screens (the chart
  // ends waiting at its prompt for the next person).
  std::string FromTheScreens(uint8_t key, const std::string& script) {
    // The channel is opened before the key is dispatched, so that the chart goes to the document
    // file, and the script is typed ahead because the dispatch reads its answers from it.
    EXPECT_TRUE(frame().output().channel.OpenFor(destination::kDocumentFile));
    hm().Type(script);
    EXPECT_FALSE(Piece([&] { frame().hotKeys().Dispatch(key); }));
    return TakeDocument();
  }
  // Closing comes before reading, so that the file is complete. Removing it afterwards lets the
  // next chart of the same day start from nothing instead of following this one.
  std::string TakeDocument() {
    frame().output().channel.Close();
    const std::string doc = ReadFile(data_ + kToday + ".DOC");
    fs::remove(data_ + kToday + ".DOC");
    return doc;
  }

  // kscrutil report with the start and data directories of the frame, on its clock.
  int Report(std::vector<std::string> args, bool cp437 = true) {
    // The directories go behind the caller's arguments, so KIND and the persons keep their places.
    for (const std::string& a : {std::string("--start"), start_, std::string("--data"), data_}) {
      args.push_back(a);
    }
    if (cp437) args.push_back("--cp437");
    // Both streams hold the last call only. A test that compares two reports has to copy the first
    // text before it makes the second.
    out_.str("");
    err_.str("");
    return kscrutil::ReportCommand(args, host_, hm().clock, out_, err_);
  }

  // Every file of the data directory with its bytes.
  std::map<std::string, std::string> DataFiles() {
    // A snapshot by name and content, so comparing two of them shows a file added, removed or
    // changed. Subdirectories such as HISTORY are passed over, not entered.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(data_)) {
      if (e.is_regular_file()) files[e.path().filename().string()] = ReadFile(e.path().string());
    }
    return files;
  }

  // Set by BuildFamily; both are 0 until SetUp has run.
  int william = 0, root = 0;
  std::ostringstream out_, err_;
};

TEST_F(ReportTest, EachPrintedChartIsTheDocumentFileOfTheSameChartFromTheScreens) {
  struct Case {
    const char* kind;
    uint8_t key;
    std::string script;
    int person;
  };
  // Each script is what a user types after the chart's key, and person is the same choice as an
  // argument of the command. Descendants must stay last: a check after the loop reads the output
  // that case left in out_.
  const Case cases[] = {
      {"ahnentafel", code::kShiftF5, "P10\r", william},
      {"ahnentafel", code::kShiftF5, "P" + std::to_string(root) + "\r", root},
      {"tafel", code::kAltF5, "P10\r", william},
      {"pedigree", code::kShiftF3, "P10\r", william},
      {"individual", code::kShiftF7, "P10\r", william},
      {"family", code::kShiftF4, "P7\rS0\r", 7},  // Peter, no spouse in his record
      {"descendants", code::kShiftF6, "P1\rY", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.person));
    const std::string screens = FromTheScreens(c.key, c.script);
    // Without this, a chart that printed nothing on either side would count as equal.
    ASSERT_NE(screens.find('\f'), std::string::npos);
    EXPECT_EQ(Report({c.kind, std::to_string(c.person)}), 0) << err_.str();
    EXPECT_EQ(out_.str(), screens);
    EXPECT_EQ(err_.str(), "");
  }
  // Mary is in the second generation, so her line shows that the descendants of Adam were followed
  // and not only his own entry printed.
  EXPECT_NE(out_.str().find("1--Mary BAKER (#4)"), std::string::npos) << out_.str();
  // The extended family report of the same couple.
  const std::string extended = FromTheScreens(code::kAltF4, "P7\rS0\r");
  EXPECT_EQ(Report({"family", "7", "--extended"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), extended);
  EXPECT_NE(extended.find('\f'), std::string::npos);
  Report({"ahnentafel", std::to_string(root)});
  EXPECT_NE(out_.str().find(" -p2-\r\n"), std::string::npos);  // the chart of two pages
}

// The printed names list of each scan from the screens (Shift-F2, a scan to its first pause,
// Esc there and at the menu) against kscrutil report names.
TEST_F(ReportTest, EachNamesListScanIsTheDocumentFileOfTheSameScanFromTheScreens) {
  // Three persons born in one state, for the place search.
  for (int n : {1, 3, 10}) {
    // Writing the birth state into the record does not enter the person in the location lists, so
    // the bit for MA is set by hand for each of the three.
    PersonRecord r;
    persons().Read(n, r);
    r.birthState = "MA";
    persons().Write(n, r);
    persons().SetLocationBit(LocationKey("MA", 0), n, location_bit::kBirth);
  }
  frame().storage().Commit();
  SearchLists& lists = frame().database().parts()->searchLists();
  // Both searches are started and then stepped to their end before the comparison, so the lists
  // the screens show are complete. A step returns true when nothing is left to scan.
  ASSERT_NE(lists.givenNames.StartSearch("AR", nullptr).person, 0);
  while (!lists.givenNames.GivenNameScanStep(nullptr)) {
  }
  ASSERT_NE(lists.locations.PlaceSearch("MA", ""), 0);
  while (!lists.locations.LocationSearchStep(nullptr)) {
  }
  // The scan's polls for a key between persons never see the script: only its pause does.
  hm().backend.pollsBeforeKey = 1 << 30;
  struct Case {
    std::vector<std::string> args;
    std::string script;
    std::string listed, notListed;
  };
  // The listed text must be in the output and the notListed text must not; an empty notListed is
  // not checked. The ending " born" narrows the match to a name followed by that word, so a
  // mention of the same person in another form does not fail the case.
  const Case cases[] = {
      {{"names"}, "SN1\r", "Lucy F\x9AX (#9)", ""},
      {{"names", "--order", "number"}, "SN1\r", "George BAKER (#11)", ""},
      {{"names", "--order", "surname", "BAKER"}, "SSBAKER\r\r", "Adam BAKER (#1)", "Eve CLARK (#2) born"},
      {{"names", "--order", "surname", "BAKER", "M"}, "SSBAKER\rM\r", "Mary BAKER (#4)", "Adam BAKER (#1) born"},
      {{"names", "--order", "surname"}, "SS\r\r", "Eve CLARK (#2)", ""},
      {{"--order", "given", "names", "ar"}, "SG1\r", "Sarah EVANS (#8)", "Adam BAKER (#1) born"},
      {{"names", "--order", "location", "MA"}, "SL1\r", "John BAKER (#3)", "Eve CLARK (#2) born"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(frame().output().channel.OpenFor(destination::kDocumentFile));
    hm().Type(c.script + "\x1b\x1b");
    uint8_t key = code::kShiftF2;
    // True here, where the charts give false: the two Esc characters leave the pause and the menu,
    // so the dispatch runs to its end instead of waiting for a key.
    EXPECT_TRUE(Piece([&] { frame().hotKeys().Dispatch(key); }));
    const std::string screens = TakeDocument();
    EXPECT_EQ(Report(c.args), 0) << err_.str();
    EXPECT_EQ(out_.str(), screens);
    EXPECT_EQ(err_.str(), "");
    EXPECT_NE(screens.find("NAMES LIST"), std::string::npos);
    EXPECT_NE(screens.find(c.listed), std::string::npos) << screens;
    if (!c.notListed.empty()) {
      EXPECT_EQ(screens.find(c.notListed), std::string::npos) << screens;
    }
  }
  // Every person by number and by name, the ancestors of ROOT too.
  for (const char* order : {"number", "surname"}) {
    // The earlier cases look only for members of the small family; ROOT has the last number, so
    // finding it shows that the list runs to the end.
    Report({"names", "--order", order});
    EXPECT_NE(out_.str().find("(#" + std::to_string(root) + ")"), std::string::npos) << order;
  }
}

TEST_F(ReportTest, NamesListSearchesThatFindNobodyAndWrongArguments) {
  // Exit status 1 is for a proper request that finds nobody; the wrong arguments further down give
  // 2. The message repeats the text searched for.
  EXPECT_EQ(Report({"names", "--order", "given", "QQ"}), 1);
  EXPECT_NE(err_.str().find("no person's given names hold QQ"), std::string::npos) << err_.str();
  EXPECT_EQ(Report({"names", "--order", "location", "NH", "Grafton"}), 1);
  EXPECT_NE(err_.str().find("no person has an event in NH, Grafton"), std::string::npos)
      << err_.str();
  EXPECT_EQ(Report({"names", "--order", "surname", "BAKERS"}), 1);
  EXPECT_NE(err_.str().find("no person's name begins with BAKERS"), std::string::npos)
      << err_.str();
  EXPECT_EQ(out_.str(), "");
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"names", "1"},
           {"names", "--order", "alphabet"},
           {"names", "--order", "given"},
           {"names", "--order", "number", "BAKER"},
           {"names", "--order", "surname", "BAKER", "Adam", "extra"},
           {"names", "--order"}}) {
    EXPECT_EQ(Report(args), 2) << args.back();
    EXPECT_NE(err_.str(), "");
    EXPECT_EQ(out_.str(), "");
  }
}

TEST_F(ReportTest, TheNarrativeParagraphIsTheOneTheChartsPrint) {
  Catalogue& c = catalogue();
  // Built on the files the frame already has open, because a narrative is printed here by calling
  // the paragraph directly and not through a key. The database and the parts must outlive the
  // Print call, which works through them.
  ChartDatabase database(ChartFiles{c.data(kMarry), c.data(kChristen), c.index(kParentIx),
                                    c.data(kPNotes), c.data(kCounty), c.index(kPNotesIxn),
                                    c.data(kMigrate), c.data(kDeaths), c.data(kWills),
                                    c.data(kLds), c.data(kSources), c.index(kDeathIx)},
                         persons());
  LineEditor editor(frame().keys(), frame().hotKeys(), frame().entry());
  Prompts prompts(frame().keys(), frame().hotKeys());
  ReportParts parts{frame().screen(), frame().keys(), editor, prompts, frame().output().channel,
                    frame().output().researcher, frame().settings(), frame().dateSettings(),
                    database.source()};
  ASSERT_TRUE(frame().output().channel.OpenFor(destination::kDocumentFile));
  NarrativeParagraph(parts).Print(7, 0, NarrativeMode::kPlain);
  const std::string screens = TakeDocument();
  EXPECT_EQ(Report({"narrative", "7"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), screens);
  // Peter has two marriages. The line breaks after the second "Married", so the expected text ends
  // in a line end and Lucy's part follows on the next line.
  EXPECT_NE(screens.find("Married (1870 Salem) Sarah EVANS (#8); Married\r\n"),
            std::string::npos)
      << screens;
}

TEST_F(ReportTest, TheRelationshipLinesAreTheRowsOfTheRelationshipScreen) {
  // One pair related in two ways, a pair of first cousins (John and Mary, the parents of 7 and 8,
  // are brother and sister), and a pair with no common ancestor.
  for (const auto& [first, second] : {std::pair{william, 3}, {7, 8}, {1, root}}) {
    SCOPED_TRACE(std::to_string(first) + " and " + std::to_string(second));
    hm().Type("P" + std::to_string(first) + "\r" + std::to_string(second) + "\rY");
    uint8_t code = code::kAltF7;
    EXPECT_FALSE(Piece([&] { frame().hotKeys().Dispatch(code); }));  // waits at the prompt
    ASSERT_EQ(Report({"relationship", std::to_string(first), std::to_string(second)}), 0)
        << err_.str();
    std::istringstream lines(out_.str());
    std::string line;
    // The printed lines are matched in order with the screen rows from 3 down. The message for no
    // blood relationship has a fixed place of its own, so it does not move the row on.
    int row = 3, shown = 0;
    while (std::getline(lines, line)) {
      // getline takes off the line feed only; the carriage return must still be there and is
      // removed before comparing.
      ASSERT_EQ(line.back(), '\r');
      line.pop_back();
      if (line == kNoBloodRelationship) {
        EXPECT_EQ(At(22, 5, line), line);
      } else {
        EXPECT_EQ(TrimRight(hm().Text(1, row++, 80)), line);
      }
      ++shown;
    }
    // An empty report would pass the loop without one comparison.
    EXPECT_GE(shown, 1);
  }
  // William is John's grandson and, through his mother, his great nephew.
  Report({"relationship", std::to_string(william), "3"});
  EXPECT_NE(out_.str().find("       1) GRANDSON\r\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find(kMultiplePathsMessage), std::string::npos);
}

TEST_F(ReportTest, PicturesAreSvgOfTheSameDatabaseTheSameBytes) {
  const std::string w = std::to_string(william);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"pedigree", w, "--generations", "8"},
                                             {"descendants", "1"},
                                             {"fan", w, "--generations", "7"},
                                             {"relationship", "7", "8"}}) {
    SCOPED_TRACE(args[0]);
    std::vector<std::string> svg = args;
    svg.insert(svg.end(), {"--format", "svg"});
    // Asked for without --cp437, since the picture declares itself as UTF-8.
    ASSERT_EQ(Report(svg, false), 0) << err_.str();
    const std::string first = out_.str();
    // rfind with position 0 can match only at the start, so this tests the opening bytes and
    // nothing further on.
    EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_NE(first.find("<title"), std::string::npos);
    EXPECT_NE(first.find("<desc>"), std::string::npos);
    EXPECT_EQ(first.substr(first.size() - 7), "</svg>\n");
    // A second run must give identical bytes, so nothing that varies from run to run may enter a
    // picture.
    ASSERT_EQ(Report(svg, false), 0);
    EXPECT_EQ(out_.str(), first);
  }
  ASSERT_EQ(Report({"relationship", "7", "8", "--format", "svg"}, false), 0);
  EXPECT_NE(out_.str().find("1ST COUSIN of"), std::string::npos) << out_.str();
  ASSERT_EQ(Report({"descendants", "1", "--format", "svg"}, false), 0);
  // C3 is the first UTF-8 byte of both the small and the capital letter, so the check holds
  // whichever case the picture uses.
  EXPECT_NE(out_.str().find("Lucy F\xC3"), std::string::npos);  // a letter of code page 437
  EXPECT_EQ(Report({"fan", w}), 2);  // a picture only
  EXPECT_NE(err_.str().find("--format svg"), std::string::npos);
}

TEST_F(ReportTest, Utf8ByDefaultAndTheProgramsOwnBytesWithCp437) {
  ASSERT_EQ(Report({"descendants", "1"}, true), 0);
  const std::string cp437 = out_.str();
  ASSERT_NE(cp437.find("Lucy F\x9AX (#9)"), std::string::npos) << cp437;
  ASSERT_EQ(Report({"descendants", "1"}, false), 0);
  const std::string utf8 = out_.str();
  EXPECT_NE(utf8.find("Lucy F\xC3\x9C" "X (#9)"), std::string::npos) << utf8;  // Ü
  EXPECT_NE(utf8.find("\r\n\f\r\n"), std::string::npos);  // line ends and form feed as they are
  // The one letter outside ASCII in this chart takes one byte in code page 437 and two in UTF-8;
  // everything else keeps its length.
  EXPECT_EQ(utf8.size(), cp437.size() + 1);
  ASSERT_EQ(Report({"relationship", "7", "8"}, false), 0);
  std::string rule;
  // The double rule is one character per column, 80 in all, and three bytes each in UTF-8, so the
  // line is 240 bytes long before its end.
  for (int i = 0; i < 80; ++i) rule += "\xE2\x95\x90";  // ═
  EXPECT_NE(out_.str().find(rule + "\r\n"), std::string::npos) << out_.str();
}

TEST_F(ReportTest, OutputFileInsteadOfStandardOutput) {
  const std::string file = root_ + "/chart.txt";
  ASSERT_EQ(Report({"ahnentafel", "10", "-o", file}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "");
  ASSERT_EQ(Report({"ahnentafel", "10"}), 0);
  EXPECT_EQ(ReadFile(file), out_.str());
  // A file already there holds the text alone afterwards, whether it was longer or shorter,
  // and stays the same file (its other links and its permissions kept).
  const std::string chart = out_.str();
  const std::string link = root_ + "/chart-link.txt";
  // The long text shows that the old end is cut off, the short one that the file grows.
  for (const std::string& before : {std::string(20000, 'x'), std::string("short")}) {
    SCOPED_TRACE(before.size());
    WriteFile(file, before);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // The link is made afresh for each pass, as a hard link cannot be created over an existing
    // name.
    fs::remove(link);
    fs::create_hard_link(file, link);
    ASSERT_EQ(Report({"ahnentafel", "10", "-o", file}), 0) << err_.str();
    EXPECT_EQ(ReadFile(file), chart);
    // The second name sees the new chart only if the bytes were written into the existing file.
    // Writing a new file and renaming it over the old one would leave the earlier text here.
    EXPECT_EQ(ReadFile(link), chart);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_EQ(Report({"ahnentafel", "10", "-o", root_ + "/no/such/dir/chart.txt"}), 1);
  EXPECT_NE(err_.str().find("cannot write"), std::string::npos);
  // Never over a file of the database or the configuration, in any spelling or through a link.
  fs::create_symlink(data_ + "MARRY.DAT", root_ + "/link.txt");
  fs::create_directories(data_ + "HISTORY");
  const auto before = DataFiles();
  // Two names differ from the real ones only in case, one is a symbolic link to MARRY.DAT, and
  // K7.KSN does not exist at all: it is refused for its name and place, not for its content.
  for (const std::string& f : {data_ + "persons.dat", data_ + "Person.IXN", start_ + "/KSCRIB.BIN",
                               root_ + "/link.txt", data_ + "HISTORY/K7.KSN"}) {
    EXPECT_EQ(Report({"ahnentafel", "10", "-o", f}), 1) << f;
    EXPECT_NE(err_.str().find("is a file of the database"), std::string::npos) << f;
  }
  EXPECT_EQ(DataFiles(), before);
}

TEST_F(ReportTest, NothingInTheDataDirectoryChangesWhileKscribHasItOpen) {
  // The comparison covers names as well as bytes, so a working file left behind by a report would
  // fail it too.
  const auto before = DataFiles();
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"ahnentafel", "10"}, {"tafel", "10"}, {"descendants", "1"}, {"narrative", "7"},
           {"relationship", "10", "3"}, {"names"}, {"names", "--order", "given", "A"}}) {
    ASSERT_EQ(Report(args), 0) << args[0] << ": " << err_.str();
  }
  EXPECT_EQ(DataFiles(), before);
}

TEST_F(ReportTest, UnknownAndDeletedPersonsAreRefused) {
  PersonRecord r;
  persons().Read(6, r);
  // A status other than 0 marks the person as deleted; the record and its number stay. That is why
  // the message differs from the one for a number never given out.
  r.status = 1;
  persons().Write(6, r);
  frame().storage().Commit();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The family has 11 persons and the pedigree 63, so 99 is past the last. The records hold person
  // numbers in 16 bits, which 123456789 exceeds; it has to be refused as typed, not cut down to
  // some smaller number.
  const Case cases[] = {
      {{"ahnentafel", "99"}, "there is no person #99 in "},
      {{"descendants", "0"}, "there is no person #0 in "},
      {{"narrative", "123456789"}, "there is no person #123456789 in "},
      {{"tafel", "6"}, "person #6 is deleted"},
      {{"relationship", "1", "6"}, "person #6 is deleted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    EXPECT_EQ(Report(c.args), 1);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }
}

TEST_F(ReportTest, UsageErrors) {
  // The limits show beside the pictures that succeed: 8 generations are accepted for a pedigree
  // and 9 are not. Generations are refused for text output and for a relationship picture.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"pedigrees", "1"},
      {"ahnentafel"},
      {"ahnentafel", "1", "2"},
      {"relationship", "1"},
      {"ahnentafel", "x1"},
      {"ahnentafel", "-3"},
      {"ahnentafel", "1", "--colour"},
      {"ahnentafel", "1", "-o"},
      {"ahnentafel", "1", "--data"},
      {"ahnentafel", "1", "--format", "svg"},
      {"pedigree", "1", "--format", "png"},
      {"pedigree", "1", "--format", "svg", "--generations", "9"},
      {"fan", "1", "--format", "svg", "--generations", "1"},
      {"pedigree", "1", "--generations", "4"},
      {"relationship", "1", "2", "--format", "svg", "--generations", "4"},
  };
  for (const auto& args : cases) {
    std::ostringstream out, err;
    // Called directly, because the fixture's Report appends options, and a closing -o or --data
    // would take the first of them as its value.
    EXPECT_EQ(kscrutil::ReportCommand(args, host_, hm().clock, out, err), 2)
        << (args.empty() ? "" : args[0]);
    EXPECT_NE(err.str(), "");
    EXPECT_EQ(out.str(), "");
  }
  std::ostringstream out, err;
  EXPECT_EQ(kscrutil::Run({"--help"}, host_, out, err), 0);
  EXPECT_NE(out.str().find("report KIND ARGS"), std::string::npos);
}

TEST_F(ReportTest, DamagedFilesGetTheVerifyReportAndStayAsTheyWere) {
  // The frame lets go of the files first, so that it neither holds nor writes them while their
  // bytes are changed underneath.
  frame().CloseEverything();
  struct Case {
    const char* file;
    std::function<void(std::string& bytes)> damage;  // nullptr: the file is removed
    const char* fault;
  };
  // Stores a 16-bit number, low byte first, with a high byte of 0, which is enough for the small
  // values used here.
  auto word = [](std::string& bytes, size_t at, char low) {
    bytes[at] = low;
    bytes[at + 1] = 0;
  };
  const Case cases[] = {
      // The free list's head past the end of the file.
      {"PERSONS.DAT", [](std::string& b) { b[0] = b[1] = '\x7f'; }, "PERSONS.DAT: damaged"},
      // A free list that loops: record 3 leads to itself.
      {"PERSONS.DAT",
       [&](std::string& b) {
         word(b, 0, 3);
         word(b, 2, 1);
         // Records are 112 bytes long, so record 3 starts at byte 336. Its first word is the link
         // to the next free record, and the 3 written there closes the loop on itself.
         word(b, 3 * 112, 3);
       },
       "PERSONS.DAT: damaged"},
      {"Person.IXC", [](std::string& b) { b.clear(); }, "Person.IXC: damaged"},
      {"MARRY.DAT", nullptr, "MARRY.DAT: missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const std::string path = data_ + c.file;
    const std::string good = ReadFile(path);
    // A nullptr in the table becomes an empty function, which tests false and selects the removal.
    if (c.damage) {
      std::string bytes = good;
      c.damage(bytes);
      WriteFile(path, bytes);
    } else {
      fs::remove(path);
    }
    // Taken after the damage: the report must leave the faulty files exactly as it found them and
    // not repair them.
    const auto damaged = DataFiles();
    EXPECT_EQ(Report({"descendants", "1"}), 1);
    EXPECT_NE(err_.str().find("cannot be read as it stands"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find(c.fault), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(DataFiles(), damaged);
    // Puts the good bytes back, or the removed file, so that each case has one fault only and the
    // report after the loop succeeds.
    WriteFile(path, good);
  }
  EXPECT_EQ(Report({"descendants", "1"}), 0) << err_.str();
  // A missing PERSONS.DAT means that there is no database at all, while a missing MARRY.DAT above
  // is a fault of an existing one.
  fs::remove(data_ + "PERSONS.DAT");
  EXPECT_EQ(Report({"descendants", "1"}), 1);
  EXPECT_NE(err_.str().find("there is no database in "), std::string::npos) << err_.str();
}

TEST_F(ReportTest, TheSettingsAreThoseOfTheStartDirectorysConfiguration) {
  // A second Settings object on the same file, so the changes reach the report only through the
  // disk and not through the frame's settings in memory.
  Settings stored(host_, start_ + "/KSCRIB.BIN");
  ASSERT_EQ(stored.Load().status, LoadOutcome::kOk);
  // A zero byte separates the name from the address, and the report prints a comma in its place.
  // It is added as a string of its own because a zero inside a plain literal would end the text
  // there.
  ASSERT_EQ(stored.SaveResearcher("Jane Roe" + std::string(1, '\0') + "1 Main St, Salem"), 0);
  stored.SetSurnamesFirst(true);
  stored.SetLinesPerPage6(20);
  // The setters change the object alone; without this save the report would still read the old
  // values.
  ASSERT_EQ(stored.SaveSettingsBlock(), 0);
  ASSERT_EQ(Report({"descendants", "1"}), 0) << err_.str();
  EXPECT_NE(out_.str().find("From: Jane Roe, 1 Main St, Salem\r\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("BAKER, Adam (#1)"), std::string::npos);
  ASSERT_EQ(Report({"ahnentafel", std::to_string(root)}), 0);
  EXPECT_NE(out_.str().find(" -p4-\r\n"), std::string::npos);  // 20 lines a page, not 60
}

TEST_F(ReportTest, WithoutAConfigurationTheDefaultsAndTheCurrentDirectory) {
  const std::string elsewhere = root_ + "/elsewhere";
  fs::create_directories(elsewhere);
  ASSERT_EQ(Report({"ahnentafel", "10"}), 0);
  const std::string withStart = out_.str();
  std::ostringstream out, err;
  // Neither --data nor a configuration names a data directory in the next call, so the current
  // directory has to be the database.
  ASSERT_EQ(chdir(data_.c_str()), 0);
  EXPECT_EQ(kscrutil::ReportCommand({"ahnentafel", "10", "--cp437", "--start", elsewhere}, host_,
                                    hm().clock, out, err),
            0)
      << err.str();
  EXPECT_EQ(out.str(), withStart);  // the installation's settings are the defaults
  EXPECT_EQ(kscrutil::ReportCommand({"ahnentafel", "10", "--start", root_ + "/none"}, host_,
                                    hm().clock, out, err),
            1);
  EXPECT_NE(err.str().find("/none is not a directory"), std::string::npos);

  // A data directory saved relative to the start directory, with the command run elsewhere.
  fs::copy_file(start_ + "/KSCRIB.BIN", root_ + "/KSCRIB.BIN");
  Settings saved(host_, root_ + "/KSCRIB.BIN");
  // The callback receives the data directory by reference and replaces it with a relative one.
  ASSERT_EQ(saved.Load([](std::string& d) {
                   d = "data/";
                   return false;
                 }).status,
            LoadOutcome::kOk);
  std::ostringstream relative;
  // From here "data/" would lead to a directory that does not exist. The chart can match only if
  // the name is taken from the start directory, root_.
  ASSERT_EQ(chdir(elsewhere.c_str()), 0);
  EXPECT_EQ(kscrutil::ReportCommand({"ahnentafel", "10", "--cp437", "--start", root_}, host_,
                                    hm().clock, relative, err),
            0)
      << err.str();
  EXPECT_EQ(relative.str(), withStart);
}

}  // namespace
}  // namespace kscrib::frame_testing
