/*
 * Events enter buffer_ from the back end through Pump or directly through Push, and the read
 * methods all take them out through ReadEvent. Pump is also where the size limit, an ended paste
 * and a stop signal take effect on new input. An extended key read by ReadKey is split over two
 * calls, with pendingScan_ and scan_ holding the second half between them.
 */
#include "platform/keyboard.h"

namespace platform {

void Keyboard::CheckStop() {
  if (const int sig = backend_.StopSignal()) {
    backend_.BeginClosing();
    throw StopRequested(sig);
  }
}

void Keyboard::DropEndedPaste() {
  if (endedPaste_ == 0) return;
  std::erase_if(buffer_, [this](const KeyEvent& e) { return e.paste == endedPaste_; });
}

bool Keyboard::EndPaste(uint16_t paste) {
  // 0 marks typed keys, so accepting it here would throw away ordinary type-ahead.
  if (paste == 0) return false;
  endedPaste_ = paste;
  const size_t before = buffer_.size();
  DropEndedPaste();
  return buffer_.size() != before;
}

void Keyboard::Pump(int timeoutMs) {
  backend_.WaitInput(timeoutMs, buffer_);
  while (buffer_.size() > kBufferLimit) buffer_.pop_back();
  // Keys of an ended paste go before any caller tests buffer_, so they never count as a waiting
  // key.
  DropEndedPaste();
  CheckStop();
}

bool Keyboard::KeyPressed() {
  CheckStop();
  if (pendingScan_ || !buffer_.empty()) return true;
  Pump(0);
  return !buffer_.empty();
}

bool Keyboard::WaitKey(int ms) {
  if (KeyPressed()) return true;
  backend_.Show(video_);
  Pump(ms);
  return !buffer_.empty();
}

KeyEvent Keyboard::ReadEvent() {
  CheckStop();
  if (pendingScan_) {
    pendingScan_ = false;
    // The second half keeps the Ctrl flag and paste number of the event it was split from.
    return KeyEvent{0, scan_, lastCtrl_, lastPaste_};
  }
  // A Pump can leave the buffer empty, for instance when all it brought belonged to the ended
  // paste.
  while (buffer_.empty()) {
    backend_.Show(video_);
    Pump(-1);
  }
  KeyEvent e = buffer_.front();
  buffer_.pop_front();
  lastCtrl_ = e.ctrl;
  lastPaste_ = e.paste;
  return e;
}

uint8_t Keyboard::ReadKey() {
  if (pendingScan_) {
    pendingScan_ = false;
    return scan_;
  }
  KeyEvent e = ReadEvent();
  if (e.ascii == 0) {
    pendingScan_ = true;
    scan_ = e.scan;
  }
  return e.ascii;
}

Key Keyboard::ReadTypedKey() {
  const KeyEvent e = ReadEvent();
  return e.ascii == 0 ? ExtendedKey(e.scan) : CharKey(e.ascii);
}

void Keyboard::Push(const KeyEvent& e) {
  if (buffer_.size() < kBufferLimit) buffer_.push_back(e);
}

void Keyboard::Flush() {
  pendingScan_ = false;
  backend_.DiscardInput();
  buffer_.clear();
}

}  // namespace platform
