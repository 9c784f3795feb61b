// The person screen's entry and text-line services over the program's line editor,
// dispatcher, change lock and text-line pools.
#pragma once

#include "kscrib/entry/hot_keys.h"
#include "kscrib/entry/line_editor.h"
#include "kscrib/frame/frame_context.h"
#include "kscrib/persons/person_services.h"
#include "kscrib/persons/persons.h"
#include "kscrib/storage/record_file.h"
#include "kscrib/storage/storage.h"
#include "kscrib/textlines/text_line.h"
#include "kscrib/textlines/text_line_field.h"

namespace kscrib {

// The line editor, the dispatcher and the lock as the person screen uses them.
class FramePersonEntry : public PersonEntry {
 public:
  FramePersonEntry(LineEditor& editor, EntryContext& entry, FrameContext& context,
                   HotKeys& hotKeys, Persons& persons, Storage& storage)
      : editor_(editor), entry_(entry), context_(context), hotKeys_(hotKeys),
        persons_(persons), storage_(storage) {}

  void EditField(std::string& text, std::string& ditto, int max, int col, int row,
                 const KeySet& exits, Key& key, bool numeric) override;
  void DispatchHotKey(Key& code) override { hotKeys_.Dispatch(code); }
  void ShowInsertIndicator() override { editor_.ShowInsertIndicator(); }
  bool Locked() override { return storage_.ReadOnly(); }
  void StateChanged(int current, bool editing) override;
  void CommandEnded() override { hotKeys_.CommandEnded(); }

 private:
  LineEditor& editor_;
  EntryContext& entry_;
  FrameContext& context_;
  HotKeys& hotKeys_;
  Persons& persons_;
  Storage& storage_;
};

// The two text-line pools, PNOTES.DAT and COUNTY.DAT, over one PNotes.IXN.
class PoolTextLines : public TextLines {
 public:
  PoolTextLines(TextLinePools& pools, TextLineFields& fields, RecordFile& lines,
                RecordFile& counties)
      : pools_(pools), fields_(fields), lines_(lines), counties_(counties) {}

  std::string LineText(TextPool pool, uint16_t ref) override;
  void EditTextLine(TextPool pool, uint16_t& ref, std::string& ditto, int col, int row,
                    const KeySet& exits, Key& key, EmptiedLine emptied) override;

 private:
  TextLinePools& pools_;
  TextLineFields& fields_;
  RecordFile& lines_;
  RecordFile& counties_;
};

}  // namespace kscrib
