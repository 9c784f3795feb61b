/*
 * Shows and edits a form field that holds a line's record number instead of its text. Editing
 * loads the text, runs the line editor and turns the result back into a reference through the
 * pools.
 */
#include "kscrib/textlines/text_line_field.h"

#include "kscrib/entry/line_editor.h"
#include "kscrib/screen/screen.h"

namespace kscrib {

// Nothing is drawn when the reference names no line in use.
void TextLineFields::ShowTextLine(RecordFile& pool, uint16_t reference, int col, int row) {
  TextLineRecord record;
  if (pools_.ReadLine(pool, reference, &record)) {
    screen_.WriteText(record.text, col, row, screen_.Colour(colour::kNormal));
  }
}

void TextLineFields::EditTextLineField(RecordFile& pool, PoolKind kind, uint16_t& reference,
                                      std::string& ditto, int col, int row,
                                      const KeySet& exitKeys, uint8_t& code,
                                      bool releaseEmptied) {
  int maxLength = PoolMaxText(kind);
  std::string text;
  if (pool.ValidRecordNumber(reference)) {
    TextLineRecord record;
    if (!pools_.ReadLine(pool, reference, &record)) {
      // The line was deleted: the field forgets it and is passed over.
      reference = 0;
      code = code::kEnter;
      return;
    }
    text = record.text;
  } else {
    reference = 0;
  }
  // An unchanged text must not reach FindOrAddLine: it would find the field's own line and mark it
  // shared for good.
  const std::string before = text;
  editor_.EditField(text, ditto, maxLength, col, row, exitKeys, code);
  // ReleaseTextLine rebuilds the key from the stored text, so the text must be cut before its key
  // is made.
  if (text.size() > size_t(maxLength)) text.resize(size_t(maxLength));
  if (text == before) return;
  if (text.empty()) {
    // The release needs the old number, so it comes before the reference is cleared.
    if (releaseEmptied) pools_.ReleaseTextLine(pool, reference, kind);
    reference = 0;
    return;
  }
  // The line the field had before stays as it is.
  bool added = false;
  reference = pools_.FindOrAddLine(pool, kind, text, &added);
  if (added) {
    screen_.PaintAttributes(int(text.size()), col, row, screen_.Colour(colour::kTitle));
  }
}

}  // namespace kscrib
