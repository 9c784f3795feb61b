/*
 * Runs one moving-bar menu from drawing the box to handing back the choice. Each key is looked up
 * in a table of steps, and a step of 0 means that the key moves nothing and is dropped. The caller
 * owns `current`, which is both the starting item and the result, so calling again with the same
 * variable opens the menu on the last choice, or on item 1 after Esc.
 */
#include "ancalc/menu.h"

#include "platform/key_event.h"

namespace ancalc {

namespace {

constexpr int kMenuTop = 2, kMenuLeft = 2, kMenuWidth = 30;
constexpr uint8_t kNormalAttr = 0x0F;  // white on black
constexpr uint8_t kBarAttr = 0x70;     // black on white

using platform::CharKey;
using platform::ExtendedKey;
using platform::Key;

// Keys that move the bar. The keypad digits let the unshifted numeric keypad act as arrows.
struct MoveKey {
  Key key;
  int step;
};
constexpr MoveKey kMoveKeys[] = {
    {ExtendedKey(platform::scan::kUp), -1},    {ExtendedKey(platform::scan::kLeft), -1},
    {CharKey('-'), -1},                        {CharKey('8'), -1},
    {CharKey('4'), -1},                        {ExtendedKey(platform::scan::kDown), +1},
    {ExtendedKey(platform::scan::kRight), +1}, {CharKey('+'), +1},
    {CharKey('2'), +1},                        {CharKey('6'), +1},
};

constexpr Key kEnter = CharKey(uint8_t{13}), kEsc = CharKey(uint8_t{27});

int StepOf(Key key) {
  for (const MoveKey& k : kMoveKeys) {
    if (k.key == key) return k.step;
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
    const Key key = keyboard.ReadTypedKey();
    if (key == kEnter) break;
    if (key == kEsc) {
      current = 0;
      break;
    }
    const int step = StepOf(key);
    if (step == 0) continue;
    // The old row has to lose the bar before `current` moves on; afterwards its number is gone and
    // two rows would stay lit.
    screen.PaintRow(current, kNormalAttr);
    current += step;
    if (current < 1) current = count;
    if (current > count) current = 1;
    screen.PaintRow(current, kBarAttr);
  }
  // Enter and Esc both leave the loop by break, so the box is closed on either way out.
  screen.CloseWindow();
  return current;
}

}  // namespace ancalc
