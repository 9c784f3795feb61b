// Folder kscrib/settings/: the configuration model (library kscrib_settings: the layout of
// KSCRIB.BIN, its defaults and Settings) below the toggle screens (library kscrib_toggles).
//
// The configuration of one installation: colours, data directory, printer control strings and
// page geometry, researcher text and the settings block with the working variables the program
// consults. Loaded from KSCRIB.BIN at every pass of the main loop; parts of it are written back
// (the settings block at exit, the printer geometry, the researcher text, the data directory).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kscrib/settings/config_layout.h"
#include "platform/files.h"

namespace kscrib {

// The working variables. Every kept option has its byte in the settings block as well; the
// setters of Settings change both, so that the next save stores the value.
struct Options {
  int nameCase = 0;  // 0 both in capitals, 1 both as typed, 2 screen only, 3 printer only
  bool capitalsOnScreen = true;
  bool capitalsOnPrinter = true;
  bool surnamesFirst = false;
  int dateFormat = 0;         // 0..10
  int dateFormatPlusOne = 1;  // the second working copy the date routines use
  char dateSeparator = ' ';
  int alertYear = 1500;  // 1000..1900 in steps of 100
  int personPanel = 0;   // 0..5
  bool burialFormAuto = false;
  bool christeningFormAuto = false;
  bool marriageFormAuto = false;
  bool childOrderFormAuto = false;
  int familyForms = 0;  // 0..2
  bool writeVerification = false;
  bool insertMode = false;
  bool eightLinesPerInch = false;
  int outputDestination = 0;  // 0..4
  int linesPerPage6 = 60;     // 20..99
  int linesPerPage8 = 80;     // 20..99
  bool idNumbersSuppressed = false;
  int currentPerson = 0;
};

// Settings that are not kept in the file: they start from these values at every run and
// last through changes of the data directory.
struct RunSettings {
  int generations = 23;     // generation limit of the charts, 1..23
  bool indexFeature = false;
  int browseOrder = 0;      // 0 number, 1 name, 2 given name, 3 location
  int printAttempts = 0;    // measured by the output channel at start-up
};

enum class AutoForm { kBurial, kChristening, kMarriage, kChildOrder };

struct LoadOutcome {
  enum Status {
    kOk,
    kMissing,  // the file could not be opened
    kDamaged,  // fewer than the four records every file has
    kIoError,  // a read or write failed
  };
  Status status = kOk;
  int error = 0;         // the DOS code behind a failure
  int records = 0;       // whole records in the file
  bool directoryAsked = false;
};

class Settings {
 public:
  // path names KSCRIB.BIN (in the start directory).
  Settings(platform::FileSystem& files, std::string path);

  // Load step 1: the settings block cleared and given its defaults, the working variables
  // set from it, nothing loaded yet. The not-kept settings (run) keep their values: they
  // start from fixed values once per run, when the object is made.
  void ResetDefaults();

  // Checks the saved data directory: called with the directory read from record 0 (empty
  // when none is saved), it leaves in it the directory to use and returns true when it had to
  // ask the user for one (which resets the remembered current person).
  using DirectoryCheck = std::function<bool(std::string& directory)>;

  // Reads the file (defaults first; record 0, written back with the checked directory;
  // records 1-2 with the width corrections; record 3; the settings block when the file is
  // complete), sets the working variables and closes the file. A file of 4 to 12 records
  // keeps the default block, which the next SaveSettingsBlock completes.
  LoadOutcome Load(const DirectoryCheck& check = nullptr);

  // The writers return a DOS code (0 on success). SaveSettingsBlock does nothing (and returns
  // the open error) when the file cannot be opened, and nothing when no Load has succeeded in
  // this pass, so that defaults never replace stored settings unread.
  [[nodiscard]] int SaveSettingsBlock();
  [[nodiscard]] int SavePrinterGeometry(int normalWidth, int normalMargin);
  [[nodiscard]] int SaveResearcher(const std::string& text);
  [[nodiscard]] int ForgetDataDirectory();

  // The configuration file's name, as given.
  const std::string& path() const { return path_; }

  // ---- values read from the file ----
  const ColourTable& colours() const { return colours_; }
  const std::string& dataDirectory() const { return dataDirectory_; }
  const std::string& researcher() const { return researcher_; }
  // Widths and margins after the corrections; the two page lengths as records 1-2 hold them
  // (the ones in force are those of options()).
  const PrinterGeometry& geometry() const { return geometry_; }
  bool loaded() const { return loaded_; }

  // ---- printer control strings ----
  // The table in use, and the table as read from the file.
  const ControlStrings& controls() const { return controls_; }
  const ControlStrings& keptControls() const { return keptControls_; }
  // While the output goes to the document file every string is empty except string 1, which
  // is "|"; switching back puts the strings as read from the file back.
  void UseDocumentFileControls(bool on);
  bool documentFileControls() const { return documentControls_; }

  // ---- the settings block and the working variables ----
  // The ditto values of the forms live here and are edited in place; option bytes are
  // changed through the setters below.
  SettingsBlock& block() { return block_; }
  const SettingsBlock& block() const { return block_; }
  const Options& options() const { return options_; }
  RunSettings& run() { return run_; }
  const RunSettings& run() const { return run_; }

  void SetNameCase(int choice);
  void SetSurnamesFirst(bool on);
  void SetDateFormat(int format);  // the separator follows: '/' for 8, '-' for 9, else blank
  void SetAlertYear(int year);
  void SetPersonPanel(int panel);
  void SetAutoForm(AutoForm form, bool on);
  void SetFamilyForms(int contents);
  void SetInsertMode(bool on);
  void SetWriteVerification(bool on);
  void SetEightLinesPerInch(bool on);
  void SetLinesPerPage6(int lines);
  void SetLinesPerPage8(int lines);
  void SetOutputDestination(int destination);
  void SetIdNumbersSuppressed(bool on);
  void SetCurrentPerson(int number);

 private:
  // Step 7 of Load: the working variables from the block, with values outside their ranges
  // (a damaged block) put back to their defaults in both places.
  void OptionsFromBlock();

  platform::FileSystem& files_;
  std::string path_;

  // The file's areas as last read, so that bytes this program does not interpret are written
  // back as they were.
  std::array<uint8_t, kConfigRecordSize> record0_{};
  std::array<uint8_t, kPrinterAreaSize> printerArea_{};
  std::array<uint8_t, kConfigRecordSize> record3_{};
  std::vector<uint8_t> settingsArea_;

  ColourTable colours_{};
  std::string dataDirectory_;
  std::string researcher_;
  PrinterGeometry geometry_;
  ControlStrings controls_;
  ControlStrings keptControls_;
  bool documentControls_ = false;

  RunSettings run_;
  SettingsBlock block_;
  Options options_;
  bool loaded_ = false;
};

}  // namespace kscrib
