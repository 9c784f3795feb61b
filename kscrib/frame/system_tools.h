// The small tools of the frame reached by Ctrl keys: the shell (Ctrl-X), the write
// verification switch with the change lock behind it (Ctrl-V, then Ctrl-A) and the calming
// screen (Ctrl-T). The lock's password is held here, in memory only, for the run.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "kscrib/entry/line_editor.h"
#include "kscrib/frame/frame_context.h"
#include "kscrib/screen/keys.h"
#include "kscrib/settings/settings.h"
#include "kscrib/storage/storage.h"

namespace kscrib {

struct SystemToolsParts {
  KeyReader& keys;
  LineEditor& editor;
  Storage& storage;
  Settings& settings;
  FrameContext& context;
  // Writes every data and index file and the output to the disk, in the order of a close.
  std::function<void()> flushAll;
};

class SystemTools {
 public:
  // Free memory as the shell reports it.
  static constexpr int kFreeKilobytes = 640;
  static constexpr size_t kShellLine = 79;

  explicit SystemTools(const SystemToolsParts& parts);

  void DosShell(Key& code);
  void WriteVerification(Key& code);
  // Ctrl-A inside the write verification dialogue.
  void LockDialogue(Key& code);
  void CalmingScreen(Key& code);
  // Row 1 from column 27: the notice of read-only mode, or the rule.
  void ShowLockRow();
  // The calming screen's "shhhhhh..." from cell (0..1999, row by row) on, in consecutive
  // cells as every write goes: on into the next row, up to the last cell of the screen.
  static void WriteShh(Screen& screen, int cell, uint8_t attr);

 private:
  void Refuse(const std::string& text);
  void Shh();

  KeyReader& keys_;
  Screen& screen_;
  LineEditor& editor_;
  Storage& storage_;
  Settings& settings_;
  FrameContext& context_;
  std::function<void()> flushAll_;
  std::string password_;
  std::mt19937 random_;
};

}  // namespace kscrib
