/*
 * Runs the tools that take over the screen for a while: a command shell, the write verification
 * box with the lock dialogue inside it, and a calming screen with sound. Each reports back through
 * code, which mostly ends as kNoOp so that the caller does not act on the key again. The lock is
 * shared state: storage_ and context_ both carry the read-only flag and must change together, and
 * DosShell refuses to start while it is set. The tools put back the window they found, and those
 * that clear the screen restore its contents too.
 */
#include "kscrib/frame/system_tools.h"

#include <algorithm>
#include <optional>

#include "kscrib/entry/key_sets.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

constexpr uint8_t kBlink = 0x80;

// Blanks around the word and its case do not matter, but "exit 1" is not an exit and goes on to
// the shell.
bool IsExit(const std::string& line) { return UpperCase(Trim(line)) == "EXIT"; }

// "cd" or "cd DIR" (any case): the directory, or "" for cd alone; nothing for another line.
std::optional<std::string> ChangeDirectoryOf(const std::string& line) {
  const std::string t = Trim(line);
  if (t.size() < 2 || UpperCase(t.substr(0, 2)) != "CD") return std::nullopt;
  if (t.size() == 2) return std::string();
  // A longer word such as "cdrom" is an ordinary command, not a change of directory.
  if (t[2] != ' ') return std::nullopt;
  return Trim(t.substr(3));
}

}  // namespace

SystemTools::SystemTools(const SystemToolsParts& p)
    : keys_(p.keys), screen_(p.keys.screen()), editor_(p.editor), storage_(p.storage),
      settings_(p.settings), context_(p.context), flushAll_(p.flushAll),
      random_(static_cast<uint32_t>(p.keys.screen().machine().clock.Millis())) {}

void SystemTools::Refuse(const std::string& text) {
  screen_.popups().OpenMessageBox();
  screen_.sound().ErrorBeep();
  // The exclusive or flips the blink bit and leaves the box's colours as they are.
  screen_.WriteCentred(text, 12, static_cast<uint8_t>(screen_.Colour(colour::kMessageBox) ^ kBlink));
  uint8_t code = 0;
  keys_.WaitAnyKey(code);
  screen_.popups().CloseMessageBox(code);
}

void SystemTools::DosShell(uint8_t& code) {
  // Set before the refusal, so that both ways out leave no key behind.
  code = code::kNoOp;
  if (storage_.ReadOnly()) {
    Refuse("Having the Password active denies access to the DOS Shell. Press a key ...");
    return;
  }
  platform::Machine& m = screen_.machine();
  // Pending data is written before any command can look at the files. flushAll_ may be empty,
  // hence the test.
  if (flushAll_) flushAll_();
  const WindowRect window = screen_.CurrentWindow();
  screen_.SetWindow(kWholeScreen);
  ScreenBuffer saved;
  screen_.SaveScreen(saved);
  std::string noted;
  // Kept because the commands below can change the directory, while the program's relative paths
  // depend on the one it started from.
  m.files.CurrentDir(&noted);
  m.crt.SetTextAttr(screen_.Colour(colour::kHighlight));
  screen_.ClearRows(1, 25);
  m.Flush();
  m.shell.Begin();
  for (;;) {
    std::string here;
    // Asked again for each prompt, so the prompt follows a cd.
    m.files.CurrentDir(&here);
    m.shell.Write("Temporarily in DOS (" + std::to_string(kFreeKilobytes) +
                  "K available) ... Type EXIT to return to THE KINSCRIBE.\n" + here + ">");
    std::string line;
    const platform::Shell::LineResult read = m.shell.ReadLine(kShellLine, &line);
    // The end of input leaves the shell just as EXIT does.
    if (read == platform::Shell::LineResult::kEnd) break;
    if (read == platform::Shell::LineResult::kCancelled) {
      m.shell.Write("\n");
      continue;
    }
    if (read == platform::Shell::LineResult::kTooLong) {
      m.shell.Write("\a");  // refused whole: a command is never cut
      continue;
    }
    if (IsExit(line)) break;
    if (const std::optional<std::string> dir = ChangeDirectoryOf(line)) {
      // Done here, so that the change lasts for the next commands.
      if (dir->empty()) {
        m.shell.Write(here + "\n");
      } else if (m.files.ChangeDir(*dir) != 0) {
        m.shell.Write("Invalid directory\n");
      }
    } else if (!Trim(line).empty() && m.shell.RunCommand(line) < 0) {
      m.shell.Write("\a");
    }
    m.shell.Write("\n");
  }
  m.files.ChangeDir(noted);
  m.shell.End();
  screen_.RestoreScreen(saved);
  screen_.SetWindow(window);
}

