/*
 * Applies editing steps to one text and its cursor. Between steps the text holds at most max_
 * characters and the cursor never passes its end, which the indexing relies on. Restore reads
 * entry_, set once at construction, while Escape refills its own escBuffer_.
 */
#include "kscrib/entry/edit_buffer.h"

#include <algorithm>

namespace kscrib {

using Outcome = EditBuffer::Outcome;

EditBuffer::EditBuffer(std::string text, size_t max)
    : text_(std::move(text)), max_(std::clamp<size_t>(max, 1, 80)) {
  if (text_.size() > max_) text_.resize(max_);
  // Copied after the cut, so Restore cannot bring back more than max_ characters.
  entry_ = text_;
}

Outcome EditBuffer::Put(char ch, bool insert) {
  if (cur_ >= max_) return Outcome::kRefused;
  if (insert) {
    // Room is made first: with max 5, X inserted at cursor 2 of "abcde" gives "abXcd".
    if (text_.size() >= max_) text_.pop_back();
  } else if (cur_ < text_.size()) {
    text_.erase(cur_, 1);
  }
  text_.insert(cur_, 1, ch);
  ++cur_;
  return Outcome::kChanged;
}

Outcome EditBuffer::PutText(const std::string& more, bool insert) {
  cur_ = std::min(cur_, text_.size());
  // Only as many characters go as come in: "XY" over "abcdef" at cursor 1 gives "aXYdef", cursor
  // 3.
  if (!insert) text_.erase(cur_, std::min(more.size(), text_.size() - cur_));
  text_.insert(cur_, more);
  if (text_.size() > max_) text_.resize(max_);
  cur_ = std::min(cur_ + more.size(), max_);
  return Outcome::kChanged;
}

Outcome EditBuffer::Backspace() {
  if (cur_ == 0) return Outcome::kMoved;
  text_.erase(cur_ - 1, 1);
  --cur_;
  return Outcome::kChanged;
}

Outcome EditBuffer::Delete() {
  if (cur_ >= text_.size()) return Outcome::kRefused;
  text_.erase(cur_, 1);
  return Outcome::kChanged;
}

Outcome EditBuffer::Left() {
  if (cur_ > 0) --cur_;
  return Outcome::kMoved;
}

Outcome EditBuffer::Right() {
  if (cur_ < text_.size()) ++cur_;
  return Outcome::kMoved;
}

Outcome EditBuffer::Home() {
  cur_ = 0;
  return Outcome::kMoved;
}

Outcome EditBuffer::End() {
  cur_ = text_.size();
  return Outcome::kMoved;
}

Outcome EditBuffer::WordLeft() {
  if (cur_ > 0 && SpaceBefore(cur_)) {
    while (cur_ > 1 && SpaceBefore(cur_)) --cur_;
  }
  while (cur_ > 0 && !SpaceBefore(cur_)) --cur_;
  return Outcome::kMoved;
}

// From the start of "ab  cd" the first loop stops just past the first space, at 3, and the second
// moves on to the c at 4.
Outcome EditBuffer::WordRight() {
  if (cur_ < text_.size()) {
    ++cur_;
    while (cur_ < text_.size() && !SpaceBefore(cur_)) ++cur_;
  }
  while (cur_ < text_.size() && text_[cur_] == ' ') ++cur_;
  return Outcome::kMoved;
}

Outcome EditBuffer::Escape() {
  cur_ = 0;
  if (!text_.empty()) {
    // Text typed after one Esc replaces the saved text at the next.
    escBuffer_ = text_;
    text_.clear();
  } else {
    text_ = escBuffer_;
  }
  return Outcome::kChanged;
}

Outcome EditBuffer::Restore() {
  cur_ = 0;
  text_ = entry_;
  return Outcome::kChanged;
}

Outcome EditBuffer::CutToEnd() {
  text_.erase(std::min(cur_, text_.size()));
  return Outcome::kChanged;
}

void EditBuffer::MoveTo(size_t at) { cur_ = std::min(at, text_.size()); }

void EditBuffer::Replace(std::string text) {
  text_ = std::move(text);
  if (text_.size() > max_) text_.resize(max_);
  cur_ = text_.size();
}

}  // namespace kscrib
