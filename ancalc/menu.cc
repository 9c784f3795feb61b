/*
 * Runs a one-column menu and reports the chosen item. MenuSelect draws the items, then loops on
 * the keyboard, with StepOf turning each key into a move of the bar, until Enter or Esc ends the
 * loop. The caller owns the current item, so a menu shown again opens where it was left.
 */
#include "ancalc/menu.h"

#include "platform/key_event.h"

namespace ancalc {

namespace {

constexpr int kMenuTop = 2, kMenuLeft = 2, kMenuWidth = 30;
constexpr uint8_t kNormalAttr = 0x0F;  // white on black
constexpr uint8_t kBarAttr = 0x70;     // black on white

// Keys that move the bar: an ASCII code, or 0 with a scan code for an extended key. The
// keypad digits let the unshifted numeric keypad act as arrows.
struct MoveKey {
  uint8_t ascii;
  uint8_t scan;
  int step;
};
constexpr MoveKey kMoveKeys[] = {
    {0, platform::scan::kUp, -1},   {0, platform::scan::kLeft, -1}, {'-', 0, -1},
    {'8', 0, -1},                   {'4', 0, -1},                   {0, platform::scan::kDown, +1},
    {0, platform::scan::kRight, +1}, {'+', 0, +1},                  {'2', 0, +1},
    {'6', 0, +1},
};

constexpr uint8_t kEnter = 13, kEsc = 27;

int StepOf(uint8_t ascii, uint8_t scan) {
  for (const MoveKey& k : kMoveKeys) {
    // An ASCII match ignores the scan code; the scan code decides only when the ASCII code is 0.
    if (k.ascii == ascii && (ascii != 0 || k.scan == scan)) return k.step;
  }
  return 0;
}

}  // namespace

int MenuSelect(Screen& screen, const Menu& menu, int& current) {
  const int count = static_cast<int>(menu.items.size());
  if (current < 1 || current > count) current = 1;
  screen.HideCursor();
  screen.OpenWindow(kMenuTop, kMenuLeft, count + 2, kMenuWidth, colour::kWhite, colour::kBlack,
                    Frame::kDouble, true);
  screen.WindowTitle(TitlePlace::kTop, menu.title);
  for (int i = 0; i < count; ++i) screen.PrintCentred(i + 1, menu.items[static_cast<size_t>(i)]);
  screen.PaintRow(current, kBarAttr);

  auto& keyboard = screen.machine().keyboard;
  for (;;) {
    uint8_t ascii = keyboard.ReadKey();
    // An extended key arrives as 0 and then its scan code. Both must be read even for a key that
    // is ignored, or the scan code would be taken for the next key.
    uint8_t scan = ascii == 0 ? keyboard.ReadKey() : 0;
    if (ascii == kEnter) break;
    if (ascii == kEsc) {
      current = 0;
      break;
    }
    const int step = StepOf(ascii, scan);
    if (step == 0) continue;
    // The old row is restored before current changes, since afterwards its number is lost.
    screen.PaintRow(current, kNormalAttr);
    current += step;
    if (current < 1) current = count;
    if (current > count) current = 1;
    screen.PaintRow(current, kBarAttr);
  }
  screen.CloseWindow();
  return current;
}

}  // namespace ancalc
