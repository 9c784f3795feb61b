// Folder kscrib/frame/ (library kscrib_frame): the program frame at the top of KSCRIB.
// Frame owns the session record, the open database (active_database.h: the catalogue and
// database_parts.h, where the screens are wired to their services once) and the hot-key
// dispatcher (hot_key_dispatcher.h), the day's files (today_files.h) and the output
// (kscrib/output/output.h); exit_status.h is
// the one table of exit statuses; person_wiring.h adapts the line editor, dispatcher and
// pools to the person screen.
//
// The spine of KSCRIB: the start-up checks, the main loop with the status screen, the
// hot-key dispatcher every screen hands its global keys to, the exit questions, and the
// orderly and abnormal ends of a run.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kscrib/dates/date_settings.h"
#include "kscrib/entry/hot_keys.h"
#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/frame/active_database.h"
#include "kscrib/frame/exit_status.h"
#include "kscrib/frame/frame_context.h"
#include "kscrib/frame/hot_key_dispatcher.h"
#include "kscrib/frame/report_keys.h"
#include "kscrib/frame/system_tools.h"
#include "kscrib/frame/today_files.h"
#include "kscrib/notes/history_editor.h"
#include "kscrib/notes/macros.h"
#include "kscrib/notes/snapshots.h"
#include "kscrib/output/output.h"
#include "kscrib/screen/keys.h"
#include "kscrib/screen/screen.h"
#include "kscrib/settings/settings.h"
#include "kscrib/settings/toggles.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/directory_lock.h"
#include "kscrib/storage/file_opener.h"
#include "kscrib/storage/storage.h"
#include "platform/machine.h"

namespace kscrib {

// The run's own state beside the configuration: a plain record.
struct Session {
  std::vector<std::string> args;
  int freeMemoryKb = 0;
  int clockYear = 1980;
  std::string dataDirectory;  // ends in "/"
  bool memorySaving = false;
  bool lowDisk = false;
  bool restart = true;
};

// The program frame owns the screen and entry services, the configuration, the storage
// engine, the session, the open database and the hot-key dispatcher, builds them in the
// start-up order and runs the main loop.
class Frame {
 public:
  Frame(platform::Machine& machine, std::vector<std::string> args);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // Start-up sequence and main loop; returns the exit status.
  int Run();
  // The encoding of the text written to the day's files and the printer (KSCRIB_TEXT).
  void SetTextEncoding(TextEncoding encoding);

  // ---- the steps of a run, for tests that drive them one by one ----
  // How many files could be opened at once (stops at 28).
  int FileCapacityTest();
  void OpenEverything();
  void OutputChannelAtRestart();
  void StatusScreen(Key& code);
  void ExitQuestions(Key& code);
  void CloseEverything();
  // False when the configuration file could not be changed (the program ends, code 0).
  bool ChangeDriveDirectory();
  // Asks for the drive letter and the path; returns the directory ending in "/".
  std::string DataDirectoryPrompt();

  // ---- the owned objects, through their own interfaces ----
  Screen& screen() { return screen_; }
  KeyReader& keys() { return keys_; }
  Settings& settings() { return settings_; }
  Storage& storage() { return storage_; }
  HotKeys& hotKeys() { return dispatcher_; }
  ActiveDatabase& database() { return database_; }
  FrameContext& context() { return context_; }
  EntryContext& entry() { return entry_; }
  const DateSettings& dateSettings() const { return dateSettings_; }
  const Session& session() const { return session_; }
  const TodayFiles& today() const { return today_; }
  Output& output() { return output_; }
  HistoryNotes& notes() { return notes_; }
  Snapshots& snapshots() { return snapshots_; }
  ReportKeys& reports() { return reports_; }

 private:
  // False when the program must end at once (exit code 0).
  bool StartUp();
  int MainLoop();
  // The messages before an orderly abort from the opening of today's text file on.
  [[noreturn]] void AbortAfterTodayText();
  [[noreturn]] void OrderlyAbortNow();
  // Bell, a cleared screen, two centred lines on rows 12 and 13, and the orderly abort.
  [[noreturn]] void AbortWithMessage(const std::string& first, const std::string& second);
  void ScreensFileMissing();
  void OpenTodayText();
  void OpenDatabase();
  bool CheckSavedDirectory(std::string& directory);
  // Writes the scratch pad to today's text file and closes it; the DOS code of the first
  // failed write.
  [[nodiscard]] int SaveScratchPad();
  void AbortCleanUp();
  void CloseAfterSignal();
  // Refuses a data directory that another run holds; says so when the last run's unfinished
  // changes were undone at the opening.
  void LockDataDirectory();
  // Ends the run with a message naming the first of names in dir that is a link: the
  // program writes only files of its own.
  void RefuseLinks(const std::string& dir, const std::vector<std::string>& names);
  void TellRollBack();
  // After a form of the last run was undone: the notes files of persons not in use (the notes
  // of an Add that was undone) are erased, so that no later person of that number finds them.
  void DropNotesOfUndoneAdds();
  // The toggle context of the screen now shown.
  ToggleContext CurrentToggleContext();
  void ApplyNameOptions();
  // Clears the flags of the screen shown, keeping read-only mode and the lock.
  void ResetScreenContext();
  void BuildDatabaseParts();
  // The global keys whose screens live outside the frame, bound once in the dispatcher.
  void BindGlobalKeys();
  std::vector<std::string> ScratchPadLines();
  void RunPersonScreen(Key& code);
  // Alt-H while a person is edited: the history notes editor.
  void HistoryNotesKey(Key& code);
  // Ctrl-Enter in a field or the notes: the macro picker over MACROS.DAT.
  std::optional<std::string> PickMacro(const std::string& text, size_t& cursor, int col, int row);
  void BindTools();
  // Every data and index file in the order of a close, then the output, to the disk.
  void FlushAll();

  platform::Machine& machine_;
  Screen screen_;
  KeyReader keys_;
  EntryContext entry_;
  FrameContext context_;
  Settings settings_;
  HotKeyDispatcher dispatcher_;  // before the editor and the prompts, which hold it
  LineEditor editor_;
  Prompts prompts_;
  FileOpener opener_;
  TodayFiles today_;
  Output output_;  // the channel, background printing, screen capture, the researcher line
  HistoryNotes notes_;  // the history notes editor with the paste buffer of the run
  Macros macros_;        // the current macro letter of the run
  Snapshots snapshots_;  // the current snapshot of the run
  Storage storage_;
  CommitPoint commitPoint_{storage_, context_};  // where every command's unit of work ends
  DirectoryLock lock_;  // the data directory's, held from before its files are opened
  ActiveDatabase database_;
  SystemTools system_;  // the shell, write verification, the change lock, the calming screen
  DateSettings dateSettings_;
  ReportKeys reports_;  // the chart keys
  Session session_;
  std::mt19937 random_;
  Key commandCode_ = code::kNoOp;
};

}  // namespace kscrib
