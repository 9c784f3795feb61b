// Folder kscrib/entry/ (library kscrib_entry): data entry. The line editor, the prompts, the
// key sets that prompts and fields accept (key_sets.h) and the HotKeys interface through
// which they reach the dispatcher without knowing the frame.
//
// The field editor through which every typed value is entered: insert or overwrite typing,
// word movement, the undo keys, the ditto key, macro insertion and numeric fields; and the
// number field, the person-number prompt, the linked-person field and the insert indicator.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kscrib/entry/edit_buffer.h"
#include "kscrib/entry/hot_keys.h"
#include "kscrib/screen/keys.h"

namespace kscrib {

// The slots that later parts of the program fill.
struct EntryHooks {
  // Ctrl-Enter: runs the macro picker over the field's text (shown from column col on row
  // row) with the cursor at offset cursor, which a macro defined from the text moves; the
  // chosen macro's text, or nothing.
  std::function<std::optional<std::string>(const std::string& text, size_t& cursor, int col,
                                           int row)>
      pickMacro;
  // Alt-= in an empty number field: the number the next added person would get.
  std::function<int()> nextPersonNumber;
  // Shows a linked person's number and name after LinkedPersonField.
  std::function<void(int number, int nameWidth, int col, int row, uint8_t numberAttr,
                     uint8_t nameAttr)>
      showLinkedPerson;
  // Called after Ins toggled the mode, so that its owner can store it in the settings.
  std::function<void(bool insertMode)> insertModeChanged;
};

class LineEditor {
 public:
  LineEditor(KeyReader& keys, HotKeys& hotKeys, EntryContext& context)
      : keys_(keys), hotKeys_(hotKeys), context_(context) {}

  EntryHooks& hooks() { return hooks_; }
  // Shows the typed characters as asterisks (password fields) while set; such a field has
  // no ditto value.
  void SetMasked(bool on) { masked_ = on; }

  // Edits text in place (at most maxLength, 1..80, characters) at col, row until a key of
  // the terminating set, which is left in key. ditto is recalled by a lone " or ' and
  // updated after a normal entry.
  void EditField(std::string& text, std::string& ditto, int maxLength, int col, int row,
                 const KeySet& terminating, Key& key, bool numeric = false);
  // A 16-bit number through a numeric field of width min(width, 3); 0 shows as empty and
  // values above 500 become 0.
  void EditNumber(int& number, int& ditto, int width, int col, int row,
                  const KeySet& terminating, Key& key);
  // "Person #" and a number field; Enter on an empty field takes the browsed person. The key
  // becomes the no-op code.
  void PersonNumberPrompt(int& number, int col, int row, Key& key);
  // A person number field whose person is shown after editing; without selfAllowed the
  // current person's own number becomes 0.
  void LinkedPersonField(int& number, int& ditto, int nameWidth, int col, int row,
                         const KeySet& terminating, Key& key, uint8_t numberAttr,
                         uint8_t nameAttr, bool selfAllowed);

  // " Insert " or " Overwrite " on row 1 when it needs drawing.
  void ShowInsertIndicator();
  // Ins: switches the mode and asks for the indicator to be redrawn.
  void ToggleInsertMode();

  // The person-number field width for a PERSONS.DAT record count.
  static int PersonNumberWidth(int recordCount);
  // True for the characters a field accepts as typed text (before the numeric check).
  static bool Typable(Key code);

 private:
  // One field being edited: its buffer, its settings and the key read last.
  struct Field {
    EditBuffer buffer;
    const KeySet& terminating;
    bool numeric;
    int col, row;
    Key key = code::kNoOp;
    bool extended = false;    // the key was read as an extended key (F10, PgDn, Up: translated)
    bool noRemember = false;  // Ctrl-Q: the entry does not become the ditto value
  };
  struct FieldKey {
    Key key;
    void (LineEditor::*action)(Field&);
  };
  static const FieldKey kFieldKeys[];

  void HandleKey(Field& f);
  void TypeKey(Field& f);
  void FormFeedKey(Field& f);
  void NoRememberKey(Field& f);
  void MacroKey(Field& f);
  void HelpBoxKey(Field& f);
  void NextNumberKey(Field& f);

  void Draw(const std::string& text, int maxLength, int col, int row, char fill);
  int FieldWidth() const;

  EntryHooks hooks_;
  bool masked_ = false;
  KeyReader& keys_;
  HotKeys& hotKeys_;
  EntryContext& context_;
};

}  // namespace kscrib
