// The history notes editor: the full-screen word-wrapping editor of a person's notes (Alt-H
// while the person is edited), with the paste buffer that outlives the edit, the output of
// that buffer, macros, and the split view that shows a screen snapshot under the text.
//
// One instance for the run. The text stays in memory from the first Alt-H of a person edit
// until SaveHistoryNotes at the end of that edit writes it (when changed) and drops it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kscrib/entry/hot_keys.h"
#include "kscrib/notes/history_file.h"
#include "kscrib/notes/history_text.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/screen/keys.h"

namespace kscrib {

// What the editor takes from the rest of the program; an empty slot does nothing.
struct HistoryEditorHooks {
  // The database is locked: nothing is written.
  std::function<bool()> readOnly;
  // Alt-O: the paste buffer's lines to the report output.
  std::function<void(const std::vector<std::string>& lines)> sendToOutput;
  // Ctrl-Enter: the macro picker over the line (without its mark) with the cursor at col on
  // screen row `row`; it may move col. The text to type, or nothing.
  std::function<std::optional<std::string>(const std::string& line, int& col, int row)>
      pickMacro;
  // The selected snapshot (0: none) and the reading of one into an image.
  std::function<int()> currentSnapshot;
  std::function<bool(int record, ScreenBuffer& image)> readSnapshot;
};

class HistoryNotes {
 public:
  HistoryNotes(KeyReader& keys, HotKeys& hotKeys, EntryContext& entry, FileOpener& opener)
      : keys_(keys), screen_(keys.screen()), hotKeys_(hotKeys), entry_(entry), opener_(opener) {}

  HistoryEditorHooks& hooks() { return hooks_; }
  // The database whose HISTORY directory holds the files (ending in "/").
  void SetDataDirectory(const std::string& directory) { dataDirectory_ = directory; }
  // The lines notes and paste buffer may hold together (the editor's memory).
  void SetLineBudget(size_t lines) { budget_ = lines; }

  // Alt-H: edits the notes of `person`, whose record is being edited; the has-notes bit of
  // the record follows the file. The code becomes 'C' when the user cancelled the changes
  // (the caller then calls SaveHistoryNotes at once), otherwise the no-op code.
  void OpenHistoryNotes(PersonRecord& record, int person, uint8_t& code);
  // The end of the person edit: writes the text when it was changed (an empty text deletes
  // the file), drops it and leaves the split view. False when no notes were loaded.
  bool SaveHistoryNotes();

  // One key as the open editor takes it (the key loop's step without the read): for the
  // benchmark. True when it asks to leave.
  bool Press(uint8_t key, bool extended);

  bool Loaded() const { return loaded_; }
  bool Modified() const { return modified_; }
  bool LoadComplete() const { return !incomplete_; }
  bool OutOfMemory() const;
  const NoteText& text() const { return text_; }
  int TopLine() const { return top_; }  // the line shown on row 2
  const std::vector<std::string>& PasteBuffer() const { return paste_; }

  // The split view: on while a snapshot is shown under the text.
  bool SplitView() const { return split_; }
  void LeaveSplitView();
  // The snapshot viewer ended on this record: it becomes the one in the split view.
  void ShowInSplitView(int record);

 private:
  int Rows() const { return split_ ? 10 : 24; }
  bool EditingRefused();
  void Load(PersonRecord& record, int person);
  void Edit(uint8_t& code);
  // Returns true when the editor is to be left.
  bool HandleKey(uint8_t key, bool extended);
  void Apply(const NoteChange& change);
  bool Leave(uint8_t& code);

  // ---- drawing ----
  void DrawTitle();
  void DrawInsertIndicator();
  void DrawStatus();
  void DrawLine(int n);
  void DrawWindow();
  // The title, the text and the snapshot side: after another screen drew over the editor.
  void RedrawAll();
  bool KeepCursorVisible();  // true when the top line moved
  void DrawSplitBar(bool inSnapshot);
  void DrawSnapshotRows();

  // ---- commands ----
  void PageUp();
  void PageDown();
  void Cut();
  void Paste();
  void SendPasteBuffer();
  void Macro();
  void ToggleSplitView();
  void SnapshotSide();
  void CopySnapshotRows();
  void ShowSaveFailure(const HistorySave& failed);

  KeyReader& keys_;
  Screen& screen_;
  HotKeys& hotKeys_;
  EntryContext& entry_;
  FileOpener& opener_;
  HistoryEditorHooks hooks_;
  std::string dataDirectory_;
  size_t budget_ = kNoteLineBudget;

  NoteText text_;
  std::vector<std::string> paste_;  // lives for the run
  PersonRecord* record_ = nullptr;  // the record being edited while the notes are loaded
  int person_ = 0;
  int top_ = 1;
  bool loaded_ = false, modified_ = false, incomplete_ = false;

  bool split_ = false;
  int splitRecord_ = 0;
  std::optional<ScreenBuffer> image_;  // the snapshot in the split view
  int snapFirst_ = 1;                  // the first snapshot row shown (1..13)
};

}  // namespace kscrib
