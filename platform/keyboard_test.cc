/*
 * Covers how the keyboard hands out events and how the key constructors choose scan codes. Keys
 * arrive in two ways: Push puts them straight into the buffer, while Type and Ext add to the
 * script, which the back end delivers when an empty buffer is pumped.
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
  // True from the held scan code alone, without polling for the scripted 'a'.
  EXPECT_TRUE(kb.KeyPressed());
  EXPECT_EQ(kb.ReadKey(), scan::kF1);
  EXPECT_EQ(kb.ReadKey(), 'a');
}

TEST(Keyboard, EachEventKeepsItsCtrlFlag) {
  headless::HeadlessMachine hm;
  Keyboard& kb = hm.machine().keyboard;
  kb.Push(KeyEvent{13, scan::kEnter, true});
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
  hm.Type("y");
  int framesBefore = hm.backend.frames;
  // The flushed 'x' is gone, so the empty buffer forces a show and a wait for 'y'.
  EXPECT_EQ(kb.ReadKey(), 'y');
  EXPECT_GT(hm.backend.frames, framesBefore);
  EXPECT_THROW(kb.ReadKey(), headless::ScriptExhausted);
}

TEST(KeyEvent, ConstructorsGivePcScanCodes) {
  EXPECT_EQ(CtrlLetter('a'), (KeyEvent{1, 30, true}));
  EXPECT_EQ(AltLetter('Q'), (KeyEvent{0, 16, false}));
  EXPECT_EQ(AltLetter('m'), (KeyEvent{0, 50, false}));
  EXPECT_EQ(Ascii('\r'), (KeyEvent{13, 28, false}));
  EXPECT_EQ(Ascii('5').scan, 6);
}

}  // namespace
}  // namespace platform
