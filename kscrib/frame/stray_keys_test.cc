// Every printable character typed at a menu of the program that is not one of the menu's
// letters leaves the screen as it was and sends nothing to the printer or a day file: a typed
// character is never taken for the function key whose scan code has the same number.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kscrib/frame/frame.h"
#include "kscrib/frame/frame_test_support.h"

namespace kscrib::frame_testing {
namespace {

using platform::AltLetter;
using platform::Ascii;
using platform::Extended;
using platform::KeyEvent;

constexpr uint8_t kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF7 = 65, kF9 = 67, kF10 = 68;
constexpr uint8_t kShiftF4 = 87, kShiftF5 = 88, kAltF7 = 110;

struct MenuCase {
  const char* name;
  std::vector<KeyEvent> reach;  // from the browse level with Bob (#2) shown
  const char* letters;          // the menu's own letters, taken in either case
  const char* shows;            // text on the screen at the menu
};

using StrayKeysTest = FrameTest;

TEST_F(StrayKeysTest, APrintableCharacterThatIsNoLetterOfTheMenuChangesNothing) {
  const MenuCase cases[] = {
      {"person screen, browse level", {}, "ENPFADQ", "E)dit,   N)ext"},
      {"person screen, outer level", {Ascii('Q')}, "AFQ", "A)dd,  F)ind,  Q)uit"},
      {"status screen", {Ascii('Q'), Ascii('Q')}, "UCRQO", "R)esearcher"},
      {"christening form", {Ascii('E'), AltLetter('C')}, "AQD", "A)dd,    Q)uit"},
      {"burial form", {Ascii('E'), AltLetter('B')}, "AQD", "A)dd burial record"},
      {"will form", {Ascii('E'), AltLetter('W')}, "AQD", "A)dd"},
      {"marriage form", {Ascii('E'), AltLetter('M')}, "AQD", "A)dd,    Q)uit"},
      {"parent records form", {Ascii('E'), AltLetter('P')}, "AQD", "A)dd,   Q)uit"},
      {"pedigree chart prompt", {Extended(kF3)}, "PQD", "P)erson #"},
      {"ahnentafel prompt", {Extended(kShiftF5)}, "PQD", "P)erson #"},
      {"group sheet prompt", {Extended(kShiftF4)}, "PBQD", "P)erson #"},
      {"family display", {Extended(kF4)}, "PQD", "P)erson #"},
      {"alternate display", {Extended(kF7)}, "PQD", "P)erson #"},
      {"snapshots box", {Extended(kF9)}, "SVNPLCQ", "Q)uit"},
      {"names list", {Extended(kF2)}, "ACSGLNQD", "Q)uit"},
      {"descendant list prompt", {Extended(kF5)}, "PQD", "P)erson #"},
      {"relationship screen", {Extended(kAltF7)}, "PQD", "Q)uit"},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data_);
    fs::create_directories(data_);
    ReadyDatabase();
    NewMachine();
    TitleKeys();
    hm().Type("UAAnn");
    hm().Ext(kF10);
    hm().Type("ABob");
    hm().Ext(kF10);
    for (const KeyEvent& k : c.reach) hm().Key(k);

    std::string before, after;
    size_t printed = 0;
    int64_t today = 0;
    int beeps = 0;
    std::string stray;
    for (int ch = 33; ch <= 126; ++ch) {
      const char upper = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
      if (std::string(c.letters).find(upper) == std::string::npos) stray += static_cast<char>(ch);
    }
    hm().backend.whenScriptEnds = [&] {
      before = hm().Screen();
      printed = hm().printer.bytes.size();
      today = FileSize(TodayText());
      beeps = ErrorBeeps(hm());
      hm().Type(stray);
      hm().backend.whenScriptEnds = [&] {
        after = hm().Screen();
        beeps = ErrorBeeps(hm()) - beeps;
      };
    };
    EXPECT_FALSE(RunToEnd());
    EXPECT_NE(before.find(c.shows), std::string::npos) << before;
    EXPECT_EQ(after, before);
    EXPECT_EQ(hm().printer.bytes.size(), printed);
    EXPECT_EQ(FileSize(TodayText()), today);
    EXPECT_EQ(beeps, static_cast<int>(stray.size())) << stray;
  }
}

}  // namespace
}  // namespace kscrib::frame_testing
