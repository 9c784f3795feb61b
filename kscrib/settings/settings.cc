/*
 * Holds the settings in memory and keeps them in step with the configuration file. Stored choices
 * live twice: block_ mirrors the file's fields, options_ holds the working values, and the setters
 * update both. Load reads the records in file order, repairs out-of-range choices and sets
 * loaded_; until then SaveSettingsBlock does nothing. Setters change memory alone, so their values
 * reach the file at the next SaveSettingsBlock. Printer widths, researcher text and the data
 * directory are written by their own methods, which reread the record, change it, write it back
 * and update memory last.
 */
#include "kscrib/settings/settings.h"

#include <algorithm>
#include <utility>

#include "kscrib/settings/config_defaults.h"
#include "kscrib/settings/config_file.h"
#include "platform/dos_error.h"

namespace kscrib {

namespace dos = platform::dos;

namespace {
// Records 0-3 come before the settings block; a file without them is not a configuration.
constexpr int kLeadingRecords = 4;
constexpr int kSettingsFirstRecord = 4;
constexpr int kSettingsRecords = 9;

// Formats 8 and 9 have a separator of their own; every other format gets a blank.
char SeparatorForFormat(int format) {
  if (format == 8) return '/';
  if (format == 9) return '-';
  return ' ';
}
}  // namespace

Settings::Settings(platform::FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)) {
  ResetDefaults();
}

// Clearing loaded_ turns SaveSettingsBlock off until a Load completes, so defaults cannot replace
// stored settings. Colours, control strings, geometry, researcher text and data directory are not
// reset here.
void Settings::ResetDefaults() {
  settingsArea_ = DefaultSettingsArea();
  block_ = DefaultSettingsBlock();
  loaded_ = false;
  OptionsFromBlock();
}

// Repairs are made in block_ itself before the value is copied to options_, so the next save also
// stores the repaired value. It must run whenever block_ is replaced as a whole, or options_ would
// keep the old choices.
void Settings::OptionsFromBlock() {
  SettingsBlock& b = block_;
  Options& o = options_;
  auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };

  if (!inRange(b.nameCase, 0, 3)) b.nameCase = 0;
  o.nameCase = b.nameCase;
  // Any nonzero byte counts as on. The two capitals flags come from their own bytes and are not
  // derived from nameCase, unlike in SetNameCase.
  o.capitalsOnScreen = b.capitalsOnScreen != 0;
  o.capitalsOnPrinter = b.capitalsOnPrinter != 0;
  o.surnamesFirst = b.surnamesFirst != 0;

  if (!inRange(b.dateFormat, 0, 10)) b.dateFormat = 0;
  o.dateFormat = b.dateFormat;
  o.dateFormatPlusOne = b.dateFormat + 1;
  // A valid separator is kept even if it differs from the one the format implies. Any other byte
  // is replaced: a zero with format 8 becomes '/', with format 3 a blank.
  if (b.dateSeparator != ' ' && b.dateSeparator != '-' && b.dateSeparator != '/')
    b.dateSeparator = static_cast<uint8_t>(SeparatorForFormat(b.dateFormat));
  o.dateSeparator = static_cast<char>(b.dateSeparator);
  if (!inRange(b.alertYear, 1000, 1900)) b.alertYear = 1500;
  o.alertYear = b.alertYear;

  if (!inRange(b.personPanel, 0, 5)) b.personPanel = 0;
  o.personPanel = b.personPanel;
  o.burialFormAuto = b.burialFormAuto != 0;
  o.christeningFormAuto = b.christeningFormAuto != 0;
  o.marriageFormAuto = b.marriageFormAuto != 0;
  o.childOrderFormAuto = b.childOrderFormAuto != 0;
  if (!inRange(b.familyForms, 0, 2)) b.familyForms = 0;
  o.familyForms = b.familyForms;
  o.writeVerification = b.writeVerification != 0;
  o.insertMode = b.insertMode != 0;
  o.eightLinesPerInch = b.eightLinesPerInch != 0;
  if (!inRange(b.outputDestination, 0, 4)) b.outputDestination = 0;
  o.outputDestination = b.outputDestination;
  if (!inRange(b.linesPerPage6, 20, 99)) b.linesPerPage6 = 60;
  if (!inRange(b.linesPerPage8, 20, 99)) b.linesPerPage8 = 80;
  o.linesPerPage6 = b.linesPerPage6;
  o.linesPerPage8 = b.linesPerPage8;
  o.idNumbersSuppressed = b.idNumbersSuppressed != 0;
  // The field is unsigned, so only the upper limit needs a test; 501 becomes 0 rather than 500.
  if (b.currentPerson > 500) b.currentPerson = 0;
  o.currentPerson = b.currentPerson;
}

