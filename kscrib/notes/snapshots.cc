/*
 * Appends copies of the whole screen to the screens file, behind its installed records, and shows
 * them again. Run draws a menu over three rows, puts those rows back, then passes the earlier
 * screen to Save or a starting record to View. The calls share current_, which AtStart sets from
 * the file and so must follow its opening. ReservedKey stands apart and shows a notice with a
 * tune.
 */
#include "kscrib/notes/snapshots.h"

#include <algorithm>
#include <array>
#include <string>

#include "kscrib/text/text.h"
#include "platform/dos_error.h"

namespace kscrib {

namespace {

constexpr int kFirst = ScreensFile::kInstalledRecords;  // record 12
constexpr uint8_t kBlink = 0x80;

void Tone(platform::Machine& m, int hz, int on, int off) {
  m.speaker.Sound(hz);
  m.Delay(on);
  m.speaker.NoSound();
  if (off > 0) m.Delay(off);
}

}  // namespace

// Records are numbered from 0, so the count is also the number of the next one to write. A closed
// or unreadable file gives 0, which is below kFirst and so means no snapshots to the callers.
int Snapshots::Count() {
  int count = 0;
  if (!screen_.screensFile().IsOpen() || screen_.screensFile().RecordCount(&count) != 0) return 0;
  return count;
}

void Snapshots::AtStart() { current_ = Count() > kFirst ? kFirst : 0; }

// A cell is two bytes, character then attribute. The colours are those in force at the call, and
// Read applies them to stored images as well.
void Snapshots::Neutralise(ScreenBuffer& image) const {
  const uint8_t hidden = screen_.Colour(colour::kStatusRow);
  const uint8_t shown = screen_.Colour(colour::kHighlight);
  for (int i = 0; i < kScreenCells; ++i) {
    if (image[static_cast<size_t>(2 * i + 1)] == hidden) {
      image[static_cast<size_t>(2 * i)] = ' ';
      image[static_cast<size_t>(2 * i + 1)] = shown;
    }
  }
}

bool Snapshots::Read(int record, ScreenBuffer& image) {
  if (record < kFirst || record >= Count()) return false;
  if (screen_.screensFile().Read(record, image.data()) != 0) return false;
  Neutralise(image);
  return true;
}

void Snapshots::Clear() {
  if (screen_.screensFile().IsOpen()) screen_.screensFile().Truncate(kFirst);
  current_ = 0;
  if (hooks_.cleared) hooks_.cleared();
}

void Snapshots::Save(const ScreenBuffer& before) {
  int64_t free = 0;
  platform::FileSystem& files = screen_.machine().files;
  // Exactly 6000 free bytes are refused, 6001 are enough.
  if (files.FreeSpace(".", &free) != platform::dos::kOk || free <= kSpaceNeeded) {
    screen_.sound().ErrorBeep();
    return;
  }
  ScreenBuffer image = before;
  Neutralise(image);
  const int count = Count();
  // Writing at the count appends: with 12 records the image becomes record 12. With a lower count
  // it would land among the installed screens.
  if (count < kFirst || screen_.screensFile().Write(count, image.data()) != 0) {
    screen_.sound().ErrorBeep();
    return;
  }
  // A later save leaves the current snapshot where it was.
  if (current_ == 0) current_ = kFirst;
}

int Snapshots::View(int record) {
  ScreenBuffer saved;
  screen_.SaveScreen(saved);
  for (;;) {
    const int last = Count() - 1;
    if (last < kFirst) break;
    record = std::clamp(record, kFirst, last);
    ScreenBuffer image;
    if (!Read(record, image)) break;
    screen_.RestoreScreen(image);
    screen_.WriteText("* SNAPSHOT *", 1, 1,
                      static_cast<uint8_t>(screen_.Colour(colour::kNotice) | kBlink));
    uint8_t k = keys_.ReadCommandCode();
    // Extended keys become the letters handled below; the others just show the record again.
    if (k == code::kExtended) {
      k = KeyReader::TranslateExtended(keys_.ReadScan());
      if (k == code::kPgDn) k = 'N';
      else if (k == scan::kPgUp) k = 'P';
      else if (k == code::kEnd) k = 'L';
      else if (k == code::kF10) k = 'Q';
      else continue;
    }
    if (k == 'Q' || k == 'D' || k == code::kEsc) break;
    // Both ends wrap: with records 12 to 14, N on 14 shows 12 and P on 12 shows 14.
    if (k == 'N') record = record >= last ? kFirst : record + 1;
    if (k == 'P') record = record <= kFirst ? last : record - 1;
    if (k == 'L') record = last;
  }
  screen_.RestoreScreen(saved);
  return record;
}

void Snapshots::Run(uint8_t& code) {
  ScreenBuffer before;
  // Taken before the box is drawn, so that a saved snapshot does not hold the menu.
  screen_.SaveScreen(before);
  // Three rows of 80 cells, 240 in all, take two bytes each.
  std::array<uint8_t, 480> rows{};
  screen_.ReadCells(Screen::Offset(1, 11), rows.data(), 240);
  const uint8_t frame = screen_.Colour(colour::kFrame);
  const std::string rule(78, '\xCD');
  screen_.WriteText("\xC9" + rule + "\xBB", 1, 11, frame);
  screen_.WriteText("\xBA" + Blanks(78) + "\xBA", 1, 12, frame);
  screen_.WriteText("\xC8" + rule + "\xBC", 1, 13, frame);
  screen_.WriteText(" SAVE-VIEW SCREEN SNAPSHOTS ", 27, 11, frame);
  const std::string prompt =
      "Select :  S)ave,  V)iew,  N)ext,  P)revious,  L)ast,  C)lear,  Q)uit";
  screen_.WriteText(prompt, 6, 12, frame);
  uint8_t k = 0;
  for (;;) {
    screen_.GotoCell(6 + static_cast<int>(prompt.size()), 12);
    k = keys_.ReadCommandCode();
    if (k == code::kExtended) {
      keys_.ReadScan();  // an extended key counts as nothing
      continue;
    }
    if (std::string("SVNPLCQ").find(static_cast<char>(k)) != std::string::npos ||
        k == code::kEsc) {
      break;
    }
  }
  // The box goes first, because View saves the screen it finds and restores that one.
  screen_.PutCells(rows.data(), Screen::Offset(1, 11), 240);
  if (k == 'S') {
    Save(before);
  } else if (k == 'C') {
    Clear();
  } else if (k == 'V' || k == 'N' || k == 'P' || k == 'L') {
    const int last = Count() - 1;
    if (current_ == 0 || last < kFirst) {
      screen_.sound().ErrorBeep();
    } else {
      // N, P and L move before the first image is shown: with records 12 and 13 and 12 current, P
      // opens on 13.
      int start = current_;
      if (k == 'N') start = current_ >= last ? kFirst : current_ + 1;
      if (k == 'P') start = current_ <= kFirst ? last : current_ - 1;
      if (k == 'L') start = last;
      current_ = View(start);
      if (hooks_.viewed) hooks_.viewed(current_);
    }
  }
  code = code::kNoOp;
}

void Snapshots::ReservedKey(uint8_t& code) {
  platform::Machine& m = screen_.machine();
  ScreenBuffer saved;
  screen_.SaveScreen(saved);
  m.crt.SetTextAttr(screen_.Colour(colour::kNormal));
  screen_.ClearRows(1, 25);
  screen_.WriteText("The F8 key is reserved for routines still under development.  Press a key ...",
                    3, 13, screen_.Colour(colour::kNormal));
  m.Delay(1000);
  struct Note {
    int hz, on, off;
  };
  static constexpr Note kFirstFive[] = {
      {659, 50, 150}, {587, 50, 150}, {554, 50, 150}, {587, 50, 150}, {659, 50, 550}};
  static constexpr Note kGroup[] = {{659, 25, 75}, {659, 25, 75}, {587, 50, 150}, {554, 50, 150},
                                    {494, 50, 150}};
  for (const Note& n : kFirstFive) Tone(m, n.hz, n.on, n.off);
  Tone(m, 659, 25, 75);
  Tone(m, 740, 25, 75);
  for (const Note& n : kFirstFive) Tone(m, n.hz, n.on, n.off);
  Tone(m, 659, 50, 150);
  for (int i = 0; i < 3; ++i) {
    for (const Note& n : kGroup) Tone(m, n.hz, n.on, n.off);
  }
  Tone(m, 440, 50, 0);
  // Keys typed during the tune are dropped, so that the notice waits for a new one.
  keys_.EmptyKeyboard(code);
  keys_.WaitAnyKey(code);
  screen_.RestoreScreen(saved);
  code = code::kNoOp;
}

}  // namespace kscrib
