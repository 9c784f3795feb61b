// The back end on a pseudo-terminal: what it sends at start, per frame and at the end, the
// key events it reads, a resize below 80x25, and the settings it gives back.
#include "platform/terminal/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform::terminal {
namespace {

// The test plays the terminal on the master side while the back end runs on the slave side. Each
// back end is a local of the test body, so its destructor runs before TearDown closes the
// descriptors, even when an ASSERT leaves the test early.
class Pty : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    unsetenv("KSCRIB_COLORS");
    // With O_NOCTTY the pair does not become the controlling terminal of the test process, so
    // SetSize brings no SIGWINCH and the tests raise it themselves.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    SetSize(80, 25);
    ASSERT_EQ(tcgetattr(slave, &before), 0);
  }
  void TearDown() override {
    close(slave);
    close(master);
  }
  void SetSize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master, TIOCSWINSZ, &ws);
  }
  // What the back end has written so far.
  std::string Output() {
    std::string s;
    char buf[8192];
    pollfd p{master, POLLIN, 0};
    // The master is opened in blocking mode, so a read with nothing pending would hang; 50 ms of
    // silence counts as the end of the output. What is returned is consumed, so a later call sees
    // only newer bytes.
    while (poll(&p, 1, 50) > 0) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<size_t>(n));
    }
    return s;
  }
  void Type(const std::string& bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

  int master = -1, slave = -1;
  termios before{};
};

TEST_F(Pty, StartFrameKeysAndRestore) {
  TerminalBackend b(slave, slave, Options{});
  std::string error;
  ASSERT_TRUE(b.Start(&error)) << error;
  std::string start = Output();
  for (const char* s : {"\x1b[?1049h", "\x1b[?7l", "\x1b[?25l", "\x1b[?2004h", "\x1b[>4;1m",
                        "\x1b[?1036s\x1b[?1036h", "\x1b[?u"}) {
    EXPECT_NE(start.find(s), std::string::npos) << s;
  }
  EXPECT_EQ(start.find("\x1b[>1u"), std::string::npos);  // no kitty answer: no push

  termios raw{};
  tcgetattr(slave, &raw);
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
  EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
  EXPECT_FALSE(raw.c_oflag & OPOST);

  VideoMemory video;
  video.Put(1, 1, 0xC9, 0x1E);
  b.Show(video);
  std::string frame = Output();
  // Character 0xC9 of CP437 is the double-line corner U+2554, sent as UTF-8. Showing the same
  // memory again must then send nothing.
  EXPECT_NE(frame.find("\u2554"), std::string::npos);
  b.Show(video);
  EXPECT_EQ(Output(), "");

  Type("\x1b[1;5Pa\x1b[200~x\r\x1b[201~\n");
  std::deque<KeyEvent> keys;
  // One wait may deliver only some of the five keys, so the loop gathers them; a wait that returns
  // false ends it, and the size check below reports the shortage.
  while (keys.size() < 5 && b.WaitInput(1000, keys)) {
  }
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[0], (KeyEvent{0, 94, true}));  // Ctrl-F1
  EXPECT_EQ(keys[1], Ascii('a'));
  EXPECT_EQ(keys[2], Ascii('x'));
  EXPECT_EQ(keys[3], (KeyEvent{13, 28, false}));  // Enter from the paste
  EXPECT_EQ(keys[4], (KeyEvent{13, 28, true}));   // Ctrl-J

  b.Stop();
  std::string end = Output();
  EXPECT_NE(end.find("\x1b[?2004l"), std::string::npos);
  EXPECT_NE(end.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(end.find("\x1b[?7h"), std::string::npos);
  ASSERT_GE(end.size(), 8u);
  // Leaving the alternate screen must be the very last thing sent. The sequence is 8 bytes long,
  // and the size check above keeps the subtraction from wrapping below zero.
  EXPECT_EQ(end.substr(end.size() - 8), "\x1b[?1049l");
  termios after{};
  tcgetattr(slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(fcntl(slave, F_GETFL) & O_NONBLOCK, 0);
}

TEST_F(Pty, TooSmallShowsAMessageAndPausesDrawing) {
  TerminalBackend b(slave, slave, Options{});
  std::string error;
  ASSERT_TRUE(b.Start(&error)) << error;
  Output();
  VideoMemory video;
  b.Show(video);
  Output();

  SetSize(60, 20);
  raise(SIGWINCH);
  std::deque<KeyEvent> keys;
  // A timeout of 0 is enough: this call is where the new size is noticed, not the raise itself.
  b.WaitInput(0, keys);
  EXPECT_TRUE(b.TooSmall());
  EXPECT_NE(Output().find("needs 80x25, now 60x20"), std::string::npos);
  // Q is written while drawing is paused, and no Show follows the second resize, so finding it
  // below proves that the repaint reads the current video memory. The video object must therefore
  // outlive these waits.
  video.Put(5, 5, 'Q', 7);
  b.Show(video);
  EXPECT_EQ(Output(), "");  // paused, still running

  SetSize(100, 30);
  raise(SIGWINCH);
  b.WaitInput(0, keys);
  EXPECT_FALSE(b.TooSmall());
  std::string repaint = Output();
  EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(repaint.find('Q'), std::string::npos);
  b.Stop();
}

TEST_F(Pty, ReleaseHandsBackCookedModeAndReclaimRepaints) {
  TerminalBackend b(slave, slave, Options{});
  std::string error;
  ASSERT_TRUE(b.Start(&error)) << error;
  VideoMemory video;
  video.Put(1, 1, 'R', 7);
  b.Show(video);
  Output();
  b.Release();
  EXPECT_NE(Output().find("\x1b[?1049l"), std::string::npos);
  termios cooked{};
  tcgetattr(slave, &cooked);
  EXPECT_TRUE(cooked.c_lflag & ICANON);
  // No Show follows here either: Reclaim itself has to bring back the last picture.
  b.Reclaim();
  std::string back = Output();
  EXPECT_NE(back.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(back.find('R'), std::string::npos);
  b.Stop();
}

}  // namespace
}  // namespace platform::terminal
