#include "kscrutil/gedcom/gedcom_charset.h"

#include <gtest/gtest.h>

#include "kscrutil/gedcom/cp437_text.h"
#include "kscrutil/gedcom/gedcom_reader.h"

namespace kscrutil {
namespace {

// A file in the given bytes whose one person's NAME value is name (already encoded).
std::string FileWithName(std::string_view charName, std::string_view name) {
  std::string f = "0 HEAD\n1 CHAR ";
  f += charName;
  f += "\n0 @I1@ INDI\n1 NAME ";
  f += name;
  f += "\n0 TRLR\n";
  return f;
}

std::string Utf16(std::u16string_view text, bool littleEndian) {
  std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t u : text) {
    char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    out += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
  }
  return out;
}

TEST(GedcomCharset, EachSetDecodesToTheSameName) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* name;  // UTF-8
  };
  const Case cases[] = {
      {"UTF-8", FileWithName("UTF-8", "J\xC3\xA9r\xC3\xB4me /\xC5\x81\x61ski/"),
       "J\xC3\xA9r\xC3\xB4me /\xC5\x81\x61ski/"},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + FileWithName("UTF-8", "Zo\xC3\xAB"), "Zo\xC3\xAB"},
      // ANSEL: the acute (E2) and circumflex (E3) stand before their letters; A1 is Ł.
      {"ANSEL", FileWithName("ANSEL", "J\xE2" "er\xE3" "ome /\xA1" "aski/"),
       "J\xC3\xA9r\xC3\xB4me /\xC5\x81\x61ski/"},
      // Two marks on one letter: dot below and circumflex give ệ (U+1EC7).
      {"ANSEL two marks", FileWithName("ANSEL", "Vi\xF2\xE3" "et"), "Vi\xE1\xBB\x87t"},
      // A mark with no precomposed letter stays a combining mark after its letter.
      {"ANSEL no precomposed", FileWithName("ANSEL", "\xE8q"), "q\xCC\x88"},
      {"ANSI", FileWithName("ANSI", "Zo\xEB \x80 \x93x\x94"),
       "Zo\xC3\xAB \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
      {"IBMPC", FileWithName("IBMPC", "Zo\x89 \x82"), "Zo\xC3\xAB \xC3\xA9"},
      {"IBM WINDOWS", FileWithName("IBM WINDOWS", "Zo\x89"), "Zo\xC3\xAB"},
      {"ASCII", FileWithName("ASCII", "Zoe"), "Zoe"},
      {"no CHAR is ANSEL", "0 HEAD\n0 @I1@ INDI\n1 NAME Zo\xE8" "e\n0 TRLR\n", "Zo\xC3\xAB"},
      {"UNICODE LE", Utf16(u"0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Zo\u00EB \U0001F600\r\n0 TRLR\r\n", true),
       "Zo\xC3\xAB \xF0\x9F\x98\x80"},
      {"UNICODE BE", Utf16(u"0 HEAD\n1 CHAR UNICODE\n0 @I1@ INDI\n1 NAME \u0141\n0 TRLR\n", false),
       "\xC5\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GedcomReadResult r = ReadGedcom(c.bytes);
    ASSERT_TRUE(r.ok) << DescribeProblem(r.error);
    const GedcomNode* person = r.file.Record("@I1@");
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->ChildValue("NAME"), c.name);
  }
}

TEST(GedcomCharset, UndefinedBytesBecomeReplacementsAndAWarning) {
  // E9 is no ASCII character; 81 is none in Windows-1252; C0 80 is malformed UTF-8.
  for (auto [set, name] : {std::pair{"ASCII", "Zo\xE9"}, std::pair{"ANSI", "Zo\x81"},
                           std::pair{"UTF-8", "Zo\xC0\x80"}}) {
    SCOPED_TRACE(set);
    GedcomReadResult r = ReadGedcom(FileWithName(set, name));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.file.Record("@I1@")->ChildValue("NAME").substr(0, 5), "Zo\xEF\xBF\xBD");
    bool warned = false;
    for (const GedcomProblem& w : r.file.warnings)
      warned |= w.line == 4 && w.message.find("read as ?") != std::string::npos;
    EXPECT_TRUE(warned);
  }
}

TEST(Cp437Text, TransliteratesWhatTheCodePageLacksAndReportsEachChange) {
  struct Case {
    const char* utf8;
    const char* cp437;
    std::vector<char32_t> changed;
  };
  const Case cases[] = {
      {"Bront\xC3\xAB", "Bront\x89", {}},                         // ë is in the code page
      {"e\xCC\x81t\xC3\xA9", "\x82t\x82", {}},                    // decomposed é composes
      {"\xC5\x81\x61ski", "Laski", {0x0141}},                     // Ł
      {"Erd\xC5\x91s", "Erdos", {0x0151}},                        // ő: no double acute
      {"\xC3\x85ngstr\xC3\xB6m", "\x8Fngstr\x94m", {}},           // Å ö
      {"\xC5\x92uvre \xC3\xB8", "OEuvre o", {0x0152, 0x00F8}},    // Œ ø
      {"\xE1\xBA\xBF", "\x88", {0x1EBF}},                         // ế → ê
      {"\xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\x93", "\"x\" -", {0x201C, 0x201D, 0x2013}},
      {"q\xCC\x88", "q", {0x0308}},                               // a mark with no letter
      // Words of other scripts are spelled in Latin letters as a whole; Greek too, though
      // the code page has its omega and mu.
      {"\xE4\xB8\xAD", "zhong", {0x4E2D}},
      {"\xD0\x97\xD1\x8B\xD0\xBA\xD0\xBE\xD0\xB2", "Zykov", {0x0417}},  // Зыков
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xC3\xA9", "Ivan \x82", {0x0418}},  // Иван é
      {"\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", "Omega", {0x03A9}},  // Ωμέγα
      {"Pe\xC3\xB1" "a \xC3\x85s", "Pe\xA4" "a \x8Fs", {}},                  // ñ Å kept
      {"\xEF\xBF\xBD", "?", {0xFFFD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::vector<TextChange> changes;
    EXPECT_EQ(Utf8ToCp437(c.utf8, &changes), c.cp437);
    std::vector<char32_t> from;
    for (const TextChange& t : changes) from.push_back(t.from);
    EXPECT_EQ(from, c.changed);
  }
  std::vector<TextChange> one;
  Utf8ToCp437("\xC5\x82", &one);
  EXPECT_EQ(DescribeChange(one.at(0)), "U+0142 \xC5\x82 -> l");
  one.clear();
  Utf8ToCp437("\xD0\x97\xD1\x8B\xD0\xBA\xD0\xBE\xD0\xB2", &one);
  EXPECT_EQ(DescribeChange(one.at(0)),
            "U+0417 \xD0\x97\xD1\x8B\xD0\xBA\xD0\xBE\xD0\xB2 -> Zykov");
}

TEST(Cp437Text, EveryTextByteGoesToUtf8AndBackUnchanged) {
  std::string all;
  for (int b = 0x20; b <= 0xFF; ++b)
    if (b != 0x7F) all.push_back(static_cast<char>(b));
  std::vector<TextChange> changes;
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all), &changes), all);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace kscrutil
