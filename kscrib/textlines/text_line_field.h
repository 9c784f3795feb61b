// The field of a form that holds a text line: shown and edited with the line editor, the
// reference updated through the pools (a text found again is shared, a new one added and
// marked, an emptied field releases its line).
#pragma once

#include <cstdint>
#include <string>

#include "kscrib/screen/keys.h"
#include "kscrib/textlines/text_line.h"

namespace kscrib {

class LineEditor;
class Screen;

class TextLineFields {
 public:
  TextLineFields(TextLinePools& pools, Screen& screen, LineEditor& editor)
      : pools_(pools), screen_(screen), editor_(editor) {}

  // Writes the line's text at column, row in colour entry 1; nothing for no line.
  void ShowTextLine(RecordFile& pool, uint16_t reference, int col, int row);
  // Edits the line of a field and updates the reference: a text found again in the pool
  // makes the field point at that record, which becomes shared; a new text is added
  // (marked on the screen in colour entry 6) and indexed; an emptied field releases its
  // line (unless releaseEmptied is false: a form whose edit may be discarded releases it
  // itself once the edit is stored). A reference to a deleted record is cleared and the
  // field passed over (code Enter).
  void EditTextLineField(RecordFile& pool, PoolKind kind, uint16_t& reference,
                         std::string& ditto, int col, int row, const KeySet& exitKeys,
                         uint8_t& code, bool releaseEmptied = true);

 private:
  TextLinePools& pools_;
  Screen& screen_;
  LineEditor& editor_;
};

}  // namespace kscrib
