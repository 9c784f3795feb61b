/*
 * Holds a note as a list of screen lines and keeps them word-wrapped. A line that ends in
 * kParagraphMark ends its paragraph; any other line runs on into the next. Loading goes through
 * StartLoad, AppendFileLine for each file line and FinishLoad. The editing methods change the
 * lines at the cursor, re-wrap where needed and return a NoteChange with the lines touched. They
 * count on a last line that ends with a mark. line and col start at 1, so an index is one less.
 */
#include "kscrib/notes/history_text.h"

#include <algorithm>

namespace kscrib {

namespace {

constexpr size_t kWidth = kNoteColumns;
const std::string kMarkLine(1, kParagraphMark);

bool Blank(char c) { return c == ' ' || c == kParagraphMark; }

}  // namespace

void NoteChange::Merge(const NoteChange& other) {
  if (other.first == 0) return;
  if (first == 0) {
    *this = other;
    return;
  }
  const bool same = SameShape() && other.SameShape();
  const int end = std::max(first + newCount, other.first + other.newCount);
  first = std::min(first, other.first);
  newCount = std::max(end - first, 1);
  // newCount is at least 1, so an oldCount of 0 never equals it and the merged change still shows
  // that lines moved. {2,1,2} with {2,1,1} gives first 2, newCount 2, oldCount 0.
  oldCount = same ? newCount : 0;
}

void NoteText::Reset() {
  lines_.assign(1, kMarkLine);
  line = 1;
  col = 1;
  clampColumn = false;
}

void NoteText::AppendFileLine(std::string_view text, bool last) {
  std::string rest(text);
  const auto append = [this](std::string piece) {
    if (piece.empty()) piece = kMarkLine;
    if (!lines_.empty()) {
      std::string& prev = lines_.back();
      if (prev != kMarkLine && prev.size() < kWidth) {
        // The file holds no marks, so paragraph ends are worked out from the widths. A line
        // without a trailing space needs one before the next word, which leaves 79 columns. For
        // "one" and then "two three", 79 >= 3 + 3 + 1, so "one" ended its paragraph.
        const size_t room = prev.back() == ' ' ? kWidth : kWidth - 1;
        const size_t space = piece.find(' ');
        // The first word would have fitted on the line before: that line ended a paragraph.
        if ((space != std::string::npos && room >= prev.size() + space + 1) ||
            piece == kMarkLine) {
          prev += kParagraphMark;
        } else if (prev.back() != ' ') {
          prev += ' ';
        }
      }
    }
    lines_.push_back(std::move(piece));
  };
  // A line of exactly 80 characters with no space at its end is split as well, or the next line's
  // first word would be glued to its last.
  while (rest.size() > kWidth || (rest.size() == kWidth && !last && rest.back() != ' ' &&
                                  rest.back() != kParagraphMark)) {
    const size_t space = rest.rfind(' ', kWidth - 1);
    // Without a space the piece is 79 characters; the next call of append adds the space that
    // fills column 80.
    const size_t cut = space == std::string::npos ? kWidth - 1 : space + 1;
    append(rest.substr(0, cut));
    rest.erase(0, cut);
  }
  append(std::move(rest));
}

void NoteText::FinishLoad() {
  if (lines_.empty()) {
    Reset();
    return;
  }
  std::string& last = lines_.back();
  if (last != kMarkLine) {
    if (last.size() < kWidth) {
      last += kParagraphMark;
    } else {
      lines_.push_back(kMarkLine);
    }
  }
  line = 1;
  col = 1;
}

void NoteText::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  if (lines_.empty()) lines_.assign(1, kMarkLine);
  line = 1;
  col = 1;
  clampColumn = false;
}

std::string NoteText::FileForm(const std::string& l) {
  if (!l.empty() && l.back() == kParagraphMark) return l.substr(0, l.size() - 1);
  return l;
}

bool NoteText::EndsWithMark(int n) const {
  const std::string& l = Line(n);
  return !l.empty() && l.back() == kParagraphMark;
}

int NoteText::LastVisible(int n) const {
  return static_cast<int>(Line(n).size()) - (EndsWithMark(n) ? 1 : 0);
}

char NoteText::CharAt(int n, int c) const {
  const std::string& l = Line(n);
  return c >= 1 && c <= static_cast<int>(l.size()) ? l[static_cast<size_t>(c - 1)] : ' ';
}

