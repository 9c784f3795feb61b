#include "kscrib/frame/frame.h"

#include <algorithm>

#include "kscrib/entry/key_sets.h"
#include "kscrib/frame/database_dialogue.h"
#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/day_files.h"
#include "kscrib/frame/fatal_screens.h"
#include "kscrib/frame/title.h"
#include "kscrib/screen/text.h"
#include "kscrib/storage/fatal.h"
#include "platform/dos_error.h"

namespace kscrib {

namespace {
constexpr int kFilesNeeded = 28;
constexpr int kMaxDirectory = 60;  // characters KSCRIB.BIN holds for the data directory

std::string WithSlash(std::string dir) {
  if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += '/';
  return dir;
}
}  // namespace

Frame::Frame(platform::Machine& m, std::vector<std::string> arguments)
    : machine(m),
      screen(m),
      keys(screen),
      editor(keys, *this, entry),
      prompts(keys, *this),
      opener(m.files),
      settings(m.files, "KSCRIB.BIN"),
      storage(m.files),
      catalogue(storage, m.clock),
      toggles(keys, settings),
      output(keys, settings, opener),
      args(std::move(arguments)),
      random(static_cast<uint32_t>(m.clock.Millis())) {
  editor.hooks.insertModeChanged = [this](bool on) { settings.SetInsertMode(on); };
}

Frame::~Frame() = default;

// ---------------------------------------------------------------- start-up

int Frame::FileCapacityTest() {
  std::vector<platform::FileHandle> handles;
  for (int i = 0; i < kFilesNeeded; ++i) {
    platform::FileHandle h = platform::kNoHandle;
    if (machine.files.Open("NUL", platform::Access::kWrite, &h) != platform::dos::kOk) break;
    handles.push_back(h);
  }
  for (platform::FileHandle h : handles) machine.files.Close(h);
  return static_cast<int>(handles.size());
}

bool Frame::StartUp() {
  screen.SetWindow(kWholeScreen);
  int files = FileCapacityTest();
  if (files < kFilesNeeded) {
    platform::Crt& crt = machine.crt;
    crt.SetTextAttr(15);
    crt.ClrScr();
    crt.GotoXY(5, 12);
    crt.Write("\a\a\aSORRY! You need FILES=32 in your CONFIG.SYS file to run THE KINSCRIBE!");
    crt.GotoXY(9, 13);
    crt.Write("THE KINSCRIBE was only able to successfully open " + NumberToText(files) +
              " test files.");
    crt.GotoXY(15, 14);
    crt.Write("PLEASE CONSULT YOUR MANUAL FOR FURTHER INFORMATION.");
    // Here the limit is the process's open-file limit.
    crt.GotoXY(15, 16);
    crt.SetTextAttr(7);
    crt.Write("(On this system: raise the open-file limit, e.g. ulimit -n 64.)");
    machine.Flush();
    return false;
  }
  freeMemoryKb = 640;
  clockYear = machine.clock.Now().year;
  return true;
}

int Frame::Run() {
  try {
    if (!StartUp()) return kExitNormal;
    return MainLoop();
  } catch (const FatalIoError& e) {
    if (!storage.OrderlyAbort()) {
      storage.SetOrderlyAbort(true);
      ShowIoErrorScreen(keys, e.code, e.file, e.record);
    }
    screen.RestoreNormalCursor();
    return kExitNormal;
  } catch (const RunTimeError& e) {
    ShowErrorNumberScreen(keys, e.code);
    try {
      AbortCleanUp();
    } catch (const FatalIoError&) {
      // The program is ending already; errors while it does are not reported again.
    } catch (const RunTimeError&) {
    }
    screen.RestoreNormalCursor();
    return e.code;
  } catch (const OrderlyAbort&) {
    screen.RestoreNormalCursor();
    return kExitOrderlyAbort;
  }
}

int Frame::MainLoop() {
  for (;;) {
    OpenEverything();
    OutputChannelAtRestart();
    TitleSequence title{keys, random, [this] {
                          screen.LoadTemplates();
                          screen.BuildAhnentafelImage();
                        }};
    title.Run();
    do {
      StatusScreen(commandCode);
      ExitQuestions(commandCode);
      if (commandCode != code::kNoOp) CloseEverything();
    } while (commandCode != 'C' && commandCode != 'Q');
    if (commandCode == 'C' && !ChangeDriveDirectory()) return kExitNormal;
    if (commandCode == 'Q') return kExitNormal;
  }
}

[[noreturn]] void Frame::OrderlyAbortNow() {
  storage.SetOrderlyAbort(true);
  throw OrderlyAbort{};
}

[[noreturn]] void Frame::AbortAfterTodayText() {
  if (todayText.handle != platform::kNoHandle) opener.Close(todayText);
  if (!keepTodayText) machine.files.Erase(todayText.name);
  OrderlyAbortNow();
}

void Frame::MissingFileMessage(const std::string& name) {
  machine.crt.Write("\a");
  machine.crt.ClrScr();
  screen.WriteCentred("THE FILE \"" + name + "\" IS MISSING!!", 12, 15);
  screen.WriteCentred("CORRECT THE PROBLEM AND RE-ENTER THE KINSCRIBE.", 13, 15);
}

bool Frame::CheckSavedDirectory(std::string& directory) {
  bool ask = false;
  for (const std::string& a : args) {
    std::string arg = UpperCase(a);
    if (arg == "/D" || arg == "-D") ask = true;
    if (arg == "/M" || arg == "-M") memorySaving = true;
  }
  if (!directory.empty()) {
    std::string here;
    machine.files.CurrentDir(&here);
    bool ok = machine.files.ChangeDir(directory) == platform::dos::kOk;
    machine.files.ChangeDir(here);
    if (!ok) directory.clear();
  }
  if (ask) directory.clear();
  if (!directory.empty()) return false;
  machine.crt.SetTextAttr(15);
  screen.ShowCursor();
  machine.crt.ClrScr();
  directory = DataDirectoryPrompt();
  screen.HideCursor();
  return true;
}

std::string Frame::DataDirectoryPrompt() {
  const std::string driveQuestion = "WHAT DRIVE LETTER CONTAINS THE DATA/INDEX FILES? ";
  screen.WriteText(driveQuestion, 17, 12, 15);
  char drive = 0;
  while (drive == 0) {
    screen.GotoCell(17 + static_cast<int>(driveQuestion.size()), 12);
    uint8_t k = keys.ReadCommandCode();
    if (k == code::kExtended) {
      keys.ReadScan();
      continue;
    }
    // Every letter names the one file system; '@' is the current drive.
    if (k >= '@' && k <= 'Z') {
      drive = static_cast<char>(k);
    } else {
      screen.ErrorBeep();
    }
  }
  screen.WriteText(driveQuestion + drive, 17, 12, 7);
  screen.WriteText("WHAT PATH/DIRECTORY CONTAINS THE DATA FILES? ", 1, 13, 15);
  screen.WriteText("PRESSING THE <RETURN> KEY ONLY WILL SELECT THE ACTIVE DIRECTORY.", 8, 14, 7);
  std::string here;
  machine.files.CurrentDir(&here);
  for (;;) {
    std::string input;
    std::string ditto;
    uint8_t key = 0;
    editor.EditField(input, ditto, 34, 46, 13, MakeKeySet({code::kEnter}), key);
    input = Trim(input);
    while (input.size() > 1 && (input.back() == '/' || input.back() == '\\')) input.pop_back();
    std::string path;
    if (input.empty()) {
      path = here;
    } else if (input[0] == '/' || input[0] == '\\') {
      path = input;
    } else {
      path = WithSlash(here) + input;
    }
    path = WithSlash(path);
    screen.ClearRows(15, 16);
    if (path.size() > kMaxDirectory) {
      machine.crt.Write("\a");
      screen.WriteText("THAT PATH IS LONGER THAN THE 60 CHARACTERS THE KINSCRIBE CAN KEEP.", 7, 15,
                       15);
      screen.WriteText("USE A SHORTER PATH (A RELATIVE ONE, OR A LINK TO THE DIRECTORY).", 8, 16, 7);
      continue;
    }
    bool ok = machine.files.ChangeDir(path) == platform::dos::kOk;
    machine.files.ChangeDir(here);
    if (!ok) {
      machine.crt.Write("\a");
      screen.WriteText("THAT NAME IS NOT VALID. YOU MUST USE A STANDARD DOS PATH NAME.", 9, 15,
                       15);
      continue;
    }
    return path;
  }
}

void Frame::ScreensFileMissing() {
  machine.crt.Write("\a");
  machine.crt.ClrScr();
  screen.ShowCursor();
  screen.WriteCentred("NOT SO FAST THERE, COWBOY! THEM SCREENS GOTTA BE INSTALLED FIRST.", 13, 15);
  uint8_t key = 0;
  prompts.Prompt("DO YOU WANT TO RUN THE INSTALL PROGRAM (Y/N)", 18, 14, MakeKeySet({'Y', 'N'}),
                 key);
  if (key == 'Y') {
    machine.crt.ClrScr();
    screen.WriteCentred("TYPE KSCRUTIL AND SLAP THE RETURN KEY A GOOD LICK", 13, 15);
    screen.WriteCentred("(here: kscrutil install, in the directory KSCRIB starts in)", 15, 7);
    machine.Flush();
  } else {
    screen.WriteCentred("THEN I'M GONNA GO TO SLEEP.", 15, screen.Colour(colour::kNormal));
    machine.crt.GotoXY(1, 24);
    machine.Delay(2000);
    for (int i = 0; i < 18; ++i) {
      machine.crt.WriteLn();
      machine.Delay(50);
    }
  }
  OrderlyAbortNow();
}

void Frame::OpenTodayText() {
  todayStem = TodayStem(machine.clock.Now());
  std::string name = dataDirectory + todayStem + ".TXT";
  keepTodayText = true;
  if (opener.OpenTextFile(todayText, name, 3) != platform::dos::kOk) {
    keepTodayText = false;
    if (opener.OpenTextFile(todayText, name, 1) != platform::dos::kOk) {
      todayText.name = name;
      machine.crt.ClrScr();
      const std::string line = "THE FILE \"" + name + "\" CANNOT BE CREATED.";
      if (line.size() <= 80) {
        screen.WriteCentred(line, 12, screen.Colour(colour::kNormal));
      } else {  // a long directory: the name on a row of its own
        screen.WriteCentred("THE FILE BELOW CANNOT BE CREATED.", 10, screen.Colour(colour::kNormal));
        screen.WriteCentred(FitToRow(name), 11, screen.Colour(colour::kNormal));
      }
      screen.WriteCentred("CORRECT THE PROBLEM AND RE-ENTER THE KINSCRIBE.", 13,
                          screen.Colour(colour::kNormal));
      machine.Flush();
      OrderlyAbortNow();
    }
  }
}

void Frame::OpenEverything() {
  screen.SetWindow(kWholeScreen);
  settings.ResetDefaults();
  LoadOutcome loaded = settings.Load([this](std::string& dir) { return CheckSavedDirectory(dir); });
  if (loaded.status == LoadOutcome::kMissing && loaded.error == platform::dos::kFileNotFound) {
    MissingFileMessage("KSCRIB.BIN");
    OrderlyAbortNow();
  }
  if (loaded.status == LoadOutcome::kMissing) {  // there, but it cannot be opened for writing
    machine.crt.Write("\a");
    machine.crt.ClrScr();
    screen.WriteCentred("THE FILE \"KSCRIB.BIN\" CANNOT BE OPENED (DOS ERROR " +
                            NumberToText(loaded.error) + ").", 12, 15);
    screen.WriteCentred("IT MUST BE READABLE AND WRITABLE. CORRECT THE PROBLEM AND RE-ENTER.", 13, 15);
    machine.Flush();
    OrderlyAbortNow();
  }
  if (loaded.status != LoadOutcome::kOk) {
    machine.crt.Write("\a");
    machine.crt.ClrScr();
    screen.WriteCentred("THE FILE \"KSCRIB.BIN\" IS DAMAGED (DOS ERROR " +
                            NumberToText(loaded.error) + ").", 12, 15);
    screen.WriteCentred("RUN  kscrutil install --force  TO WRITE A NEW ONE, THEN RE-ENTER.", 13, 15);
    machine.Flush();
    OrderlyAbortNow();
  }
  screen.SetColours(&settings.colours()[1]);
  dataDirectory = WithSlash(settings.dataDirectory());
  ApplyNameOptions();
  machine.crt.SetTextAttr(screen.Colour(colour::kNormal));
  machine.crt.ClrScr();
  screen.HideCursor();

  if (screen.screensFile().Open("KSCRIB.SCR") != platform::dos::kOk) ScreensFileMissing();
  int screens = 0;
  if (screen.screensFile().RecordCount(&screens) != platform::dos::kOk ||
      screens < ScreensFile::kInstalledRecords) {
    machine.crt.Write("\a");
    machine.crt.ClrScr();
    screen.WriteCentred("THE FILE \"KSCRIB.SCR\" IS INCOMPLETE: IT HOLDS " + NumberToText(screens) +
                            " OF ITS 12 SCREENS.", 12, 15);
    screen.WriteCentred("RUN  kscrutil install  IN THIS DIRECTORY, THEN RE-ENTER THE KINSCRIBE.", 13, 15);
    machine.Flush();
    OrderlyAbortNow();
  }

  OpenTodayText();
  output.StartPass(dataDirectory, todayStem);
  storage.SetWriteVerification(settings.options().writeVerification);
  OpenDatabase();
  entry.personNumberWidth =
      LineEditor::PersonNumberWidth(catalogue.data(kPersons).Length());
  BuildDatabaseParts();
}

void Frame::BuildDatabaseParts() {
  parts = std::make_unique<DatabaseParts>(*this);
  editor.hooks.nextPersonNumber = [this] { return parts->persons.files().persons.NextNewRecord(); };
  editor.hooks.showLinkedPerson = [this](int number, int width, int col, int row, uint8_t numberAttr,
                                         uint8_t nameAttr) {
    screen.WriteText(NumberToText(number), col, row, numberAttr);
    screen.ShowName(parts->persons.NameOf(number), width, col + entry.personNumberWidth + 1, row,
                    nameAttr, nameAttr);
  };
}

void Frame::OpenDatabase() {
  DatabaseDialogue dialogue(keys, prompts, [this] { settings.ForgetDataDirectory(); });
  try {
    catalogue.OpenDatabase(dataDirectory, dialogue);
  } catch (const OrderlyAbort&) {
    AbortAfterTodayText();
  }
  databaseOpen = true;
}

void Frame::ResetScreenContext() {
  const bool readOnly = context.readOnly;
  const bool locked = context.locked;
  context = FrameContext{};
  context.readOnly = readOnly;
  context.locked = locked;
}

void Frame::ApplyNameOptions() {
  const Options& o = settings.options();
  screen.names.capitalsOnScreen = o.capitalsOnScreen;
  screen.names.capitalsOnPrinter = o.capitalsOnPrinter;
  screen.names.surnameFirst = o.surnamesFirst;
  screen.names.idNumbersSuppressed = o.idNumbersSuppressed;
  dateSettings.displayFormat = o.dateFormat;
  dateSettings.numericSeparator = o.dateSeparator;
  dateSettings.alertYear = o.alertYear;
  dateSettings.clockYear = clockYear;
  platform::DateTime now = machine.clock.Now();
  dateSettings.today = CalendarDay{now.year, now.month, now.day};
  entry.insertMode = o.insertMode;
}

void Frame::OutputChannelAtRestart() {
  if (restart) {
    output.OpenAtRestart();
    restart = false;
    FillHiddenLetters(screen, random);
  }
}

}  // namespace kscrib
