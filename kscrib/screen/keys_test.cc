/*
 * Checks key reading at two levels. The table test calls the static translations directly, with no
 * keyboard; the fixture tests feed keys to a simulated machine and look at the codes, beeps and
 * screen text that result. Keys come either from the backend's script or by a push straight into
 * the keyboard, and the tests that empty the keyboard use the push so that keys are already
 * waiting.
 */
#include "kscrib/screen/keys.h"

#include <gtest/gtest.h>

#include "kscrib/screen/test_support.h"

namespace kscrib {
namespace {

using platform::KeyEvent;
using testing::ScreenFixture;

TEST(KeyTranslation, Table) {
  struct Case {
    uint8_t ascii;
    bool ctrl;
    uint8_t upper, field;
  } cases[] = {
      {'a', false, 'A', 'a'},  {'A', false, 'A', 'A'},  {1, true, 191, 191},
      {26, true, 26, 26},      {28, true, 218, 218},    {28, false, 218, 218},
      {13, false, 13, 13},     {13, true, 203, 203},  // Ctrl-Enter / Ctrl-J: the macro key
      {9, false, 9, 9},        {9, true, 199, 199},     {8, false, 8, 8},
      {8, true, 198, 198},     {27, false, 27, 27},     {27, true, 217, 217},
      {17, true, 207, 207},    {25, true, 215, 215},    {4, false, 4, 4},
      {130, false, 144, 130},  {127, false, 127, 127},
  };
  // Control characters typed with Ctrl become Ctrl codes; the rest stay characters.
  auto expected = [](uint8_t ascii, int code) {
    // Both conditions matter: 26 with Ctrl stays the character 26, as its code is below 191, while
    // 28 gives the Ctrl code 218 even with Ctrl up.
    return ascii < 32 && code >= 191 ? CtrlKey(static_cast<uint8_t>(code))
                                     : CharKey(static_cast<uint8_t>(code));
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyReader::TranslateKey(c.ascii, c.ctrl, true), expected(c.ascii, c.upper))
        << int(c.ascii);
    EXPECT_EQ(KeyReader::TranslateKey(c.ascii, c.ctrl, false), expected(c.ascii, c.field))
        << int(c.ascii);
  }
  // Each row holds a scan code, its value after the extended translation and its value after both.
  // Up reads 72, 72, 5 because only the cursor step changes it; PgDn reads 81, 10, 10 because the
  // first step already did.
  struct Ext {
    uint8_t scan, extended, cursor;
  } ext[] = {{24, 29, 29}, {30, 57, 57}, {65, 58, 58}, {68, 26, 26}, {81, 10, 10},
             {90, 114, 114}, {72, 72, 5}, {15, 15, 5}, {73, 73, 11}, {80, 80, 24},
             {59, 59, 59}, {75, 75, 75},
             // the second bindings Ctrl-F7 (Shift-F7), Alt-PgUp and Alt-PgDn (Ctrl-PgUp, Ctrl-PgDn)
             {100, 114, 114}, {153, 132, 132}, {161, 118, 118}};
  // F10, PgDn and the cursor keys become control codes; the others stay extended keys.
  auto translated = [](uint8_t v) {
    return v == 26 || v == 10 || v == 5 || v == 11 || v == 24 ? CharKey(v) : ExtendedKey(v);
  };
  for (const Ext& e : ext) {
    const Key k = ExtendedKey(e.scan);
    EXPECT_EQ(KeyReader::TranslateExtended(k), translated(e.extended)) << int(e.scan);
    EXPECT_EQ(KeyReader::TranslateCursor(KeyReader::TranslateExtended(k)), translated(e.cursor))
        << int(e.scan);
  }
  EXPECT_EQ(code::Ctrl('A'), CtrlKey(191));
  EXPECT_EQ(code::Ctrl('Y'), CtrlKey(215));
  // A character never equals the extended key of the same number.
  EXPECT_NE(CharKey('.'), code::kAltC);
  // Both pairs share a number, 46 for the full stop and Alt-C, 86 for V and Shift-F3, so only the
  // kind of key tells them apart.
  EXPECT_NE(CharKey('V'), code::kShiftF3);
}

class KeysTest : public ::testing::Test, public ScreenFixture {};

TEST_F(KeysTest, ReadsCommandCodesFromTheKeyboard) {
  hm.Type("a");
  hm.Key(platform::CtrlLetter('A'));
  hm.Key(KeyEvent{13, platform::scan::kEnter, true});
  hm.Ext(platform::scan::kF10);
  hm.Ext(platform::scan::kUp);
  EXPECT_EQ(keys.ReadCommandCode(), 'A');
  EXPECT_EQ(keys.ReadCommandCode(), code::Ctrl('A'));
  EXPECT_EQ(keys.ReadCommandCode(), code::kCtrlEnter);
  Key c = keys.ReadCommandCode();
  EXPECT_EQ(c, scan::kF10);  // an extended key comes whole, as read
  keys.ReadExtended(c);
  EXPECT_EQ(c, code::kF10);
  c = keys.ReadCommandCode();
  // Up needs the cursor step as well; ReadExtended, enough for F10 above, would leave it at 72.
  keys.ReadExtendedCursor(c);
  EXPECT_EQ(c, code::kUp);
}

TEST_F(KeysTest, RefuseExtendedAndEmptyKeyboard) {
  hm.Ext(platform::scan::kF1);
  hm.Type("xyz");
  Key c = keys.ReadCommandCode();
  // Only F1 has been read so far; xyz must survive the refusal, as it is needed below.
  keys.RefuseExtended(c);
  EXPECT_EQ(c, 'Z');
  EXPECT_EQ(ErrorBeeps(), 1);
  while (!hm.backend.script.empty()) hm.machine().keyboard.Push(hm.backend.script.front()), hm.backend.script.pop_front();
  // By now x, y and z have been moved from the script into the keyboard, so there is something to
  // discard.
  keys.EmptyKeyboard(c);
  EXPECT_EQ(c, 'Z');
  EXPECT_FALSE(keys.KeyWaiting());
}

TEST_F(KeysTest, IdleWorkRunsWhileWaitingAndTheClockTicks) {
  // Two seconds before 3:00 pm, so the displayed minute has to change during the wait.
  hm.clock.Set(2026, 12, 22, 14, 59, 58);
  int printing = 0, sorting = 0;
  // Reports work on the first two calls and none from the third on, so the wait passes through
  // both the busy and the sleeping case.
  keys.idle().backgroundPrinting = [&] { return ++printing < 3; };
  keys.idle().locationSort = [&] {
    ++sorting;
    return false;
  };
  hm.backend.pollsBeforeKey = 1000000;  // the key arrives only to a blocking wait
  hm.backend.idleLimit = 1000;
  RunToEnd([&] { keys.ReadCommandCode(); });
  EXPECT_GE(printing, 3);
  // The sort never reports work but is still called on each pass, ahead of printing, so it must
  // reach at least the same count.
  EXPECT_GE(sorting, 3);
  EXPECT_EQ(hm.Text(17, 1, 10), "  3:00 pm ");  // the clock moved on while waiting

  // A pop-up window stops the clock display.
  screen.popups().OpenPopup();
  // Forces a redraw to be due; otherwise the dashes could survive merely because the minute had
  // not changed, which would prove nothing about the pop-up.
  screen.rowClock().ForceRedraw();
  screen.WriteText("----------", 17, 1, 7);
  hm.Type("q");
  EXPECT_EQ(keys.ReadCommandCode(), 'Q');
  EXPECT_EQ(hm.Text(17, 1, 10), "----------");
}

TEST_F(KeysTest, WaitAnyKeyFlushes) {
  hm.machine().keyboard.Push(platform::Ascii('a'));
  hm.machine().keyboard.Push(platform::Ascii('b'));
  Key c = code::kNoOp;
  // The first key ends the wait, and the second must vanish with it.
  keys.WaitAnyKey(c);
  EXPECT_EQ(c, 'Z');
  EXPECT_FALSE(keys.KeyWaiting());
}

}  // namespace
}  // namespace kscrib