void SystemTools::WriteVerification(uint8_t& code) {
  screen_.popups().OpenMessageBox();
  const uint8_t box = screen_.Colour(colour::kMessageBox);
  screen_.WriteText("VERIFYING WRITE. PLEASE WAIT .....", 24, 12, box);
  screen_.machine().Flush();
  // Reached each time the box opens, whether or not the setting is then changed. The waiting
  // notice goes out first because this may take a while.
  if (flushAll_) flushAll_();
  do {
    const bool on = settings_.options().writeVerification;
    screen_.WriteText(Blanks(78), 2, 12, box);
    screen_.WriteText(std::string("Immediate data write/VERIFICATION is now turned ") +
                          (on ? "ON. " : "OFF.") + "         Press a key ...",
                      3, 12, box);
    keys_.ReadCommandCode(code);
    if (code == code::kExtended) keys_.ReadExtended(code);
    if (code == code::Ctrl('V')) {
      // on was read at the top of this pass, so settings and storage receive the same new value.
      settings_.SetWriteVerification(!on);
      storage_.SetWriteVerification(!on);
    } else if (code == code::Ctrl('A') && !context_.personEdited) {
      // Not offered while a person is being edited. The dialogue returns kNoOp, which closes the
      // box, or Ctrl-V after a wrong password, which repeats the loop without toggling
      // verification, since that test is already past.
      LockDialogue(code);
    }
  } while (code == code::Ctrl('V'));
  screen_.popups().CloseMessageBox(code);
}

// Ctrl-A flips the wanted state and any other key settles it. From an open database, one Ctrl-A
// asks for a new password; two return to the starting state and ask for nothing.
void SystemTools::LockDialogue(uint8_t& code) {
  bool wanted = storage_.ReadOnly();
  const WindowRect window = screen_.CurrentWindow();
  screen_.SetWindow(WindowRect{1, 1, 79, 25});
  const uint8_t box = screen_.Colour(colour::kMessageBox);
  for (;;) {
    screen_.WriteText(std::string("User ACCESS to changing these records IN ANY WAY is ") +
                          (wanted ? "DENIED." : "OPEN.  ") + " Press a key ...",
                      3, 12, box);
    uint8_t k = keys_.ReadCommandCode();
    if (k == code::kExtended) keys_.ReadExtended(k);
    if (k == code::Ctrl('A')) {
      wanted = !wanted;
      continue;
    }
    keys_.EmptyKeyboard(k);
    break;
  }
  code = code::kNoOp;
  if (wanted != storage_.ReadOnly()) {
    context_.locked = wanted;
    const uint8_t normal = screen_.Colour(colour::kNormal);
    screen_.WriteText(Blanks(78), 2, 12, normal);
    screen_.WriteText("Enter your     PASSWORD :", 5, 12, normal);
    // The word fits the gap in the prompt: "Enter your" ends at column 14 and PASSWORD starts at
    // 20, so columns 16 to 18 are free.
    screen_.WriteText(wanted ? "NEW" : "OLD", 16, 12, screen_.Colour(colour::kNotice));
    screen_.ShowCursor();
    std::string typed, noDitto;
    uint8_t key = 0;
    editor_.SetMasked(true);
    editor_.EditField(typed, noDitto, 10, 30, 12, MakeKeySet({code::kEnter, code::kF10}), key);
    // Masking belongs to the shared editor, so it is switched off at once or later fields would be
    // masked too.
    editor_.SetMasked(false);
    if (wanted) {
      password_ = typed;
      storage_.SetReadOnly(true);
      context_.readOnly = true;
    } else if (typed == password_) {
      storage_.SetReadOnly(false);
      context_.readOnly = false;
      password_.clear();
    } else {
      // The lock stays on; the dialogue comes back for another try.
      screen_.sound().ErrorBeep();
      code = code::Ctrl('V');
    }
  }
  if (!screen_.popups().InsideWindow() && !context_.statusScreenShown) ShowLockRow();
  screen_.SetWindow(window);
  screen_.HideCursor();
  // Paints row 12 in the box's colour again, over the strip used by the password prompt.
  screen_.WriteText(Blanks(78), 2, 12, box);
}

