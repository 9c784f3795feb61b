// The text of a person's history notes in memory: lines of up to 80 visible characters, each
// ending with the paragraph mark (the paragraph ends there), a space (it goes on in the next
// line) or neither (a full 80-character line). The last line always ends with the mark; an
// empty text is one line holding only the mark. Every edit re-wraps the paragraph around the
// cursor so that each line holds as many words as fit in 80 columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kscrib {

inline constexpr char kParagraphMark = '\x11';
inline constexpr int kNoteColumns = 80;
// The lines the notes and the paste buffer may hold together; past it the editor is out of
// memory and a file is loaded only in part.
inline constexpr size_t kNoteLineBudget = 30000;

// What an edit changed: the first line (from 1), and how many old lines were replaced by how
// many new ones. first 0: nothing changed.
struct NoteChange {
  int first = 0;
  int oldCount = 0;
  int newCount = 0;
  bool SameShape() const { return oldCount == newCount; }
  void Merge(const NoteChange& other);
};

class NoteText {
 public:
  NoteText() { Reset(); }

  // One line holding only the mark, cursor at line 1, column 1.
  void Reset();
  // ---- loading, a file line at a time ----
  void StartLoad() { lines_.clear(); }
  // Cuts a file line into lines of 80 columns and restores the paragraphs. The file's last
  // line, when it has exactly 80 characters, stays whole.
  void AppendFileLine(std::string_view line, bool last = false);
  // A complete load: the last line ends the last paragraph.
  void FinishLoad();
  // Takes lines as they are held in memory (at least one), cursor at line 1, column 1.
  void SetLines(std::vector<std::string> lines);

  // ---- the lines, numbered from 1 ----
  int LineCount() const { return static_cast<int>(lines_.size()); }
  const std::string& Line(int n) const { return lines_[static_cast<size_t>(n - 1)]; }
  const std::vector<std::string>& Lines() const { return lines_; }
  // True when the text is one line holding only the mark.
  bool Empty() const { return lines_.size() == 1 && lines_[0] == std::string(1, kParagraphMark); }
  // The line as written to the file: without its mark.
  static std::string FileForm(const std::string& line);

  // ---- the cursor ----
  int line = 1;   // 1..LineCount()
  int col = 1;    // 1..81
  bool clampColumn = false;
  // Column to type at: at most the line's length when it ends with the mark, else length + 1.
  void ClampColumn();

  // ---- editing at the cursor; each returns what changed ----
  NoteChange Type(char ch, bool insert);
  NoteChange Enter();
  NoteChange Backspace();
  NoteChange Delete();
  // Inserts lines in front of the cursor line; the cursor goes to column 1 of the first.
  NoteChange InsertLines(const std::vector<std::string>& lines);
  // Takes lines first..last out (the text keeps at least one line); returns them.
  std::vector<std::string> CutLines(int first, int last, NoteChange* change);

  // ---- cursor moves ----
  void Left();
  void Right();
  void Up();
  void Down();
  void Home();
  void End();
  void WordLeft();
  void WordRight();

  // Re-wraps the paragraph from line `from` on; lines up to `dirty` were changed and are
  // re-wrapped whatever happens. The cursor stays on its character.
  NoteChange Rewrap(int from, int dirty);

 private:
  int LastVisible(int n) const;  // visible length of line n
  char CharAt(int n, int c) const;  // a blank beyond the line
  bool EndsWithMark(int n) const;
  // The line where re-wrapping starts for a change on line n: the line before, when it
  // belongs to the same paragraph.
  int WrapStart(int n) const;

  std::vector<std::string> lines_;
};

}  // namespace kscrib
