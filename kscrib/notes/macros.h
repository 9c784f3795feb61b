// Macros: 24 stored texts named A to X (MACROS.DAT records 25 to 48), typed into any field or
// the history notes with Ctrl-Enter, and made by highlighting part of the text being edited.
// The current letter lives for the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "kscrib/screen/keys.h"
#include "kscrib/storage/record_file.h"

namespace kscrib {

inline constexpr int kMacroLength = 80;

// Record n of MACROS.DAT as text of at most max characters; "" for a record the file lacks.
std::string MacroRecordText(RecordFile& macros, int n, size_t max);
void WriteMacroRecord(RecordFile& macros, int n, const std::string& text, size_t max);

// The text of macro letter ('A'..'X'); "" for another letter or a record the file lacks.
std::string MacroText(RecordFile& macros, char letter);
void StoreMacro(RecordFile& macros, char letter, const std::string& text);

class Macros {
 public:
  explicit Macros(KeyReader& keys) : keys_(keys), screen_(keys.screen()) {}

  char Letter() const { return letter_; }

  // Ctrl-Enter in a text shown from screen column col on row row, the cursor at offset
  // cursor: the picker box. Returns the text to insert, or nothing. A macro defined from a
  // highlight of the text puts the cursor back at the highlight's start.
  std::optional<std::string> Pick(RecordFile& macros, const std::string& text, size_t& cursor,
                                  int col, int row);
  // The list of all 24 macros; a letter typed there becomes the current macro.
  void MacroList(RecordFile& macros, uint8_t& code);

 private:
  void DrawBox(RecordFile& macros, int top);
  // Highlighting and storing; false when cancelled.
  bool Define(RecordFile& macros, const std::string& text, size_t& cursor, int col, int row,
              int prompt);
  bool ChooseLetter(RecordFile& macros, int prompt, char* chosen);

  KeyReader& keys_;
  Screen& screen_;
  char letter_ = 'A';
};

}  // namespace kscrib
