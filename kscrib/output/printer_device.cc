#include "kscrib/output/printer_device.h"

#include "kscrib/text/text.h"

namespace kscrib {

namespace ps = platform::printer_status;

namespace {

constexpr uint8_t kFailureBits = ps::kTimeOut | ps::kIoError | ps::kOutOfPaper;
// A busy printer that answers with one of these is off or unplugged: no use polling it.
bool Dead(uint8_t status) { return status == 0x00 || status == 0x28 || status == 0xC8; }
// How long the end of a job may keep the port busy before the user is asked.
constexpr int kJobEndWaitMs = 30000;
constexpr int kJobEndPollMs = 10;

}  // namespace

bool PrinterDevice::Ready() {
  const uint8_t s = port_.Status();
  return (s & ps::kSelected) != 0 && (s & ps::kIoError) == 0;
}

int PrinterDevice::AttemptsFor(int hundredths) {
  const int t = hundredths < 1 ? 1 : hundredths;  // a machine too fast to measure counts as 1
  const int factor = t < 384 ? 384 / t : 1;
  return factor * 4096;
}

void PrinterDevice::MeasureAttempts() {
  platform::Clock& clock = keys_.screen().machine().clock;
  const platform::DateTime a = clock.Now();
  volatile int counter = 0;
  for (int i = 0; i < 16384; ++i) counter = counter + 1;
  const platform::DateTime b = clock.Now();
  int start = a.second * 100 + a.hundredths;
  int end = b.second * 100 + b.hundredths;
  if (end < start) end += 6000;  // the second count wrapped
  attempts_ = AttemptsFor(end - start);
}

PrinterDevice::Outcome PrinterDevice::SendChar(uint8_t c) {
  for (;;) {
    int attempts = 0;
    uint8_t status = port_.Status();
    while ((status & ps::kNotBusy) == 0) {
      status = port_.Status();
      if (Dead(status)) attempts = attempts_;
      if (++attempts > attempts_) {
        if (!NotResponding()) return Outcome::kDiverted;
        attempts = 0;
      }
      status = port_.Status();
    }
    if ((port_.Send(c) & kFailureBits) == 0) return Outcome::kSent;
    if (!NotResponding()) return Outcome::kDiverted;
  }
}

PrinterDevice::Outcome PrinterDevice::EndJob() {
  platform::Machine& m = keys_.screen().machine();
  uint8_t status = port_.Flush();
  int waited = 0;
  for (;;) {
    if ((status & kFailureBits) != 0 || waited >= kJobEndWaitMs) {
      if (!NotResponding()) {
        port_.Drop();
        return Outcome::kDiverted;
      }
      waited = 0;
    } else if ((status & ps::kNotBusy) != 0) {
      return Outcome::kSent;
    } else {
      m.clock.Delay(kJobEndPollMs);
      waited += kJobEndPollMs;
    }
    status = port_.Status();
  }
}

bool PrinterDevice::NotResponding() {
  Screen& screen = keys_.screen();
  platform::Machine& m = screen.machine();
  const uint8_t cursorStart = m.video.CursorStart(), cursorEnd = m.video.CursorEnd();
  screen.HideCursor();
  // Rows 11-13 are kept here, not in the screen's message save, which may hold the rows of
  // another box (the Ctrl-P dialogue, a capture in rows 2-4) still open.
  screen.ReadCells(Screen::Offset(1, 11), saved_.data(), 240);
  screen.PutCells(screen.popups().MessageBoxImage().data(), Screen::Offset(1, 11), 240);
  uint8_t code = 0;
  keys_.EmptyKeyboard(code);
  const uint8_t attr = screen.Colour(colour::kMessageBox);
  screen.WriteCentred("PRINTER IS NOT RESPONDING. FIX & PRESS A KEY.", 12,
                      static_cast<uint8_t>(attr ^ 0x80));
  int64_t lastBeep = m.clock.Millis();
  screen.sound().SingleBeep();
  while (!m.keyboard.WaitKey(10)) {
    if (m.clock.Millis() - lastBeep >= 2000) {
      screen.sound().SingleBeep();
      lastBeep = m.clock.Millis();
    }
  }
  keys_.ReadCommandCode(code);
  const bool retry = code != code::Ctrl('P');
  if (retry) {
    m.keyboard.Flush();
    port_.Retry();
  } else {
    screen.WriteText(Blanks(78), 2, 12, attr);
    screen.WriteCentred("REDIRECTING THE PRINTER OUTPUT TO THE KINSCRIBE TRASH CAN", 12, attr);
    screen.sound().ErrorBeep();
    m.Delay(2000);
  }
  screen.PutCells(saved_.data(), Screen::Offset(1, 11), 240);
  m.video.SetCursorShape(cursorStart, cursorEnd);
  return retry;
}

}  // namespace kscrib
