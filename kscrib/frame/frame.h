// The spine of KSCRIB: the start-up checks, the main loop with the status screen, the
// hot-key dispatcher every screen hands its global keys to, the exit questions, and the
// orderly and abnormal ends of a run.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kscrib/dates/date_settings.h"
#include "kscrib/entry/hot_keys.h"
#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/output/output.h"
#include "kscrib/settings/toggles.h"
#include "kscrib/screen/keys.h"
#include "kscrib/screen/screen.h"
#include "kscrib/settings/settings.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/file_opener.h"
#include "kscrib/storage/storage.h"
#include "platform/machine.h"

namespace kscrib {

struct DatabaseParts;

// Exit codes of the program.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitOrderlyAbort = 2000;  // a POSIX shell sees 2000 % 256 = 208

// The screen a key was typed on, as the dispatcher needs to know it.
struct FrameContext {
  bool statusScreenShown = false;
  bool personScreenShown = false;
  bool personEdited = false;
  bool eventFormOpen = false;
  bool ancestorDisplayActive = false;
  bool readOnly = false;
  bool locked = false;
};

class Frame : public HotKeys {
 public:
  Frame(platform::Machine& machine, std::vector<std::string> args);
  ~Frame() override;
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // Start-up sequence and main loop; returns the exit code.
  int Run();

  // The hot-key dispatcher.
  void Dispatch(uint8_t& code) override;

  // ---- pieces, public so that tests can drive them ----
  // How many files could be opened at once (stops at 28).
  int FileCapacityTest();
  void OpenEverything();
  void OutputChannelAtRestart();
  void StatusScreen(uint8_t& code);
  void ExitQuestions(uint8_t& code);
  void CloseEverything();
  // False when the configuration file could not be changed (the program ends, code 0).
  bool ChangeDriveDirectory();
  // Asks for the drive letter and the path; returns the directory ending in "/".
  std::string DataDirectoryPrompt();
  // The toggle context of the screen now shown.
  ToggleContext CurrentToggleContext();

  platform::Machine& machine;
  Screen screen;
  KeyReader keys;
  EntryContext entry;
  LineEditor editor;
  Prompts prompts;
  FileOpener opener;
  Settings settings;
  Storage storage;
  Catalogue catalogue;
  Toggles toggles;
  Output output;
  FrameContext context;
  // The objects that work on the open database (persons, pools, the person screen).
  std::unique_ptr<DatabaseParts> parts;
  DateSettings dateSettings;

  std::vector<std::string> args;
  std::mt19937 random;
  uint8_t commandCode = 'Z';
  int freeMemoryKb = 0;
  int clockYear = 1980;
  std::string dataDirectory;
  std::string todayStem;
  bool keepTodayText = false;
  bool memorySaving = false;
  bool lowDisk = false;
  bool restart = true;
  bool databaseOpen = false;
  bool scratchPadSaved = false;  // scratch-pad lines went to today's text file in this run
  TextFileVar todayText;
  // The pending follow-up key an action asks the dispatcher to run next.
  bool pendingKey = false;
  uint8_t pendingCode = 'Z';

 private:
  // False when the program must end at once (exit code 0).
  bool StartUp();
  int MainLoop();
  // The messages before an orderly abort from the opening of today's text file on.
  [[noreturn]] void AbortAfterTodayText();
  [[noreturn]] void OrderlyAbortNow();
  void MissingFileMessage(const std::string& name);
  void ScreensFileMissing();
  void OpenTodayText();
  void OpenDatabase();
  bool CheckSavedDirectory(std::string& directory);
  void SaveScratchPad(bool alwaysClose);
  void EraseUnusedDayFiles();
  void AbortCleanUp();
  void DispatchOnce(uint8_t& code);
  void ApplyNameOptions();
  // Clears the flags of the screen shown, keeping read-only mode and the lock.
  void ResetScreenContext();
  void BuildDatabaseParts();
  std::vector<std::string> ScratchPadLines();
  void RunPersonScreen(uint8_t& code);
};

}  // namespace kscrib
