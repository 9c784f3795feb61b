#include "kscrib/frame/frame.h"

#include <sys/resource.h>

#include "kscrib/frame/day_files.h"
#include "kscrib/frame/frame_test_support.h"
#include "kscrib/screen/text.h"

namespace kscrib::frame_testing {
namespace {

const std::string kPanelBar = std::string(1, static_cast<char>(186));  // ║

// ---------------------------------------------------------------- status screen

TEST_F(FrameTest, StatusScreenRows) {
  ReadyDatabase();
  TitleKeys();
  ASSERT_FALSE(RunToEnd());  // waits at the menu prompt
  Screen& s = frame().screen;

  EXPECT_EQ(hm().Text(1, 1, 16), DoubleRules(16));
  platform::DateTime now = hm().clock.Now();
  EXPECT_EQ(hm().Text(17, 1, 10), Screen::ClockText(now.hour, now.minute));
  EXPECT_EQ(hm().Text(29, 1, 23), " CURRENT STATUS REPORT ");
  EXPECT_EQ(hm().Text(52, 1, 29), DoubleRules(14) + " Version B.03 " + DoubleRules(1));
  EXPECT_EQ(hm().Attr(1, 1), s.Colour(colour::kNormal));

  EXPECT_EQ(hm().Row(3), DoubleRules(3) + static_cast<char>(203) + DoubleRules(24) +
                             " CURRENT TOGGLE STATUS " + DoubleRules(29));
  EXPECT_EQ(hm().Row(18), DoubleRules(3) + static_cast<char>(202) + DoubleRules(76));
  struct Line {
    int row;
    std::string text;
  };
  const Line lines[] = {
      {4, " B " + kPanelBar + " Currently BROWSING : Inactive."},
      {5, " C " + kPanelBar + " COMPUTER ID numbers will be carried to the printed forms.   "},
      {6, " D " + kPanelBar + " DATES : July 8, 1946 will be displayed as 8 Jul 1946 [Alert at 1500]"},
      {7, " F " + kPanelBar + " FAMILY FORMS will print History Notes and Sources for the parents only."},
      {8, " G " + kPanelBar + " Ahnentafel and Descendant charts will print up to 23 GENERATIONS (Max = 23)"},
      {9, " I " + kPanelBar + " The INDEX feature is currently toggled OFF."},
      {10, " L " + kPanelBar + " All forms will have the LINES printed normally [60/80]."},
      {11, " N " + kPanelBar + " Screen last NAMES are UPPER CASE.  Printer last NAMES are UPPER CASE. "},
      {12, " O " + kPanelBar + " The ORDER of names is last names LAST. "},
      {13, " P " + kPanelBar + " PRINTER output is going to the PRINTER."},
      {14, " S " + kPanelBar + " The SCREEN Toggle is unavailable."},
      {15, " T " + kPanelBar + " The Control TEMPER Toggle is now ready."},
      {16, " V " + kPanelBar + " Immediate data write/VERIFICATION is now turned OFF."},
      {17, " X " + kPanelBar + " The DOS Shell eXit and eXecute feature is available (640K)."},
  };
  for (const Line& l : lines) {
    EXPECT_EQ(hm().Text(1, l.row, static_cast<int>(l.text.size())), l.text) << "row " << l.row;
    EXPECT_EQ(hm().Attr(2, l.row), s.Colour(colour::kPanel)) << "row " << l.row;
  }

  const char tl = static_cast<char>(218), tr = static_cast<char>(191), v = static_cast<char>(179);
  EXPECT_EQ(hm().Row(20), tl + SingleRules(78) + tr);
  EXPECT_EQ(hm().Text(1, 21, 1), std::string(1, v));
  EXPECT_EQ(hm().Text(80, 21, 1), std::string(1, v));
  EXPECT_EQ(hm().Attr(1, 20), s.Colour(colour::kFrame));
  std::string path = ShortenedPath(data_);
  std::string sentence = "The path to the active database is " + path + ".";
  int col = 23 - static_cast<int>(path.size()) / 2;
  EXPECT_EQ(hm().Text(col, 21, static_cast<int>(sentence.size())), sentence);
  EXPECT_EQ(hm().Attr(col, 21), s.Colour(colour::kNormal));
  EXPECT_EQ(hm().Row(24), DoubleRules(80));
  const std::string menu =
      "Select : U)pdate,  C)hange drive/directory,  R)esearcher,  Q)uit KINSCRIBE? ";
  EXPECT_EQ(hm().Text(1, 25, static_cast<int>(menu.size())), menu);
}

}  // namespace
}  // namespace kscrib::frame_testing