// Starts one line higher when that line belongs to the same paragraph, because a shorter first
// word on line n may now fit at its end.
int NoteText::WrapStart(int n) const { return n > 1 && !EndsWithMark(n - 1) ? n - 1 : n; }

void NoteText::ClampColumn() {
  const int len = static_cast<int>(Line(line).size());
  col = std::clamp(col, 1, EndsWithMark(line) ? std::max(len, 1) : len + 1);
}

// Lays the paragraph out again from line `from`. Old lines are gathered in buf, pieces are cut off
// it into out, and the cursor travels along as an offset in buf, so that it stays with its
// character. Old lines after `dirty` did not change and may be kept.
NoteChange NoteText::Rewrap(int from, int dirty) {
  const size_t s = static_cast<size_t>(from - 1);
  size_t next = s;              // the next old line to take
  std::string buf;              // text taken and not yet laid out
  size_t lastStart = 0;         // where the old line taken last starts in buf (npos: gone)
  size_t lastIndex = s;         // that line's index
  long cursor = -1;             // the cursor's offset in buf while it is there
  int newLine = 0, newCol = 0;  // where the cursor went (0: not in the re-wrapped lines)
  std::vector<std::string> out;
  const auto take = [&] {
    lastStart = buf.size();
    lastIndex = next;
    if (static_cast<int>(next) + 1 == line) cursor = static_cast<long>(buf.size()) + col - 1;
    buf += lines_[next++];
  };
  const auto place = [&](size_t row, long offset) {
    newLine = static_cast<int>(s + row) + 1;
    newCol = static_cast<int>(offset) + 1;
    cursor = -1;
  };
  take();
  bool keptRest = false;  // buf is an old line that stays as it was, with those after it
  for (;;) {
    const bool marked = !buf.empty() && buf.back() == kParagraphMark;
    const size_t visible = buf.size() - (marked ? 1 : 0);
    if (visible <= kWidth && (marked || next >= lines_.size())) {
      if (!marked) buf += kParagraphMark;  // the text's last line ends its paragraph
      break;
    }
    if (visible <= kWidth) {
      // Even an unmarked line that fits has to take the next one, as words from there may move up.
      take();
      continue;
    }
    // The wrap point: the last space at or before column 80; without one a space is put
    // in at column 80 and the line broken after it.
    const size_t space = buf.rfind(' ', kWidth - 1);
    const bool inserted = space == std::string::npos;
    const size_t consumed = inserted ? kWidth - 1 : space + 1;
    std::string piece = buf.substr(0, consumed);
    if (inserted) piece += ' ';
    if (cursor >= 0) {
      if (cursor < static_cast<long>(consumed)) {
        place(out.size(), cursor);
      } else {
        cursor -= static_cast<long>(consumed);
      }
    }
    out.push_back(std::move(piece));
    buf.erase(0, consumed);
    lastStart = lastStart != std::string::npos && lastStart >= consumed
                    ? lastStart - consumed
                    : std::string::npos;
    // The break fell where an old line beyond the change begins: that line and the rest of
    // the paragraph are wrapped already.
    if (lastStart == 0 && static_cast<int>(lastIndex) + 1 > dirty) {
      next = lastIndex;
      keptRest = true;
      break;
    }
  }
  if (cursor >= 0) {
    place(out.size(), std::min<long>(cursor, static_cast<long>(buf.size()) - (keptRest ? 0 : 1)));
  }
  if (!keptRest) out.push_back(std::move(buf));

  const int oldCount = static_cast<int>(next - s);
  const int newCount = static_cast<int>(out.size());
  NoteChange change{from, oldCount, newCount};
  if (oldCount == newCount) {
    std::move(out.begin(), out.end(), lines_.begin() + static_cast<long>(s));
  } else {
    lines_.erase(lines_.begin() + static_cast<long>(s), lines_.begin() + static_cast<long>(next));
    lines_.insert(lines_.begin() + static_cast<long>(s), std::make_move_iterator(out.begin()),
                  std::make_move_iterator(out.end()));
  }
  if (newLine != 0) {
    line = newLine;
    col = std::clamp(newCol, 1, static_cast<int>(kWidth) + 1);
  } else if (line > static_cast<int>(s) + oldCount) {
    line += newCount - oldCount;
  }
  return change;
}