// Starts from the defaults and reads the file piece by piece. A failure returns with loaded_ still
// false, though pieces read before it stay in memory.
LoadOutcome Settings::Load(const DirectoryCheck& check) {
  LoadOutcome out;
  ResetDefaults();

  ConfigFile file(files_);
  if (int rc = file.Open(path_)) {
    // Whatever error Open gives is reported as missing, with the code kept in out.error.
    out.status = LoadOutcome::kMissing;
    out.error = rc;
    return out;
  }
  auto fail = [&](int rc) {
    out.status = LoadOutcome::kIoError;
    out.error = rc;
    file.Close();
    return out;
  };

  int rc = file.RecordCount(&out.records);
  if (rc == dos::kDiskReadError || (rc == dos::kOk && out.records < kLeadingRecords)) {
    // A length that is not a whole number of records, or a file without records 0-3.
    out.status = LoadOutcome::kDamaged;
    out.error = dos::kDiskReadError;
    return out;
  }
  if (rc) return fail(rc);

  // Record 0: colours and data directory; written back with the directory in force.
  if (int rc = file.Read(0, 1, record0_.data())) return fail(rc);
  ColourRecord r0 = DecodeColourRecord(record0_.data());
  colours_ = r0.colours;
  // The check may change the directory through its argument, so it has to run before the record is
  // encoded and written back. Its result is kept for the current-person reset further down.
  if (check) out.directoryAsked = check(r0.dataDirectory);
  // Cut to 60 characters so that memory holds the same text as the file field.
  dataDirectory_ = r0.dataDirectory.substr(0, kMaxDataDirectory);
  r0.dataDirectory = dataDirectory_;
  EncodeColourRecord(r0, record0_.data());
  if (int rc = file.Write(0, 1, record0_.data())) return fail(rc);

  // Records 1-2: control strings (working table and kept copy) and page geometry.
  if (int rc = file.Read(1, 2, printerArea_.data())) return fail(rc);
  PrinterRecord pr = DecodePrinterRecord(printerArea_.data());
  // The kept copy lets UseDocumentFileControls(false) restore the printer's strings without
  // reading the file again.
  keptControls_ = pr.controls;
  controls_ = pr.controls;
  documentControls_ = false;
  geometry_ = pr.geometry;
  // The correction applies to the working geometry; printerArea_ keeps the bytes as read, and
  // nothing is written here.
  CorrectWidths(geometry_);

  // Record 3: researcher information.
  if (int rc = file.Read(3, 1, record3_.data())) return fail(rc);
  researcher_ = DecodeResearcherRecord(record3_.data());

  // Records 4-12 when the file is complete (a longer file is read as complete too: its
  // settings would otherwise be written at every exit and never read back).
  if (out.records >= kConfigRecordCount) {
    // A file of 4 to 12 records skips this step and keeps the default block. A failed read also
    // leaves block_ and settingsArea_ at their defaults, since both are assigned after it.
    std::vector<uint8_t> area(kSettingsAreaSize);
    if (int rc = file.Read(kSettingsFirstRecord, kSettingsRecords, area.data())) return fail(rc);
    settingsArea_ = std::move(area);
    block_ = DecodeSettingsBlock(settingsArea_.data());
  }
  OptionsFromBlock();
  // Has to follow OptionsFromBlock, which would otherwise put the stored person number back.
  if (out.directoryAsked) SetCurrentPerson(0);

  if (int rc = file.Close()) return fail(rc);
  // Set last, so a failure at any earlier step keeps saving switched off.
  loaded_ = true;
  return out;
}

