// The check over published family trees, imported as a user imports them: the findings that
// were read over by hand stay, and no tree gains an error a reader would call false.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "kscrib/storage/test_dir.h"
#include "kscrutil/check.h"
#include "kscrutil/gedcom/gedcom_import.h"
#include "platform/headless/headless.h"
#include "platform/posix_files.h"

namespace kscrutil {
namespace {

struct Checked {
  int status = 0;
  std::string findings;
};

Checked ImportAndCheck(const std::string& tree) {
  kscrib::testing::TempDir tmp;
  platform::PosixFileSystem fs;
  platform::headless::VirtualClock clock;
  std::ostringstream out, err;
  ImportOptions o;
  o.gedcomFile = std::string(KS_GEDCOM_TESTDATA) + "/" + tree;
  o.dataDirectory = tmp / "data";
  EXPECT_EQ(ImportGedcomFile(o, fs, clock, out, err), 0) << err.str();
  Checked c;
  out.str("");
  c.status = CheckCommand({o.dataDirectory}, fs, out, err);
  c.findings = out.str();
  return c;
}

TEST(CheckTreesTest, TheFindingsReadOverByHand) {
  const struct {
    const char* tree;
    const char* line;  // a finding that stays
  } kTrees[] = {
      // Maria is listed before her elder sister Elizabeth.
      {"bronte.ged", "#13 Thomas Branwell, #2 Maria Branwell, #14 Elizabeth Branwell: warning "
                     "child-order: birth (#2) 15 Apr 1783, birth (#14) 1776"},
      // The twins Joseph III and Matthew, one of them given another birthday.
      {"kennedy.ged", "warning close-births: birth (#87) 4 Feb 1980, birth (#117) 4 Oct 1980"},
      // Married at twelve, and at six: both as history has it.
      {"EnglishTudorRoyalFamily.ged", "#4 Margaret Beaufort, #5 John de la 2nd Duke of Suffolk "
                                      "Pole: warning young-marriage: marriage (#4) Feb 1449/0"},
  };
  for (const auto& t : kTrees) {
    const Checked c = ImportAndCheck(t.tree);
    EXPECT_EQ(c.status, 0) << t.tree << ": an error in a tree without one\n" << c.findings;
    EXPECT_NE(c.findings.find(t.line), std::string::npos) << t.tree << "\n" << c.findings;
    EXPECT_EQ(c.findings.find(" error "), std::string::npos) << t.tree << "\n" << c.findings;
  }
}

}  // namespace
}  // namespace kscrutil
