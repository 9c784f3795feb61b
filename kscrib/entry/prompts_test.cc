/*
 * Drives Prompts with scripted keystrokes and checks the key handed back, the text on the screen,
 * the beeps and the codes that reached the dispatcher. The fixture supplies the screen, the key
 * reader and a dispatcher that records its calls. Within one test the beep count and the
 * dispatched list keep growing, so later expectations include what earlier steps added.
 */
#include "kscrib/entry/prompts.h"

#include <gtest/gtest.h>

#include "kscrib/entry/entry_test_support.h"

namespace kscrib {
namespace {

using testing::EntryFixture;
using testing::Script;

class PromptsTest : public ::testing::Test, public EntryFixture {};

TEST_F(PromptsTest, PromptRefusesKeysOutsideItsSetWithTheErrorBeep) {
  // Letters are typed in lower case and come back as capitals, so the allowed sets hold capitals
  // only.
  Script(hm, "x{F1}1y");
  Key key = code::kNoOp;
  prompts.Prompt("Continue (Y/N)", 5, 25, MakeKeySet({'Y', 'N'}), key);
  EXPECT_EQ(key, 'Y');
  EXPECT_EQ(ErrorBeeps(), 3);  // x, F1 (read whole) and 1
  // The prompt takes 16 characters with its "? ", and the echoed Y is the 17th.
  EXPECT_EQ(hm.Text(5, 25, 17), "Continue (Y/N)? Y");
  EXPECT_EQ(hm.Attr(5, 25), screen.Colour(colour::kNormal));
  EXPECT_TRUE(hotKeys.dispatched.empty());

  // While waiting the prompt stays on the screen, the rest of the line cleared.
  screen.WriteText(std::string(80, '#'), 1, 24, 7);
  // The q is refused and no accepted key follows, so Prompt does not return by itself; RunToEnd
  // lets the checks below look at a prompt that is still waiting.
  Script(hm, "q");
  RunToEnd([&] { prompts.Prompt("Select : A)dd", 1, 24, MakeKeySet({'A'}), key); });
  EXPECT_EQ(hm.Row(24), "Select : A)dd? " + std::string(65, ' '));
  // Column 1 plus the 15 characters shown gives 16, where the answer would be echoed.
  EXPECT_EQ(hm.video().CursorCol(), 16);
  EXPECT_EQ(ErrorBeeps(), 4);
}

TEST_F(PromptsTest, PromptRestoresAlertRows) {
  screen.popups().ShowAlertArea();
  Script(hm, "y");
  Key key = code::kNoOp;
  prompts.Prompt("OK", 1, 25, MakeKeySet({'Y'}), key);
  EXPECT_FALSE(screen.popups().AlertShown());
}

TEST_F(PromptsTest, PersonSelectPrompt) {
  // F10 reaches the dispatcher as 26 and leaves; a hot key is dispatched on the way.
  Script(hm, "x{CA}{F10}");
  Key key = code::kNoOp;
  prompts.PersonSelectPrompt(1, 25, key);
  EXPECT_EQ(key, code::kF10);
  EXPECT_EQ(hotKeys.dispatched, (std::vector<Key>{code::Ctrl('A'), code::kF10}));
  // Only x is refused; Ctrl-A and F10 are in the accepted set and make no beep.
  EXPECT_EQ(ErrorBeeps(), 1);
  EXPECT_EQ(hm.Text(1, 25, 30), "Select :  P)erson #,   Q)uit? ");
  for (const char* keys : {"p", "{Esc}", "q"}) {
    Script(hm, keys);
    prompts.PersonSelectPrompt(1, 25, key);
    EXPECT_TRUE(key == 'P' || key == code::kEsc || key == 'Q') << keys;
  }
}

TEST_F(PromptsTest, RecordPrompt) {
  // With a record present A is not offered, so it beeps, and D comes back as the small letter.
  Script(hm, "ad");
  Key key = code::kNoOp;
  prompts.RecordPrompt("a will", 20, key);
  EXPECT_EQ(key, 'd');
  EXPECT_EQ(hm.Text(4, 20, 42), "Select   :   E)dit,    D)elete,    Q)uit? ");
  EXPECT_EQ(ErrorBeeps(), 1);
  // Without a record the roles change: E is refused and A is taken.
  Script(hm, "ea");
  prompts.RecordPrompt("", 20, key);
  EXPECT_EQ(key, 'A');
  EXPECT_EQ(hm.Text(4, 20, 29), "Select   :   A)dd,    Q)uit? ");
  // An extended key ends RecordPrompt after one dispatch, unlike PersonSelectPrompt, which asks
  // again.
  Script(hm, "{PgDn}");
  prompts.RecordPrompt("", 20, key);
  EXPECT_EQ(hotKeys.dispatched.back(), code::kPgDn);
}

TEST_F(PromptsTest, PassOnTranslatesAndDispatches) {
  Script(hm, "{Up}{F1}");
  Key key = keys.ReadCommandCode();
  prompts.PassOn(key);
  EXPECT_EQ(key, code::kUp);
  key = keys.ReadCommandCode();
  prompts.PassOnQuiet(key);
  // Z is the no-op code; it replaces the translated F1 only after F1 was dispatched, as the list
  // below shows.
  EXPECT_EQ(key, 'Z');
  EXPECT_EQ(hotKeys.dispatched, (std::vector<Key>{code::kUp, code::kF1}));
  key = CharKey('A');
  prompts.PassOn(key);  // not an extended key: nothing
  EXPECT_EQ(key, 'A');
}

TEST_F(PromptsTest, RestrictedWindowLetsOnlyItsKeysThrough) {
  Script(hm, "{F1}{Home}{CA}q");
  Key key = keys.ReadCommandCode();
  prompts.PassOnRestricted(key);  // F1 is allowed, raw
  EXPECT_EQ(key, code::kF1);
  key = keys.ReadCommandCode();
  prompts.PassOnRestricted(key);  // Home is not
  EXPECT_EQ(key, 'Z');
  key = keys.ReadCommandCode();
  prompts.PassOnRestricted(key);
  EXPECT_EQ(key, code::Ctrl('A'));
  key = keys.ReadCommandCode();
  prompts.PassOnRestricted(key);
  // Q is a plain code the window does not dispatch, so it reaches the caller unchanged and adds
  // nothing to the list.
  EXPECT_EQ(key, 'Q');
  EXPECT_EQ(hotKeys.dispatched, (std::vector<Key>{code::kF1, code::Ctrl('A')}));

  // FlushKeys reads every waiting key.
  for (auto e : {platform::Extended(platform::scan::kF10), platform::Extended(platform::scan::kHome),
                 platform::Ascii('x')}) {
    // These events go straight into the keyboard queue, so all three are waiting before FlushKeys
    // starts.
    hm.machine().keyboard.Push(e);
  }
  prompts.FlushKeys(key);
  EXPECT_FALSE(keys.KeyWaiting());
  EXPECT_EQ(hotKeys.dispatched.back(), scan::kF10);  // F10 dispatched as read, Home dropped
}

TEST_F(PromptsTest, ConfirmKey) {
  struct Case {
    Key in, out;
  } cases[] = {{code::kEsc, CharKey('Y')}, {CharKey('D'), CharKey('Y')},
               {CharKey('Q'), CharKey('Q')}, {CharKey('N'), CharKey('N')},
               {CharKey('P'), CharKey('P')}};
  for (const Case& c : cases) {
    Key key = c.in;
    prompts.ConfirmKey(key);
    EXPECT_EQ(key, c.out) << int(KeyCode(c.in));
  }
}

class DrawingHotKeys : public HotKeys {
 public:
  // Disturbs the text, the window and the cursor shape, and changes the key, so the test can tell
  // what is put back from what is passed through.
  explicit DrawingHotKeys(Screen& s) : screen(s) {}
  void Dispatch(Key& code) override {
    screen.WriteText("CHART", 1, 1, 0x70);
    screen.SetWindow({2, 2, 10, 10});
    screen.HideCursor();
    code = CharKey('Z');
  }
  Screen& screen;
};

TEST_F(PromptsTest, DispatchWithScreenPutsTheScreenBack) {
  screen.WriteText("status", 1, 1, 7);
  screen.GotoCell(30, 12);
  const std::string before = hm.Screen();
  DrawingHotKeys drawing(screen);
  // Prompts keeps references, so a second object is built around the drawing dispatcher, which
  // must outlive it.
  Prompts p(keys, drawing);
  Key key = code::Ctrl('A');
  p.DispatchWithScreen(key);
  EXPECT_EQ(key, 'Z');
  EXPECT_EQ(hm.Screen(), before);
  EXPECT_EQ(screen.CurrentWindow(), kWholeScreen);
  EXPECT_EQ(hm.video().CursorCol(), 30);
  EXPECT_FALSE(hm.video().CursorHidden());
}

}  // namespace
}  // namespace kscrib
