/*
 * Runs the publish command on a small family tree in a temporary folder and checks the files it
 * writes, its exit status and its error text. The fixture imports the tree into a new data folder
 * for each test, so the tests share no state on disk. One test looks into the pages and the export
 * for escaping and for hidden data, another checks how an old site is replaced and which targets
 * are refused. The last one calls the GEDCOM filter directly on strings and needs no folder.
 */
#include "kscrutil/publish/site.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kscrutil/gedcom/gedcom_import.h"
#include "platform/posix_files.h"

namespace kscrutil {
namespace {

namespace fs = std::filesystem;

// Three generations: a name with < & " (born 1850), a person born in 1990 (living), the
// parents of the first; the father of the living one has no dates (living by his child).
constexpr char kTree[] =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Mary <Rose> & \"Polly\" /Smith/\n1 SEX F\n1 BIRT\n2 DATE 3 MAR 1850\n"
    "2 PLAC Boston\n1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I2@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1820\n1 DEAT\n2 DATE 1890\n"
    "1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I4@ INDI\n1 NAME Living /Smith/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1990\n"
    "2 PLAC Testville\n1 FAMC @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 MARR\n2 DATE 1845\n1 CHIL @I1@\n"
    "0 @I5@ INDI\n1 NAME Undated /Parent/\n1 SEX M\n1 OCCU Miller in Undertown\n1 FAMS @F2@\n"
    "0 @F2@ FAM\n1 HUSB @I5@\n1 WIFE @I1@\n1 CHIL @I4@\n"
    "0 TRLR\n";

// Fixes the year, which decides who counts as living, so that the results don't change as real
// time passes.
class FixedClock : public platform::SystemClock {
 public:
  // Sets the year alone; the other fields keep the values a new DateTime has.
  platform::DateTime Now() override { platform::DateTime t;
    t.year = 2030;
    return t; }
};

// Owns the temporary folder with the GEDCOM file, the data folder and the site. The site folder
// isn't created here, so the first Publish of a test starts without an old site.
struct SiteTest : ::testing::Test {
  SiteTest() {
    // mkdtemp overwrites the X characters with the name it chose, so this must be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/ks_site_test_XXXXXX";
    root = mkdtemp(tmpl);
    data = root + "/data";
    site = root + "/site";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the import reads it.
    std::ofstream(root + "/tree.ged") << kTree;
    ImportOptions o;
    o.gedcomFile = root + "/tree.ged";
    o.dataDirectory = data;
    std::ostringstream out, err;
    // A constructor can't use the ASSERT macros, which return from the function, so a failed
    // import is recorded and the test body still runs.
    EXPECT_EQ(ImportGedcomFile(o, host, clock, out, err), 0) << err.str();
  }
  ~SiteTest() override { fs::remove_all(root); }

