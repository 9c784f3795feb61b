// The text of one field being edited and the cursor in it: the editing steps of the line
// editor, apart from the keys that choose them and from the screen.
#pragma once

#include <cstddef>
#include <string>

namespace kscrib {

class EditBuffer {
 public:
  // What an editing step did.
  enum class Outcome { kMoved, kChanged, kRefused };

  // text is cut to max characters (1..80).
  EditBuffer(std::string text, size_t max);

  const std::string& text() const { return text_; }
  size_t cursor() const { return cur_; }
  size_t max() const { return max_; }
  bool Full() const { return cur_ >= max_; }

  // A character at the cursor: inserted (the last character falls off a full field) or
  // over the character there.
  Outcome Put(char ch, bool insert);
  // Text at the cursor, as stored: inserted or over what is there, cut at the field's end.
  Outcome PutText(const std::string& more, bool insert);
  Outcome Backspace();
  Outcome Delete();  // refused at the end of the text
  Outcome Left();
  Outcome Right();
  Outcome Home();
  Outcome End();
  Outcome WordLeft();
  Outcome WordRight();
  // Esc: empties the field, keeping its text; on an empty field brings that text back.
  Outcome Escape();
  // Ctrl-[: the text the field had when editing began.
  Outcome Restore();
  // Ctrl-Y: cuts from the cursor to the end.
  Outcome CutToEnd();
  // Puts the cursor at offset at (at most the end of the text).
  void MoveTo(size_t at);
  // Replaces the whole text, the cursor after it.
  void Replace(std::string text);

 private:
  bool SpaceBefore(size_t at) const { return text_[at - 1] == ' '; }

  std::string text_;
  size_t max_;
  size_t cur_ = 0;
  std::string entry_;      // the text when editing began
  std::string escBuffer_;  // the text Esc took away
};

}  // namespace kscrib