void SystemTools::ShowLockRow() {
  if (storage_.ReadOnly()) {
    screen_.WriteText(" CHANGES WILL NOT BE STORED ", 27, 1, screen_.Colour(colour::kNotice));
  } else {
    // The rule is 28 characters, the length of the notice, so it covers columns 27 to 54 exactly.
    screen_.WriteText(std::string(28, '\xCD'), 27, 1, screen_.Colour(colour::kNormal));
  }
}

// Writes the whisper at a random cell of the 80 by 25 screen; the whole-screen window must be set.
void SystemTools::Shh() {
  std::uniform_int_distribution<int> cell(0, 1999), entry(1, 9);
  int c = cell(random_);
  while (c >= 876 && c <= 1039) c = cell(random_);
  const std::string text = "shhhhhh...";
  const int col = c % 80 + 1, row = c / 80 + 1;
  // Clipped at the last cell of the screen.
  const int room = std::min<int>(static_cast<int>(text.size()), 2001 - ((row - 1) * 80 + col));
  screen_.WriteText(text.substr(0, static_cast<size_t>(room)), col, row,
                    screen_.Colour(entry(random_)));
}

void SystemTools::CalmingScreen(uint8_t& code) {
  platform::Machine& m = screen_.machine();
  ScreenBuffer saved;
  screen_.SaveScreen(saved);
  const WindowRect window = screen_.CurrentWindow();
  screen_.SetWindow(kWholeScreen);
  m.crt.SetTextAttr(screen_.Colour(colour::kNormal));
  screen_.ClearRows(1, 25);
  screen_.HideCursor();
  const uint8_t text = screen_.Colour(colour::kHighlight);
  screen_.WriteText("There, there... everything is going to be just fine.", 6, 12, text);
  screen_.WriteText("You just press ANY key, but only when YOU really want to...", 10, 13, text);
  m.Delay(1600);
  struct Note {
    int hz, ms;
  };
  static constexpr Note kTune[] = {
      {880, 400}, {831, 400}, {554, 400}, {740, 400}, {659, 400}, {440, 400}, {494, 1000},
      {554, 200}, {587, 1000}, {0, 200},  {370, 800}, {415, 200}, {440, 200}, {494, 200},
      {554, 200}, {587, 200}, {659, 200}, {740, 200}, {831, 200}, {1108, 2400}};
  for (const Note& n : kTune) {
    // A frequency of 0 is a rest: it passes in silence and without a whisper.
    if (n.hz == 0) {
      m.Delay(n.ms);
      continue;
    }
    Shh();
    m.speaker.Sound(n.hz);
    m.Delay(n.ms);
    m.speaker.NoSound();
  }
  // The keyboard is first looked at after the tune, which lasts 9600 ms. A key pressed during it
  // skips this loop, and the key stays unread until the closing tones are over.
  while (!keys_.KeyWaiting()) {
    Shh();
    m.Delay(400);
  }
  m.Delay(800);
  const auto tone = [&m](int hz, int on, int off) {
    m.speaker.Sound(hz);
    m.Delay(on);
    m.speaker.NoSound();
    // The last tone passes 0 and so ends without a pause.
    if (off > 0) m.Delay(off);
  };
  for (int figure = 0; figure < 2; ++figure) {
    for (int i = 0; i < 4; ++i) tone(880, 100, 100);
    tone(880, 50, 50);
    for (int i = 0; i < 2; ++i) tone(1318, 100, 100);
    tone(1108, 50, 50);
  }
  tone(880, 600, 0);
  keys_.ReadCommandCode(code);
  // Takes the second half of an extended key, which would otherwise be read as the next command.
  if (code == code::kExtended) keys_.ReadScan();
  screen_.ShowCursor();
  screen_.SetWindow(window);
  screen_.RestoreScreen(saved);
  code = code::kNoOp;
}

}  // namespace kscrib