  // Empties both streams first, so that err holds the messages of the latest run alone.
  int Publish(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return PublishCommand(args, host, clock, out, err);
  }
  // A file that can't be opened gives an empty string. A check that some text is absent would then
  // pass, so the tests also check that the file exists or that other text is in it.
  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  platform::PosixFileSystem host;
  FixedClock clock;
  std::string root, data, site;
  std::ostringstream out, err;
};

// Relies on persons being numbered in the order of the INDI records: @I4@ is persons/4.html and
// @I5@ is persons/5.html, although a FAM record stands between them.
TEST_F(SiteTest, PagesEscapeEveryTextAndHideTheLiving) {
  ASSERT_EQ(Publish({data, site, "--title", "The <b> family", "--home", "2"}), 0) << err.str();
  for (const char* file : {"index.html", "places.html", "style.css", "search.js", "tree.ged",
                           "persons/1.html", "persons/4.html", "surnames/1.html"}) {
    EXPECT_TRUE(fs::is_regular_file(site + "/" + file)) << file;
  }
  const std::string page = Read(site + "/persons/1.html");
  EXPECT_NE(page.find("<h1>Mary &lt;Rose&gt; &amp; &quot;Polly&quot; Smith</h1>"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("<Rose>"), std::string::npos);
  EXPECT_NE(page.find("<svg "), std::string::npos);
  EXPECT_NE(page.find("href=\"2.html\""), std::string::npos);  // a pedigree box links
  EXPECT_NE(page.find(" is the DAUGHTER of John Smith."), std::string::npos);
  EXPECT_NE(page.find("Boston"), std::string::npos);
  const std::string index = Read(site + "/index.html");
  EXPECT_NE(index.find("<h1>The &lt;b&gt; family</h1>"), std::string::npos);
  EXPECT_NE(index.find("\"name\":\"Mary \\u003cRose\\u003e \\u0026 \\\"Polly\\\" Smith\""),
            std::string::npos)
      << index;
  // Born 40 years before the clock's year with no death date: by name only, everywhere.
  for (const auto& e : fs::recursive_directory_iterator(site)) {
    // The walk takes in tree.ged as well as the pages. It also means that no style or script text
    // may contain these strings.
    if (!e.is_regular_file()) continue;
    const std::string text = Read(e.path().string());
    EXPECT_EQ(text.find("1990"), std::string::npos) << e.path();
    EXPECT_EQ(text.find("Testville"), std::string::npos) << e.path();
  }
  EXPECT_NE(Read(site + "/persons/4.html").find("<p class=\"living\">Living</p>"),
            std::string::npos);
  const std::string father = Read(site + "/persons/5.html");
  EXPECT_NE(father.find("<p class=\"living\">Living</p>"), std::string::npos);
  EXPECT_EQ(father.find("Undertown"), std::string::npos);
  // Mary has no death date either, but in 2030 her birth lies 180 years back, so she isn't taken
  // as living.
  EXPECT_EQ(Read(site + "/persons/1.html").find("<p class=\"living\">"), std::string::npos);
  EXPECT_NE(Read(site + "/tree.ged").find("1 NAME Living /Smith/"), std::string::npos);
  // Shown with --living show.
  ASSERT_EQ(Publish({data, site, "--living", "show"}), 0) << err.str();
  EXPECT_NE(Read(site + "/persons/4.html").find("Testville"), std::string::npos);
  EXPECT_NE(Read(site + "/persons/5.html").find("Miller in Undertown"), std::string::npos);
  EXPECT_NE(Read(site + "/tree.ged").find("Testville"), std::string::npos);
}

TEST_F(SiteTest, TheNewSiteReplacesTheOldWholeAndRefusesOtherFolders) {
  ASSERT_EQ(Publish({data, site}), 0) << err.str();
  // No run writes this file, so it disappears only if the folder is replaced and not merely
  // written over.
  std::ofstream(site + "/persons/99.html") << "a person deleted since";
  ASSERT_EQ(Publish({data, site + "/"}), 0) << err.str();
  EXPECT_FALSE(fs::exists(site + "/persons/99.html"));
  EXPECT_TRUE(fs::exists(site + "/persons/1.html"));
  for (const auto& e : fs::directory_iterator(root)) {
    // rfind with position 0 matches at the start of the name only, so "site" itself passes and a
    // leftover working folder such as ".site-x" would not.
    EXPECT_EQ(e.path().filename().string().rfind(".site", 0), std::string::npos) << e.path();
  }
  // A failed run leaves the site as it was.
  const std::string before = Read(site + "/index.html");
  EXPECT_EQ(Publish({root + "/none", site}), 1);
  EXPECT_EQ(Read(site + "/index.html"), before);

  fs::create_directory(root + "/mine");
  std::ofstream(root + "/mine/letter.txt") << "keep";
  // The refused targets in order: the data folder, a folder inside it, the folder that holds it, a
  // folder with a foreign file, a plain file, and a folder that would contain the start folder.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{data, data},
                                             {data, data + "/web"},
                                             {data, root},
                                             {data, root + "/mine"},
                                             {data, root + "/tree.ged"},
                                             {data, root + "/other", "--start", root + "/other/x"}}) {
    SCOPED_TRACE(args[1]);
    EXPECT_EQ(Publish(args), 1);
    EXPECT_NE(err.str(), "");
  }
  EXPECT_EQ(Read(root + "/mine/letter.txt"), "keep");
  EXPECT_TRUE(fs::exists(data + "/PERSONS.DAT"));
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {data}, {data, site, "--living", "maybe"}, {data, site, "--home", "x"},
           {data, site, "--colour"}}) {
    EXPECT_EQ(Publish(args), 2);
  }
  // The arguments are well formed here and only the lookup fails, hence 1 and not the 2 of a usage
  // error.
  EXPECT_EQ(Publish({data, site, "--home", "77"}), 1);  // no such person
}

TEST(WithoutHidden, KeepsNameSexAndFamilyLinksOnly) {
  const std::string gedcom =
      "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n2 GIVN A\n1 SEX M\n1 BIRT\n2 DATE 1990\n2 PLAC X\n"
      "1 FAMS @F1@\n1 NOTE n\n0 @I2@ INDI\n1 NAME C /D/\n1 BIRT\n2 DATE 1900\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 2010\n1 CHIL @I2@\n0 TRLR\n";
  // Person 1 loses BIRT together with its level 2 lines, and NOTE, but GIVN stays because it
  // belongs to NAME. The family loses MARR because its husband is hidden, while person 2 keeps the
  // birth.
  EXPECT_EQ(WithoutHidden(gedcom, {1}),
            "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n2 GIVN A\n1 SEX M\n1 FAMS @F1@\n"
            "0 @I2@ INDI\n1 NAME C /D/\n1 BIRT\n2 DATE 1900\n"
            "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 TRLR\n");
  EXPECT_EQ(WithoutHidden(gedcom, {}), gedcom);
}

}  // namespace
}  // namespace kscrutil
