#include "kscrib/output/screen_capture.h"

#include <array>

#include "kscrib/storage/fatal.h"
#include "platform/dos_error.h"

namespace kscrib {

char PlainChar(uint8_t ch, uint8_t attr, bool forPrinter) {
  if (attr == 0 || ch < 32) return ' ';
  if (ch <= 126) return static_cast<char>(ch);
  // Single codes are picked out before the ranges below, which would otherwise turn 205 into | and
  // not =. A corner such as 201 is not listed and ends as |.
  switch (ch) {
    case 174: return '<';
    case 175: return '>';
    case 193: case 194: case 196: case 208: case 210: return '-';
    case 202: case 203: case 205: case 207: case 209: return '=';
    default: break;
  }
  if (ch <= 173) return '*';
  if (forPrinter && ch >= 224) return '*';
  return '|';
}

std::string CapturedRow(const uint8_t* cells, bool converted, bool forPrinter) {
  // Starting from blanks, the unconverted branch needs to store visible cells only. It drops codes
  // below 32 too, so a cell holding 10 or 13 can't break the line.
  std::string row(80, ' ');
  for (int c = 0; c < 80; ++c) {
    const uint8_t ch = cells[c * 2], attr = cells[c * 2 + 1];
    if (converted) {
      row[static_cast<size_t>(c)] = PlainChar(ch, attr, forPrinter);
    } else if (attr != 0 && ch >= 32) {
      row[static_cast<size_t>(c)] = static_cast<char>(ch);
    }
  }
  return row;
}

void ScreenCapture::Begin(const char* notice) {
  Screen& screen = keys_.screen();
  screen.HideCursor();
  // Must come before the message rows open, or the notice would be part of the copy.
  screen.SaveScreen(screen.Buf(Buffer::kWork));
  screen.popups().OpenMessageRows();
  screen.WriteCentred(notice, 3, screen.Colour(colour::kNormal));
}

void ScreenCapture::End(Key& code) {
  Screen& screen = keys_.screen();
  screen.popups().RestoreMessageRows();
  keys_.EmptyKeyboard(code);
  screen.ShowCursor();
}

void ScreenCapture::ToTodayText(TextFileVar& today, bool& keep, bool converted, Key& code,
                                TextEncoding encoding) {
  Screen& screen = keys_.screen();
  int64_t free = 0;
  if (today.handle == platform::kNoHandle ||
      opener_.files().FreeSpace(channel_.dataDirectory(), &free) != platform::dos::kOk ||
      free < kFreeSpaceNeeded) {
    screen.sound().ErrorBeep();
    return;
  }
  keep = true;
  Begin(converted ? "********* CONVERTING AND SENDING THE SCREEN TO TODAY'S DISK FILE *********"
                  : "********* SENDING THE SCREEN TO TODAY'S DISK FILE *********");
  const ScreenBuffer& copy = screen.Buf(Buffer::kWork);
  auto line = [&](const std::string& text) {
    if (int rc = opener_.WriteLine(today, EncodedText(text, encoding))) throw RunTimeError(rc);
  };
  line("");
  for (int row = 1; row <= 25; ++row) {
    line(CapturedRow(copy.data() + Screen::Offset(1, row), converted, false));
  }
  line("");
  End(code);
}

void ScreenCapture::ToPrinter(Key& code) {
  Screen& screen = keys_.screen();
  Begin("************ CONVERTING AND PRINTING THE SCREEN ************");
  // A copy of its own: a not-responding printer must not change what is printed.
  const ScreenBuffer copy = screen.Buf(Buffer::kWork);
  channel_.WriteLine();
  for (int row = 1; row <= 25; ++row) {
    channel_.WriteLine(CapturedRow(copy.data() + Screen::Offset(1, row), true, true));
  }
  channel_.WriteLine();
  channel_.JobFinished();
  End(code);
}

void ScreenCapture::TypingToPrinter(LineEditor& editor, EntryContext& entry,
                                    const std::function<void(bool)>& hotKeysOff, int margin,
                                    Key& code) {
  Screen& screen = keys_.screen();
  const WindowRect window = screen.CurrentWindow();
  screen.SetWindow(kWholeScreen);
  std::array<uint8_t, 480> saved{};
  screen.ReadCells(Screen::Offset(1, 11), saved.data(), 240);
  screen.PutCells(screen.popups().MessageBoxImage().data(), Screen::Offset(1, 11), 240);
  screen.WriteCentred(" TYPING DIRECTLY TO THE PRINTER OUTPUT ", 11, screen.Colour(colour::kError));
  screen.WriteText(" F10 to Exit ", 67, 11, screen.Colour(colour::kMessageBox));
  if (hotKeysOff) hotKeysOff(true);
  entry.printerTyping = true;
  const KeySet ends = MakeKeySet({code::kEnter, code::kF10});
  Key key = code::kNoOp;
  do {
    std::string line, ditto;
    editor.EditField(line, ditto, 78, 2, 12, ends, key);
    if (key != code::kF10) {
      channel_.Blanks(margin);
      channel_.WriteLine(line);
    }
  } while (key != code::kF10);
  entry.printerTyping = false;
  screen.PutCells(saved.data(), Screen::Offset(1, 11), 240);
  keys_.EmptyKeyboard(code);
  screen.SetWindow(window);
  if (hotKeysOff) hotKeysOff(false);
  channel_.JobFinished();
}

}  // namespace kscrib
