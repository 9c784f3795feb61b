/*
 * These tests feed keys through the headless machine's script or straight into the buffer with
 * Push, then check what the read calls return. They cover the two-step reading of extended keys,
 * key kinds and sets, the Ctrl flag of each event, flushing, and the scan codes of the KeyEvent
 * constructors.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace platform {
namespace {

TEST(Keyboard, ExtendedKeyReadsAsZeroThenScanCode) {
  headless::HeadlessMachine hm;
  hm.Ext(scan::kF1);
  hm.Type("a");
  Keyboard& kb = hm.machine().keyboard;
  EXPECT_EQ(kb.ReadKey(), 0);
  EXPECT_TRUE(kb.KeyPressed());
  EXPECT_EQ(kb.ReadKey(), scan::kF1);
  EXPECT_EQ(kb.ReadKey(), 'a');
}

// A key read whole keeps its kind: "." and Alt-C (scan code 46) are different keys.
TEST(Keyboard, ATypedKeyKeepsWhetherItIsExtended) {
  headless::HeadlessMachine hm;
  hm.Type(".");
  hm.Key(AltLetter('C'));
  Keyboard& kb = hm.machine().keyboard;
  const Key dot = kb.ReadTypedKey(), altC = kb.ReadTypedKey();
  EXPECT_EQ(dot, CharKey('.'));
  EXPECT_EQ(altC, ExtendedKey(46));
  // The dot is 0x02E and Alt-C 0x22E: the low byte is the same and only the kind bits differ.
  EXPECT_NE(dot, altC);
  EXPECT_EQ(KeyCode(dot), KeyCode(altC));
  EXPECT_TRUE(IsPrintableKey(dot));
  EXPECT_FALSE(IsPrintableKey(altC));
  // A set holds the key it names, and with the extended key of scan code 0 every extended key.
  const KeySet some{'.', ExtendedKey(59)};
  EXPECT_TRUE(some[dot]);
  EXPECT_FALSE(some[altC]);
  // ExtendedKey(0) sets bit 0x200, which the lookup consults for extended keys only, so the dot
  // stays outside.
  EXPECT_TRUE((KeySet{ExtendedKey(0)})[altC]);
  EXPECT_FALSE((KeySet{ExtendedKey(0)})[dot]);
}

TEST(Keyboard, EachEventKeepsItsCtrlFlag) {
  headless::HeadlessMachine hm;
  Keyboard& kb = hm.machine().keyboard;
  kb.Push(KeyEvent{13, scan::kEnter, true});
  // Both events are queued before the first read, so the flag has to come from the event and not
  // from the latest key pushed.
  kb.Push(KeyEvent{13, scan::kEnter, false});
  EXPECT_EQ(kb.ReadKey(), 13);
  EXPECT_TRUE(kb.CtrlDown());
  EXPECT_EQ(kb.ShiftFlags() & 0x04, 0x04);
  EXPECT_EQ(kb.ReadKey(), 13);
  EXPECT_FALSE(kb.CtrlDown());
}

TEST(Keyboard, FlushDropsTypeAheadAndReadShowsTheScreen) {
  headless::HeadlessMachine hm;
  Keyboard& kb = hm.machine().keyboard;
  kb.Push(Ascii('x'));
  kb.Flush();
  // The script is filled after Flush, which discards the back end's input as well as the buffer.
  hm.Type("y");
  int framesBefore = hm.backend.frames;
  EXPECT_EQ(kb.ReadKey(), 'y');
  // With an empty buffer the read has to wait, and it shows the screen before each wait.
  EXPECT_GT(hm.backend.frames, framesBefore);
  EXPECT_THROW(kb.ReadKey(), headless::ScriptExhausted);
}

TEST(KeyEvent, ConstructorsGivePcScanCodes) {
  // Lower-case letters are accepted too: 'a' gives control code 1 with the scan code of the A key,
  // 30.
  EXPECT_EQ(CtrlLetter('a'), (KeyEvent{1, 30, true}));
  EXPECT_EQ(AltLetter('Q'), (KeyEvent{0, 16, false}));
  EXPECT_EQ(AltLetter('m'), (KeyEvent{0, 50, false}));
  EXPECT_EQ(Ascii('\r'), (KeyEvent{13, 28, false}));
  EXPECT_EQ(Ascii('5').scan, 6);
}

}  // namespace
}  // namespace platform