NoteChange NoteText::Type(char ch, bool insert) {
  if (clampColumn) ClampColumn();
  clampColumn = false;
  std::string& l = lines_[static_cast<size_t>(line - 1)];
  size_t at = std::min(static_cast<size_t>(col - 1), static_cast<size_t>(LastVisible(line)));
  if (!insert && at < l.size() && l[at] != kParagraphMark) l.erase(at, 1);
  l.insert(at, 1, ch);
  col = static_cast<int>(at) + 2;
  return Rewrap(WrapStart(line), line);
}

NoteChange NoteText::Enter() {
  clampColumn = false;
  std::string& l = lines_[static_cast<size_t>(line - 1)];
  if (l == kMarkLine) {
    lines_.insert(lines_.begin() + line, kMarkLine);
    ++line;
    col = 1;
    return NoteChange{line - 1, 1, 2};
  }
  const size_t at = std::min(static_cast<size_t>(col - 1), static_cast<size_t>(LastVisible(line)));
  std::string rest = l.substr(at);
  l.erase(at);
  l += kParagraphMark;
  const int cut = line;
  NoteChange change{cut, 1, 1};
  // rest is empty when the cursor stood behind an unmarked line: the next line then already begins
  // the new paragraph. The text's last line has a mark, so there rest is never empty.
  if (!rest.empty()) {
    lines_.insert(lines_.begin() + cut, std::move(rest));
    change = NoteChange{cut, 1, 2};
  }
  // The cursor goes to the start of the rest; the first part may now fit on the line before.
  line = cut + 1;
  col = 1;
  // The part above goes first: Rewrap shifts line when lines above it join, so the second call
  // still starts at the rest.
  change.Merge(Rewrap(WrapStart(cut), cut));
  change.Merge(Rewrap(line, line));
  line = std::min(line, LineCount());
  col = 1;
  return change;
}

NoteChange NoteText::Backspace() {
  clampColumn = false;
  ClampColumn();
  if (line == 1 && col == 1) return {};
  NoteChange change;
  if (col == 1) {
    std::string& prev = lines_[static_cast<size_t>(line - 2)];
    // Taking away the mark joins two paragraphs, taking away the wrap space joins two words;
    // Rewrap then closes the gap.
    prev.pop_back();  // its mark or its trailing space
    --line;
    col = static_cast<int>(prev.size()) + 1;
    change = NoteChange{line, 2, 2};
    if (prev.empty()) {
      lines_.erase(lines_.begin() + line - 1);
      col = 1;
      change = NoteChange{line, 2, 1};
    }
  } else {
    lines_[static_cast<size_t>(line - 1)].erase(static_cast<size_t>(col - 2), 1);
    --col;
    change = NoteChange{line, 1, 1};
  }
  change.Merge(Rewrap(WrapStart(line), line));
  return change;
}

NoteChange NoteText::Delete() {
  clampColumn = false;
  std::string& l = lines_[static_cast<size_t>(line - 1)];
  const size_t at = static_cast<size_t>(col - 1);
  if (line == LineCount() && at + 1 >= l.size()) return {};
  NoteChange change;
  if (l == kMarkLine) {
    lines_.erase(lines_.begin() + line - 1);
    col = 1;
    return NoteChange{line, 2, 1};
  }
  // Behind the last character of an unmarked line, the one to delete is the first of the next
  // line. Deleting a mark is a plain erase, and Rewrap makes "abcd" of the paragraphs "ab" and
  // "cd".
  if (at >= l.size()) {
    ++line;
    col = 1;
    lines_[static_cast<size_t>(line - 1)].erase(0, 1);
    change = NoteChange{line - 1, 2, 2};
  } else {
    l.erase(at, 1);
    change = NoteChange{line, 1, 1};
  }
  if (lines_[static_cast<size_t>(line - 1)].empty()) {
    lines_.erase(lines_.begin() + line - 1);
    line = std::max(1, line - 1);
    col = static_cast<int>(Line(line).size()) + 1;
    change = NoteChange{line, 2, 1};
  }
  change.Merge(Rewrap(WrapStart(line), line));
  return change;
}

