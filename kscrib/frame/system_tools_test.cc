#include <gtest/gtest.h>

#include <filesystem>

#include "kscrib/frame/frame_test_support.h"

namespace kscrib::frame_testing {
namespace {

class SystemToolsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ReadyDatabase();
    frame().OpenEverything();
  }
  // Runs a hot key with the keys typed after it; false when the keys ran out first.
  bool HotKey(Key key, std::initializer_list<KeyEvent> keys, const std::string& typed = "") {
    Keys(keys);
    hm().Type(typed);
    Key code = key;
    const bool ended = Piece([&] { frame().hotKeys().Dispatch(code); });
    if (ended) {
      EXPECT_EQ(code, code::kNoOp);
    }
    return ended;
  }
  int Beeps() const {
    int n = 0;
    for (const auto& t : hm_->speaker.tones) n += t.hz == 768;
    return n;
  }
};

TEST_F(SystemToolsTest, TheShellRunsLinesAsTypedAndKeepsACdUntilExit) {
  std::string start;
  hm().files.CurrentDir(&start);
  std::filesystem::create_directory(start + "/sub");
  hm().shell.lines = {"ls -l", "cd sub", "\x03", std::string(80, 'x'), "Echo Mixed", "  exit  "};
  ASSERT_TRUE(HotKey(code::Ctrl('X'), {}));
  EXPECT_EQ(hm().shell.commands, (std::vector<std::string>{"ls -l", "Echo Mixed"}));
  EXPECT_EQ(hm().shell.sessions, 1);
  EXPECT_EQ(hm().shell.ends, 1);
  EXPECT_NE(hm().shell.output.find("Temporarily in DOS (640K available) ... Type EXIT to return"),
            std::string::npos);
  EXPECT_NE(hm().shell.output.find("/sub>"), std::string::npos);  // the prompt after the cd
  EXPECT_NE(hm().shell.output.find('\a'), std::string::npos);     // the long line refused
  std::string after;
  hm().files.CurrentDir(&after);
  EXPECT_EQ(after, start);
}

TEST_F(SystemToolsTest, ChangeLockStates) {
  Storage& storage = frame().storage();
  FrameContext& context = frame().context();
  const auto state = [&] { return std::make_pair(storage.ReadOnly(), context.locked); };
  using State = std::pair<bool, bool>;

  // Ctrl-V, Ctrl-A: the wanted state turns to DENIED; a key; the new password.
  ASSERT_TRUE(HotKey(code::Ctrl('V'), {Ctrl('A'), Ctrl('A'), Enter()}, "s3cret\r"));
  EXPECT_EQ(state(), State(true, true));
  EXPECT_EQ(At(27, 1, " CHANGES WILL NOT BE STORED "), " CHANGES WILL NOT BE STORED ");

  // With the lock on there is no shell.
  hm().Type(" ");
  ASSERT_TRUE(HotKey(code::Ctrl('X'), {}));
  EXPECT_EQ(hm().shell.sessions, 0);

  // A wrong old password: the dialogue comes back; leaving it leaves the hot keys dead.
  const int beeps = Beeps();
  ASSERT_TRUE(HotKey(code::Ctrl('V'), {Ctrl('A'), Ctrl('A'), Enter()}, "wrong\r "));
  EXPECT_EQ(state(), State(true, false));
  EXPECT_EQ(Beeps(), beeps + 1);
  Key code = code::Ctrl('X');
  frame().hotKeys().Dispatch(code);
  EXPECT_EQ(code, code::Ctrl('X'));  // nothing dispatched

  // The menus still work: the dialogue itself is reached the way a screen reaches it.
  context.locked = true;
  ASSERT_TRUE(HotKey(code::Ctrl('V'), {Ctrl('A'), Ctrl('A'), Enter()}, "s3cret\r"));
  EXPECT_EQ(state(), State(false, false));

  // An empty password locks and an empty entry unlocks.
  ASSERT_TRUE(HotKey(code::Ctrl('V'), {Ctrl('A'), Ctrl('A'), Enter(), Enter()}));
  EXPECT_EQ(state(), State(true, true));
  ASSERT_TRUE(HotKey(code::Ctrl('V'), {Ctrl('A'), Ctrl('A'), Enter(), Enter()}));
  EXPECT_EQ(state(), State(false, false));
}

TEST_F(SystemToolsTest, CtrlVSwitchesWriteVerification) {
  ASSERT_TRUE(HotKey(code::Ctrl('V'), {Ctrl('V'), Esc()}));
  EXPECT_TRUE(frame().storage().WriteVerification());
  EXPECT_TRUE(frame().settings().options().writeVerification);
  // Switched off again; the dialogue waits showing the state.
  EXPECT_FALSE(HotKey(code::Ctrl('V'), {Ctrl('V')}));
  EXPECT_FALSE(frame().storage().WriteVerification());
  EXPECT_EQ(At(3, 12, "Immediate data write/VERIFICATION is now turned OFF."),
            "Immediate data write/VERIFICATION is now turned OFF.");
}

TEST_F(SystemToolsTest, TheCalmingScreenWaitsForAKeyAndPutsTheScreenBack) {
  hm().machine().crt.SetTextAttr(7);
  frame().screen().WriteText("under", 1, 3, 7);
  EXPECT_FALSE(HotKey(code::Ctrl('T'), {}));
  EXPECT_EQ(At(6, 12, "There, there... everything is going to be just fine."),
            "There, there... everything is going to be just fine.");
  EXPECT_GE(hm().speaker.tones.size(), 19u);
  frame().screen().WriteText("under", 1, 3, 7);
  ASSERT_TRUE(HotKey(code::Ctrl('T'), {}, "x"));
  EXPECT_EQ(At(1, 3, "under"), "under");
}

// A "shhhhhh..." that starts near the end of a row goes on in the next row; at the end of the
// screen it stops.
TEST_F(SystemToolsTest, AShhGoesOnIntoTheNextRowAndStopsAtTheEndOfTheScreen) {
  Screen& s = frame().screen();
  SystemTools::WriteShh(s, 75, 7);  // row 1, column 76
  EXPECT_EQ(At(76, 1, "shhhh"), "shhhh");
  EXPECT_EQ(At(1, 2, "hh..."), "hh...");
  SystemTools::WriteShh(s, 1996, 7);  // row 25, column 77
  EXPECT_EQ(At(77, 25, "shhh"), "shhh");
  EXPECT_EQ(At(1, 1, " "), " ");  // nothing wrapped round to the top
}

}  // namespace
}  // namespace kscrib::frame_testing