// Reports success without touching the file when nothing has been loaded. Early returns leave
// closing to the ConfigFile destructor.
int Settings::SaveSettingsBlock() {
  if (!loaded_) return dos::kOk;
  ConfigFile file(files_);
  if (int rc = file.Open(path_)) return rc;
  int records = 0;
  if (int rc = file.RecordCount(&records)) return rc;
  // Records 4 to 12 need the first four in front of them. With exactly 4 the write below extends
  // the file to 13.
  if (records < kLeadingRecords) return dos::kDiskReadError;
  // Encoding over the area from Load carries its last 32 bytes, 1120 to 1151, back unchanged.
  EncodeSettingsBlock(block_, settingsArea_.data());
  if (int rc = file.Write(kSettingsFirstRecord, kSettingsRecords, settingsArea_.data()))
    return rc;
  return file.Close();
}

// Rereads records 1-2 and changes just bytes 208 to 211, so control strings and the other geometry
// words go back as the file had them. Memory changes after a successful close, so a failure leaves
// the old widths in force. It does not depend on loaded_.
int Settings::SavePrinterGeometry(int normalWidth, int normalMargin) {
  ConfigFile file(files_);
  if (int rc = file.Open(path_)) return rc;
  std::array<uint8_t, kPrinterAreaSize> area{};
  if (int rc = file.Read(1, 2, area.data())) return rc;
  PutWord(area.data() + kNormalWidthOffset, static_cast<uint16_t>(normalWidth));
  PutWord(area.data() + kNormalMarginOffset, static_cast<uint16_t>(normalMargin));
  if (int rc = file.Write(1, 2, area.data())) return rc;
  if (int rc = file.Close()) return rc;
  printerArea_ = area;
  geometry_.normalWidth = normalWidth;
  geometry_.normalMargin = normalMargin;
  return dos::kOk;
}

int Settings::SaveResearcher(const std::string& text) {
  ConfigFile file(files_);
  if (int rc = file.Open(path_)) return rc;
  std::array<uint8_t, kConfigRecordSize> record{};
  if (int rc = file.Read(3, 1, record.data())) return rc;
  EncodeResearcherRecord(text, record.data());
  if (int rc = file.Write(3, 1, record.data())) return rc;
  if (int rc = file.Close()) return rc;
  record3_ = record;
  // Decoding the stored record gives memory the same cut as the file: of 130 characters, 127
  // remain.
  researcher_ = DecodeResearcherRecord(record.data());
  return dos::kOk;
}

// The colours are decoded and encoded again from the file's own record, so they stay as stored.
// Clearing sets the length byte to zero and leaves the old characters behind it in the field.
int Settings::ForgetDataDirectory() {
  ConfigFile file(files_);
  if (int rc = file.Open(path_)) return rc;
  std::array<uint8_t, kConfigRecordSize> record{};
  if (int rc = file.Read(0, 1, record.data())) return rc;
  ColourRecord r0 = DecodeColourRecord(record.data());
  r0.dataDirectory.clear();
  EncodeColourRecord(r0, record.data());
  if (int rc = file.Write(0, 1, record.data())) return rc;
  if (int rc = file.Close()) return rc;
  record0_ = record;
  dataDirectory_.clear();
  return dos::kOk;
}

// Switching on empties every control string except the vertical-line character, so no printer
// codes end up in the output. The printer's own strings stay in keptControls_ for switching back.
void Settings::UseDocumentFileControls(bool on) {
  documentControls_ = on;
  if (on) {
    controls_ = ControlStrings{};
    controls_[1] = std::string(1, '|');
  } else {
    controls_ = keptControls_;
  }
}

// ---- setters: the working variable and its byte in the block ----

void Settings::SetNameCase(int choice) {
  // The choice indexes the two tables below, so it must be clamped first. Choice 2 gives capitals
  // on the screen and not on the printer; choice 3 is the reverse.
  choice = std::clamp(choice, 0, 3);
  static constexpr bool kScreen[] = {true, false, true, false};
  static constexpr bool kPrinter[] = {true, false, false, true};
  options_.nameCase = choice;
  options_.capitalsOnScreen = kScreen[choice];
  options_.capitalsOnPrinter = kPrinter[choice];
  block_.nameCase = static_cast<uint8_t>(choice);
  block_.capitalsOnScreen = kScreen[choice];
  block_.capitalsOnPrinter = kPrinter[choice];
}