NoteChange NoteText::InsertLines(const std::vector<std::string>& inserted) {
  if (inserted.empty()) return {};
  const int first = line;
  lines_.insert(lines_.begin() + first - 1, inserted.begin(), inserted.end());
  const int after = first + static_cast<int>(inserted.size());
  NoteChange change{first, 0, static_cast<int>(inserted.size())};
  // The line after the pasted ones is pulled up, then the first pasted line.
  line = after;
  col = 1;
  // From the bottom up, so that joining lines at the lower seam cannot shift the number of the
  // first pasted line.
  change.Merge(Rewrap(WrapStart(after), after));
  line = first;
  col = 1;
  change.Merge(Rewrap(WrapStart(first), first));
  return change;
}

std::vector<std::string> NoteText::CutLines(int first, int last, NoteChange* change) {
  first = std::clamp(first, 1, LineCount());
  last = std::clamp(last, first, LineCount());
  std::vector<std::string> cut(lines_.begin() + first - 1, lines_.begin() + last);
  lines_.erase(lines_.begin() + first - 1, lines_.begin() + last);
  NoteChange c{first, last - first + 1, 0};
  if (lines_.empty()) {
    Reset();
    if (change) *change = NoteChange{1, 1, 0};
    return cut;
  }
  line = first;
  col = 1;
  if (line > LineCount()) {
    line = LineCount();
    col = static_cast<int>(Line(line).size());
  }
  if (line == LineCount()) {
    std::string& l = lines_.back();
    // The new last line may have been a wrapped one; its trailing space gives way to the mark that
    // has to end the text.
    if (!l.empty() && l.back() == ' ') l.pop_back();
    if (l.empty() || l.back() != kParagraphMark) l += kParagraphMark;
    col = std::clamp(col, 1, static_cast<int>(l.size()));
    c.Merge(NoteChange{line, 1, 1});
  } else {
    c.Merge(Rewrap(WrapStart(line), line));
  }
  if (change) *change = c;
  return cut;
}

void NoteText::Left() {
  clampColumn = true;
  if (col > 1) {
    --col;
  } else if (line > 1) {
    --line;
    // Column 80 whatever the length of the line above; clampColumn asks for the column to be
    // brought back to the line's real end later.
    col = kNoteColumns;
  }
}

void NoteText::Right() {
  clampColumn = true;
  if (line == LineCount() && col >= static_cast<int>(Line(line).size())) return;
  if (col >= kNoteColumns) {
    if (line < LineCount()) {
      ++line;
      col = 1;
    }
  } else {
    ++col;
  }
}

void NoteText::Up() {
  if (line > 1) {
    --line;
    clampColumn = true;
  } else {
    col = 1;
  }
}

void NoteText::Down() {
  if (line < LineCount()) {
    ++line;
    clampColumn = true;
  } else {
    col = std::max(1, static_cast<int>(Line(line).size()));
  }
}

void NoteText::Home() {
  col = 1;
  clampColumn = false;
}

void NoteText::End() {
  const int len = static_cast<int>(Line(line).size());
  // "abc" with its mark gives column 4, on the mark; a full line gives 80, not 81.
  col = len >= kNoteColumns ? kNoteColumns : EndsWithMark(line) ? std::max(len, 1) : len + 1;
  clampColumn = false;
}

void NoteText::WordLeft() {
  clampColumn = true;
  const auto at = [this](int ln, int c) { return CharAt(ln, c); };
  const auto back = [&] {
    if (col > 1) {
      --col;
      return true;
    }
    if (line == 1) return false;
    --line;
    col = std::max(1, static_cast<int>(Line(line).size()));
    return true;
  };
  if (!back()) return;
  // One step was taken already, so a cursor at the start of a word leaves it: from the t of "one
  // two" to the space, to e, then back to o. Blank counts the mark, so the search crosses
  // paragraphs.
  while (Blank(at(line, col)) && back()) {
  }
  while (col > 1 && !Blank(at(line, col - 1))) --col;
}

void NoteText::WordRight() {
  clampColumn = true;
  const auto at = [this](int ln, int c) { return CharAt(ln, c); };
  const auto forward = [&] {
    const int len = static_cast<int>(Line(line).size());
    if (line == LineCount() && col >= len) return false;
    if (col < len) {
      ++col;
    } else {
      ++line;
      col = 1;
    }
    return true;
  };
  // Leaves the rest of the current word, then skips blanks up to the next one; at the mark of the
  // last line forward fails and both loops end there.
  while (!Blank(at(line, col)) && forward()) {
  }
  while (Blank(at(line, col)) && forward()) {
  }
}

}  // namespace kscrib
