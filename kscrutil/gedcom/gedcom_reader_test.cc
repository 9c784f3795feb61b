/*
 * Runs ReadGedcom on texts held in memory and on sample files, checking the trees, line numbers,
 * errors and warnings that come out. Small handwritten inputs cover the line rules and refusals
 * one at a time. A generated file of several megabytes then makes the reader cross block borders,
 * where a mistake would show as shifted line numbers or damaged text.
 */
#include "kscrutil/gedcom/gedcom_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kscrutil {
namespace {

// Binary mode keeps the line ends as they are in the file. A file that can't be opened gives an
// empty string, which the caller has to check for.
std::string ReadTestFile(const std::string& name) {
  std::ifstream in(std::string(KS_GEDCOM_TESTDATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string WithLineEnds(std::string_view lf, std::string_view end) {
  std::string out;
  for (char c : lf) {
    if (c == '\n') out += end;
    else out.push_back(c);
  }
  return out;
}

// The spaces matter: the NOTE line ends in one that CONC must keep, and "CONC   spaced" has three,
// of which the first is the delimiter and two belong to the value.
constexpr std::string_view kSmall =
    "0 HEAD\n"
    "1 CHAR UTF-8\n"
    "0 @I1@ INDI\n"
    "1 NAME Anne /Smith/\n"
    "1 NOTE First line, \n"
    "2 CONC joined\n"
    "2 CONT second line\n"
    "2 CONT\n"
    "2 CONC   spaced\n"
    "1 EMAIL anne@@example.org\n"
    "1 FAMS @F1@\n"
    "1 BIRT\n"
    "2 DATE 8 JUL 1946\n"
    "2 DATE @#DJULIAN@ 1700\n"
    "0 @F1@ FAM\n"
    "1 WIFE @I1@\n"
    "0 TRLR\n";

TEST(GedcomReader, LinesBecomeRecordsWithTheirLineNumbersWhateverTheLineEnds) {
  for (std::string_view end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(end == "\r" ? "CR" : end == "\n" ? "LF" : "CR LF");
    GedcomReadResult r = ReadGedcom(WithLineEnds(kSmall, end));
    ASSERT_TRUE(r.ok) << DescribeProblem(r.error);
    const GedcomFile& f = r.file;
    ASSERT_EQ(f.records.size(), 3u);  // HEAD, INDI, FAM; TRLR is not kept
    EXPECT_TRUE(f.warnings.empty());
    const GedcomNode* anne = f.Record("@I1@");
    ASSERT_NE(anne, nullptr);
    EXPECT_EQ(anne->line, 3);
    EXPECT_EQ(anne->tag, "INDI");
    EXPECT_EQ(anne->ChildValue("NAME"), "Anne /Smith/");
    // Built from five lines: "First line, " takes "joined" directly, CONT adds a break and "second
    // line", the empty CONT adds only a break, and the last CONC adds "  spaced".
    EXPECT_EQ(anne->ChildValue("NOTE"), "First line, joined\nsecond line\n  spaced");
    EXPECT_EQ(anne->ChildValue("EMAIL"), "anne@example.org");
    ASSERT_NE(anne->Child("FAMS"), nullptr);
    EXPECT_TRUE(anne->Child("FAMS")->IsPointer());
    const GedcomNode* birth = anne->Child("BIRT");
    ASSERT_NE(birth, nullptr);
    ASSERT_EQ(birth->children.size(), 2u);
    EXPECT_EQ(birth->children[0].line, 13);
    EXPECT_EQ(birth->children[1].value, "@#DJULIAN@ 1700");
    EXPECT_FALSE(birth->children[1].IsPointer());
    EXPECT_EQ(f.Record("@F1@")->ChildValue("WIFE"), "@I1@");
  }
}

TEST(GedcomReader, BadInputIsRefusedWithTheLineNumber) {
  struct Case {
    std::string bytes;
    int line;
    const char* message;  // a part of it
  };
  const Case cases[] = {
      {"", 0, "empty"},
      {" \r\n\r\n", 0, "empty"},
      {std::string("0 HEAD\n1 NAME a\0b\n", 17), 2, "binary"},
      {"\x7F" "ELF\x02\x01\x01", 1, "binary"},
      {"Hello world\n", 1, "does not begin with 0 HEAD"},
      {"0 @I1@ INDI\n0 TRLR\n", 1, "does not begin with 0 HEAD"},
      {"0 HEAD\n1 CHAR UTF-8\n3 DATE 1850\n", 3, "level 3 follows level 1"},
      {"0 HEAD\n0 @I1@ INDI\n1 NOTE x\n2 CONT y\n3 CONC z\n", 5, "has no lines under it"},
      {"0 HEAD\n0 @I1@ INDI\n0 @I1@ INDI\n0 TRLR\n", 3, "@I1@ is the xref of the record at line 2"},
      {"0 HEAD\n0 @I1@ INDI\n1 FAMC @F9@\n0 TRLR\n", 3, "@F9@ names no record"},
      {"0 HEAD\n1 CHAR MACINTOSH\n0 TRLR\n", 2, "MACINTOSH"},
      {"0 HEAD\nNAME x\n", 2, "level"},
      {"0 HEAD\n1 DA*TE x\n", 2, "tag"},
      {"0 HEAD\n100 DATE x\n", 2, "0 to 99"},
      {"0 HEAD\n0 CONC x\n", 2, "continues nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    GedcomReadResult r = ReadGedcom(c.bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.line, c.line);
    EXPECT_NE(r.error.message.find(c.message), std::string::npos) << r.error.message;
    // A refusal must not hand over the records read before the bad line.
    EXPECT_TRUE(r.file.records.empty());
  }
}

TEST(GedcomReader, SmallFaultsAreWarnings) {
  GedcomReadResult r = ReadGedcom("0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 @X@ NAME a\n");
  ASSERT_TRUE(r.ok);
  // The order is fixed: the xref warning is added while lines are read, the missing TRLR only
  // after the last one.
  ASSERT_EQ(r.file.warnings.size(), 2u);
  EXPECT_EQ(r.file.warnings[0].line, 4);  // the xref on level 1
  EXPECT_NE(r.file.warnings[1].message.find("TRLR"), std::string::npos);
  // A DOS end-of-file mark and blank lines are not faults.
  r = ReadGedcom("0 HEAD\n1 CHAR ASCII\n\n0 TRLR\n\x1A");
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.file.warnings.empty());
}

TEST(GedcomReader, SampleTreesRead) {
  struct Case {
    const char* file;
    size_t persons, families;
  };
  for (const Case& c : {Case{"bronte.ged", 14, 4}, Case{"kennedy.ged", 208, 75}}) {
    SCOPED_TRACE(c.file);
    std::string bytes = ReadTestFile(c.file);
    ASSERT_FALSE(bytes.empty());
    GedcomReadResult r = ReadGedcom(bytes);
    ASSERT_TRUE(r.ok) << DescribeProblem(r.error);
    size_t persons = 0, families = 0;
    // The comparisons add 1 or 0, so one walk over the level-0 records counts both kinds.
    for (const GedcomNode& n : r.file.records) {
      persons += n.tag == "INDI";
      families += n.tag == "FAM";
    }
    EXPECT_EQ(persons, c.persons);
    EXPECT_EQ(families, c.families);
  }
}

// A file of several megabytes is decoded a block of lines at a time: every line end (CR LF
// split or not, CR alone, UTF-16) gives the same records and line numbers.
TEST(GedcomReader, BigFilesReadTheSameInEveryLineEnd) {
  // Each person takes four lines after the two header lines, and the accented letters put
  // multi-byte characters throughout the text.
  auto file = [](const std::string& end) {
    std::string f = "0 HEAD" + end + "1 CHAR UTF-8" + end;
    for (int i = 1; i <= 40000; ++i) {
      const std::string n = std::to_string(i);
      f += "0 @I" + n + "@ INDI" + end + "1 NAME J\xC3\xA9r\xC3\xB4me " + n + " /Smith/" + end +
           "1 NOTE a line" + end + "2 CONT " + std::string(20, 'x') + end;
    }
    return f + "0 TRLR" + end;
  };
  // Writes little-endian UTF-16 behind its byte order mark. It handles only ASCII and two-byte
  // UTF-8 sequences, so names with other characters would need more code here.
  auto utf16 = [](const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (size_t i = 0; i < utf8.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(utf8[i]);
      if (c < 0x80) {
        out += static_cast<char>(c);
        out += '\0';
      } else {  // the two-byte letters of the names
        // For the bytes C3 A9 this gives (0x03 << 6) | 0x29 = 0xE9, written as E9 00. The ++i
        // consumes the second byte.
        const char16_t u = static_cast<char16_t>(((c & 0x1F) << 6) | (utf8[++i] & 0x3F));
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
      }
    }
    return out;
  };
  for (const std::string& bytes : {file("\r\n"), file("\r"), file("\n"), utf16(file("\r\n"))}) {
    // The reader decodes about 1 MiB at a time, so a size above 3 MiB guarantees several block
    // borders.
    ASSERT_GT(bytes.size(), 3u << 20);
    GedcomReadResult r = ReadGedcom(bytes);
    ASSERT_TRUE(r.ok) << DescribeProblem(r.error);
    ASSERT_EQ(r.file.records.size(), 40001u);
    const GedcomNode& last = r.file.records.back();
    EXPECT_EQ(last.line, 2 + 4 * 39999 + 1);
    EXPECT_EQ(last.ChildValue("NAME"), "J\xC3\xA9r\xC3\xB4me 40000 /Smith/");
    EXPECT_EQ(last.ChildValue("NOTE"), "a line\n" + std::string(20, 'x'));
    // This includes the UTF-16 text, whose header still says UTF-8.
    EXPECT_TRUE(r.file.warnings.empty());
  }
}

}  // namespace
}  // namespace kscrutil