void Settings::SetSurnamesFirst(bool on) {
  options_.surnamesFirst = on;
  block_.surnamesFirst = on;
}

void Settings::SetDateFormat(int format) {
  format = std::clamp(format, 0, 10);
  options_.dateFormat = format;
  options_.dateFormatPlusOne = format + 1;
  // A new format always brings its own separator, replacing the current one: 9 sets '-', and going
  // on to 3 sets a blank.
  options_.dateSeparator = SeparatorForFormat(format);
  block_.dateFormat = static_cast<uint8_t>(format);
  block_.dateSeparator = static_cast<uint8_t>(options_.dateSeparator);
}

void Settings::SetAlertYear(int year) {
  // Setters move a bad value to the nearest limit, so 1950 becomes 1900, whereas OptionsFromBlock
  // would replace it with 1500.
  year = std::clamp(year, 1000, 1900);
  options_.alertYear = year;
  block_.alertYear = static_cast<uint16_t>(year);
}

void Settings::SetPersonPanel(int panel) {
  panel = std::clamp(panel, 0, 5);
  options_.personPanel = panel;
  block_.personPanel = static_cast<uint8_t>(panel);
}

void Settings::SetAutoForm(AutoForm form, bool on) {
  switch (form) {
    case AutoForm::kBurial:
      options_.burialFormAuto = on;
      block_.burialFormAuto = on;
      break;
    case AutoForm::kChristening:
      options_.christeningFormAuto = on;
      block_.christeningFormAuto = on;
      break;
    case AutoForm::kMarriage:
      options_.marriageFormAuto = on;
      block_.marriageFormAuto = on;
      break;
    case AutoForm::kChildOrder:
      options_.childOrderFormAuto = on;
      block_.childOrderFormAuto = on;
      break;
  }
}

void Settings::SetFamilyForms(int contents) {
  contents = std::clamp(contents, 0, 2);
  options_.familyForms = contents;
  block_.familyForms = static_cast<uint8_t>(contents);
  // The block holds this choice at offsets 1002 and 998, and both must change together to stay
  // equal.
  block_.familyFormsCopy = static_cast<uint8_t>(contents);
}

void Settings::SetInsertMode(bool on) {
  options_.insertMode = on;
  block_.insertMode = on;
}

void Settings::SetWriteVerification(bool on) {
  options_.writeVerification = on;
  block_.writeVerification = on;
}

void Settings::SetEightLinesPerInch(bool on) {
  options_.eightLinesPerInch = on;
  block_.eightLinesPerInch = on;
}

void Settings::SetLinesPerPage6(int lines) {
  // The limits match those in OptionsFromBlock, so a value set here survives the next load; 10
  // becomes 20.
  lines = std::clamp(lines, 20, 99);
  options_.linesPerPage6 = lines;
  block_.linesPerPage6 = static_cast<uint16_t>(lines);
}

void Settings::SetLinesPerPage8(int lines) {
  lines = std::clamp(lines, 20, 99);
  options_.linesPerPage8 = lines;
  block_.linesPerPage8 = static_cast<uint16_t>(lines);
}

void Settings::SetOutputDestination(int destination) {
  destination = std::clamp(destination, 0, 4);
  options_.outputDestination = destination;
  block_.outputDestination = static_cast<uint8_t>(destination);
}

void Settings::SetIdNumbersSuppressed(bool on) {
  options_.idNumbersSuppressed = on;
  block_.idNumbersSuppressed = on;
}

void Settings::SetCurrentPerson(int number) {
  // Load passes 0 here when the directory check returned true. The upper limit of 500 is the one
  // OptionsFromBlock accepts.
  number = std::clamp(number, 0, 500);
  options_.currentPerson = number;
  block_.currentPerson = static_cast<uint16_t>(number);
}

}  // namespace kscrib
