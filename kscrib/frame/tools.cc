// The researcher's tools reached by hot keys: the history notes editor (Alt-H), the scratch
// pad (Alt-F1), the macro picker of every field (Ctrl-Enter), the snapshots (F9) and the
// reserved key (F8), wired to the open database and to each other; the shell (Ctrl-X), write
// verification and the change lock (Ctrl-V) and the calming screen (Ctrl-T).
#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/frame.h"
#include "kscrib/notes/scratch_pad.h"
#include "kscrib/storage/storage_adapters.h"

namespace kscrib {

void Frame::BindTools() {
  dispatcher_.Bind(code::kAltH, [this](uint8_t& code) { HistoryNotesKey(code); });
  notes_.hooks().readOnly = [this] { return storage_.ReadOnly(); };
  notes_.hooks().sendToOutput = [this](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) output_.channel.WriteLine(line);
    output_.channel.JobFinished();
  };
  dispatcher_.Bind(code::kAltF1, [this](uint8_t& code) {
    if (!database_.IsOpen()) {
      code = code::kNoOp;
      return;
    }
    DataFileRecords macros(database_.catalogue().data(kMacros));
    ScratchPad(keys_, editor_, entry_, macros, code);
  });
  editor_.hooks().pickMacro = [this](const std::string& text, size_t& cursor, int col, int row) {
    return PickMacro(text, cursor, col, row);
  };
  notes_.hooks().pickMacro = [this](const std::string& line, int& col, int row) {
    size_t cursor = static_cast<size_t>(std::max(col, 1) - 1);
    std::optional<std::string> text = PickMacro(line, cursor, 1, row);
    col = static_cast<int>(cursor) + 1;
    return text;
  };
  notes_.hooks().currentSnapshot = [this] { return snapshots_.Current(); };
  notes_.hooks().readSnapshot = [this](int record, ScreenBuffer& image) {
    return snapshots_.Read(record, image);
  };
  snapshots_.hooks().cleared = [this] { notes_.LeaveSplitView(); };
  snapshots_.hooks().viewed = [this](int record) { notes_.ShowInSplitView(record); };
  dispatcher_.Bind(code::kF9, [this](uint8_t& code) { snapshots_.Run(code); });
  dispatcher_.Bind(code::kF8, [this](uint8_t& code) { snapshots_.ReservedKey(code); });
  dispatcher_.Bind(code::Ctrl('X'), [this](uint8_t& code) { system_.DosShell(code); });
  dispatcher_.Bind(code::Ctrl('V'), [this](uint8_t& code) { system_.WriteVerification(code); });
  dispatcher_.Bind(code::Ctrl('T'), [this](uint8_t& code) { system_.CalmingScreen(code); });
}

void Frame::FlushAll() {
  if (database_.IsOpen()) {
    Catalogue& files = database_.catalogue();
    for (int id = 0; id < kDataFileCount; ++id) files.data(static_cast<DataFileId>(id)).Flush();
    for (const IndexFileId id : {kMarryIxn, kSpouseIx, kDeathIx, kPNotesIxn, kPersonIxn,
                                 kPersonIxc, kParentIx, kLocationIx}) {
      files.index(id).Flush();
    }
  }
  output_.channel.Flush();
}

std::optional<std::string> Frame::PickMacro(const std::string& text, size_t& cursor, int col,
                                            int row) {
  if (!database_.IsOpen()) return std::nullopt;
  DataFileRecords macros(database_.catalogue().data(kMacros));
  return macros_.Pick(macros, text, cursor, col, row);
}

void Frame::HistoryNotesKey(uint8_t& code) {
  DatabaseParts* parts = database_.parts();
  if (parts == nullptr || entry_.currentPerson == 0) {
    code = code::kNoOp;
    return;
  }
  notes_.SetDataDirectory(session_.dataDirectory);
  // A sub-form: the other Alt forms of the person stay closed while the editor is open.
  context_.eventFormOpen = true;
  notes_.OpenHistoryNotes(parts->personScreen().EditedRecord(), entry_.currentPerson, code);
  context_.eventFormOpen = false;
  if (code == 'C') notes_.SaveHistoryNotes();  // cancelled: the text is dropped, nothing written
  code = code::kNoOp;
}

}  // namespace kscrib
