#include "kscrib/frame/frame.h"

#include <algorithm>

#include "kscrib/entry/key_sets.h"
#include "kscrib/frame/day_files.h"
#include "kscrib/frame/database_dialogue.h"
#include "kscrib/frame/fatal_screens.h"
#include "kscrib/frame/title.h"
#include "kscrib/dates/county_text_dates.h"
#include "kscrib/events/text_line.h"
#include "kscrib/persons/person_screen.h"
#include "kscrib/persons/person_services.h"
#include "kscrib/persons/persons.h"
#include "kscrib/persons/storage_files.h"
#include "kscrib/screen/help_pages.h"
#include "kscrib/screen/text.h"
#include "kscrib/storage/fatal.h"
#include "platform/dos_error.h"

namespace kscrib {

struct DatabaseParts {
  DatabaseParts(Frame& f)
      : files(f.catalogue.data(kPersons), f.catalogue.index(kPersonIxn),
              f.catalogue.index(kPersonIxc), f.catalogue.index(kSpouseIx),
              f.catalogue.index(kMarryIxn), f.catalogue.index(kLocationIx)),
        persons(files.files(),
                [&f] {
                  int64_t bytes = 0;
                  if (f.machine.files.FreeSpace(f.dataDirectory, &bytes) != 0) return INT64_MAX;
                  return bytes;
                }),
        pools(f.catalogue.index(kPNotesIxn), f.screen, f.editor),
        textDates(f.catalogue.data(kCounty)),
        personScreen(f.screen, f.keys, persons, f.dateSettings, textDates, f.settings,
                     Services(f)) {}

  PersonScreenServices Services(Frame& f) {
    PersonScreenServices s = StandardPersonServices(PersonScreenParts{
        f.editor, f.entry, f, pools, f.catalogue.data(kPNotes), f.catalogue.data(kCounty),
        persons, f.storage});
    auto standard = s.stateChanged;
    s.stateChanged = [&f, standard](int current, bool editing) {
      if (standard) standard(current, editing);
      f.context.personEdited = editing;
    };
    return s;
  }

  StoragePersonFiles files;
  Persons persons;
  TextLinePools pools;
  CountyTextDates textDates;
  PersonScreen personScreen;
};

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
        screen.WriteCentred(name.size() <= 80 ? name : ShortenedPath(name), 11, screen.Colour(colour::kNormal));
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

  machine.files.Erase(dataDirectory + "BACK.CUR");
  machine.files.Erase(dataDirectory + "BACK.PRN");
  OpenTodayText();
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
    if (settings.options().outputDestination == 4) settings.SetOutputDestination(0);
    OpenReportOutput();
    restart = false;
    FillHiddenLetters(screen, random);
  }
}

// The day files of the document and printer-file destinations are opened for appending (or
// created); the document file gets the control strings emptied.
void Frame::OpenReportOutput() {
  CloseReportOutput();
  const int destination = settings.options().outputDestination;
  if (destination != 2 && destination != 3) return;
  const std::string name = dataDirectory + todayStem + (destination == 2 ? ".DOC" : ".PRN");
  if (opener.OpenTextFile(reportOutput, name, 3) != platform::dos::kOk &&
      opener.OpenTextFile(reportOutput, name, 1) != platform::dos::kOk) {
    settings.SetOutputDestination(0);
    return;
  }
  settings.UseDocumentFileControls(destination == 2);
}

void Frame::CloseReportOutput() {
  if (reportOutput.handle != platform::kNoHandle) opener.Close(reportOutput);
  if (settings.documentFileControls()) settings.UseDocumentFileControls(false);
}

// ---------------------------------------------------------------- status screen

void Frame::StatusScreen(uint8_t& code) {
  static const KeySet accepted =
      MakeKeySet({code::kExtended, code::kEsc, 'C', 'O', 'Q', 'R', 'U', code::Ctrl('Q'),
                  code::kCtrlS, 1, 2, 3, 4, 6, 8}) +
      HotKeySet();
  static const uint8_t kHighlighted[] = {
      code::Ctrl('B'), code::Ctrl('D'), code::Ctrl('F'), code::Ctrl('G'), code::Ctrl('I'),
      code::Ctrl('L'), code::Ctrl('N'), code::Ctrl('O'), code::Ctrl('P'), code::Ctrl('T'),
      code::Ctrl('V'), code::kCtrlBackslash};
  ResetScreenContext();
  context.statusScreenShown = true;
  do {
    const uint8_t normal = screen.Colour(colour::kNormal);
    screen.SetWindow(kWholeScreen);
    screen.WriteText(DoubleRules(28) + " CURRENT STATUS REPORT " + DoubleRules(14) +
                         " Version B.03 " + DoubleRules(1), 1, 1, normal);
    screen.ClockRestart();
    machine.crt.SetTextAttr(screen.Colour(colour::kMessageBox));
    screen.ClearRows(4, 18);
    toggles.DrawPanel(CurrentToggleContext());
    machine.crt.SetTextAttr(normal);
    screen.ClearRows(19, 25);
    const uint8_t frame = screen.Colour(colour::kFrame);
    screen.WriteText(std::string(1, static_cast<char>(218)) + SingleRules(78) +
                         std::string(1, static_cast<char>(191)), 1, 20, frame);
    screen.WriteText(std::string(1, static_cast<char>(179)) + Blanks(78) +
                         std::string(1, static_cast<char>(179)), 1, 21, frame);
    screen.WriteText(std::string(1, static_cast<char>(192)) + SingleRules(78) +
                         std::string(1, static_cast<char>(217)), 1, 22, frame);
    std::string path = ShortenedPath(dataDirectory);
    int col = std::max(1, 23 - static_cast<int>(path.size()) / 2);
    screen.WriteText("The path to the active database is " + path + ".", col, 21, normal);
    if (lowDisk) {
      screen.WriteText("* DISK SPACE IS TOO LOW TO HANDLE ADDITIONAL DATA. EXIT TO AVOID LOSING DATA *",
                       2, 21, screen.Colour(colour::kNotice));
    }
    screen.WriteText(DoubleRules(80), 1, 24, normal);
    prompts.Prompt("Select : U)pdate,  C)hange drive/directory,  R)esearcher,  Q)uit KINSCRIBE", 1,
                   25, accepted, code);
    switch (code) {
      case 'U':
        RunPersonScreen(code);
        ResetScreenContext();
        context.statusScreenShown = true;
        break;
      case 'C':
        break;
      case 'Q':
      case code::kEsc:
        code = 'Q';
        break;
      case 'R':
      case 'O':
        break;
      case code::kExtended:
        keys.ReadExtended(code);
        Dispatch(code);
        break;
      default:
        for (uint8_t h : kHighlighted) {
          if (code != h) continue;
          bool rowFifteen = code == code::Ctrl('D') || code == code::Ctrl('L') ||
                            code == code::Ctrl('N') || code == code::Ctrl('O');
          screen.PaintAttributes(80, 1, 10, screen.Colour(colour::kStatusRow));
          screen.PaintAttributes(80, 1, rowFifteen ? 15 : 14, screen.Colour(colour::kStatusRow));
        }
        Dispatch(code);
        break;
    }
    if (code == code::kF10) code = 'Q';
  } while (code != 'C' && code != 'Q');
  context.statusScreenShown = false;
}

ToggleContext Frame::CurrentToggleContext() {
  ToggleContext c;
  c.personScreenShown = context.personScreenShown;
  c.statusScreenShown = context.statusScreenShown;
  c.personEdited = context.personEdited;
  c.notesEditorOpen = entry.notesEditor;
  c.ancestorDisplayActive = context.ancestorDisplayActive;
  c.freeKilobytes = freeMemoryKb;
  c.todayStem = todayStem;
  return c;
}

// ---------------------------------------------------------------- hot keys

void Frame::Dispatch(uint8_t& code) {
  if (context.readOnly != context.locked) return;
  if (screen.InsideWindow()) {
    static const KeySet window = HotKeySet() + MakeKeySet({3, 59, 67, 68, 81, 82, 84, 92, 102, 112});
    static const KeySet field = FieldSet();
    if (!window[code] && !(entry.scratchPadOpen && field[code])) {
      screen.ErrorBeep();
      code = code::kNoOp;
      return;
    }
  }
  DispatchOnce(code);
  while (pendingKey) {
    pendingKey = false;
    if (context.personScreenShown && !context.personEdited && !screen.InsideWindow()) {
      code = pendingCode;
      return;
    }
    code = pendingCode;
    DispatchOnce(code);
  }
  if (!context.statusScreenShown) editor.ShowInsertIndicator();
}

void Frame::DispatchOnce(uint8_t& code) {
  // The Alt-letter actions (wills, tags, immigrations, parents, child order, sources, history
  // notes, christenings, burial, marriages) belong to the person edit form; their forms come
  // with their own screens and do nothing yet.
  static const KeySet altActions = MakeKeySet({17, 20, 23, 25, 29, 31, 35, 46, 48, 50});
  if (altActions[code]) {
    if (context.personEdited && !context.eventFormOpen) code = code::kNoOp;
    return;
  }
  switch (code) {
    case 59:  // F1
      HelpPages(keys, code);
      code = code::kNoOp;
      return;
    case 68:  // F10
      code = code::kF10;
      return;
    case 81:  // PgDn
      code = code::kPgDn;
      return;
    case 82:  // Ins
      editor.ToggleInsertMode();
      settings.SetInsertMode(entry.insertMode);
      code = code::kNoOp;
      return;
    case code::Ctrl('A'): {
      toggles.PanelOverScreen(code, CurrentToggleContext());
      if (code != code::kNoOp) {
        pendingKey = true;
        pendingCode = code;
        code = code::kNoOp;
      }
      return;
    }
    case code::Ctrl('B'):
      if (!context.personScreenShown) {
        code = code::kNoOp;
        return;
      }
      toggles.Run(code, CurrentToggleContext());
      return;
    case code::Ctrl('C'):
    case code::Ctrl('D'):
    case code::Ctrl('F'):
    case code::Ctrl('G'):
    case code::Ctrl('I'):
    case code::Ctrl('L'):
    case code::Ctrl('N'):
    case code::Ctrl('O'):
      toggles.Run(code, CurrentToggleContext());
      ApplyNameOptions();
      return;
    case code::kCtrlS:
      if (context.statusScreenShown || context.personEdited) {
        screen.ErrorBeep();
      } else if (!entry.notesEditor || screen.InsideWindow()) {
        settings.SetPersonPanel((settings.options().personPanel + 1) % 6);
      }
      code = code::kNoOp;
      return;
    default:
      if (code >= 191) code = code::kNoOp;  // Ctrl keys without an action yet
      return;
  }
}

// ---------------------------------------------------------------- the end of a pass

void Frame::ExitQuestions(uint8_t& code) {
  screen.ClockStop();
  machine.crt.SetTextAttr(screen.Colour(colour::kNormal));
  machine.crt.ClrScr();
  screen.HideCursor();
  uint8_t key = 0;
  prompts.Prompt("DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS: Y)es, N)o, <ESC>", 5, 13,
                 MakeKeySet({'Y', 'N', code::kEsc}), key);
  if (key == code::kEsc) {
    code = code::kNoOp;
    screen.ShowCursor();
    restart = true;
    OutputChannelAtRestart();
    return;
  }
  settings.SaveSettingsBlock();
  if (key == 'N') {
    screen.screensFile().Truncate(ScreensFile::kInstalledRecords);
    if (todayText.handle != platform::kNoHandle) opener.Close(todayText);
  } else {
    SaveScratchPad(true);
  }
  if (todayText.handle != platform::kNoHandle) opener.Close(todayText);
  CloseReportOutput();
  catalogue.EraseSearchFile();
  EraseSmallDayFiles();
}

void Frame::SaveScratchPad(bool alwaysClose) {
  if (todayText.handle == platform::kNoHandle) return;
  bool wrote = false;
  int64_t free = 0;
  if (machine.files.FreeSpace(dataDirectory, &free) == platform::dos::kOk && free > 2100 &&
      databaseOpen) {
    std::vector<std::string> lines = ScratchPadLines();
    if (!lines.empty()) {
      const std::string heading = DoubleRules(20) + " SCRATCH PAD " + TodayString(machine.clock.Now()) +
                                  " " + DoubleRules(20);
      opener.WriteLine(todayText, heading);
      for (const std::string& l : lines) opener.WriteLine(todayText, l);
      opener.WriteLine(todayText, heading);
      wrote = true;
      keepTodayText = true;
      scratchPadSaved = true;
    }
  }
  if (alwaysClose) {
    opener.Close(todayText);
    if (!wrote && !keepTodayText) machine.files.Erase(todayText.name);
  }
}

void Frame::EraseSmallDayFiles() {
  for (const char* ext : {".TXT", ".DOC", ".PRN"}) {
    // A scratch pad saved in this run stays, however short.
    if (scratchPadSaved && std::string(ext) == ".TXT") continue;
    std::string name = dataDirectory + todayStem + ext;
    platform::FileHandle h = platform::kNoHandle;
    if (machine.files.Open(name, platform::Access::kRead, &h) != platform::dos::kOk) continue;
    int64_t size = 0;
    machine.files.Size(h, &size);
    machine.files.Close(h);
    if (size < 172) machine.files.Erase(name);
  }
}

void Frame::CloseEverything() {
  screen.WriteText("CLOSING ALL DATA AND INDEX FILES", 24, 13, screen.Colour(colour::kNormal));
  machine.Flush();
  screen.screensFile().Close();
  parts.reset();
  catalogue.CloseAll();
  databaseOpen = false;
  machine.crt.ClrScr();
}

std::vector<std::string> Frame::ScratchPadLines() {
  std::vector<std::string> lines;
  DataFile& macros = catalogue.data(kMacros);
  std::array<uint8_t, kMacroRecLen> rec{};
  for (int n = 1; n <= 24 && n < macros.Length(); ++n) {
    macros.Get(n, rec.data());
    int len = std::min<int>(rec[0], kMacroRecLen - 1);
    std::string line(reinterpret_cast<const char*>(rec.data() + 1), len);
    if (!Trim(line).empty()) lines.push_back(line);
  }
  return lines;
}

bool Frame::ChangeDriveDirectory() {
  memorySaving = false;
  if (settings.ForgetDataDirectory() != platform::dos::kOk) {
    machine.crt.ClrScr();
    screen.WriteText("UNABLE TO ALTER THE CONFIGURATION FILE. CONSULT YOUR MANUAL.", 10, 12,
                     screen.Colour(colour::kNormal));
    machine.Flush();
    return false;
  }
  screen.WriteText("YOU MAY CHANGE DATA DISKS IF YOU LIKE.", 22, 12, screen.Colour(colour::kNormal));
  screen.WriteText("PRESS ANY KEY TO CONTINUE.", 28, 13, screen.Colour(colour::kNormal));
  uint8_t code = 0;
  keys.WaitAnyKey(code);
  machine.crt.ClrScr();
  restart = true;
  return true;
}

void Frame::AbortCleanUp() {
  machine.crt.ClrScr();
  screen.WriteText("HALTING THE PROGRAM. CONSULT YOUR MANUAL. PRESS A KEY...", 12, 13,
                   screen.Colour(colour::kNormal));
  uint8_t code = 0;
  keys.WaitAnyKey(code);
  if (!dataDirectory.empty()) {
    if (machine.files.FileExists(dataDirectory + "BACK.PRN") &&
        machine.files.Rename(dataDirectory + "BACK.PRN", dataDirectory + "ABORT.BPF") !=
            platform::dos::kOk) {
      machine.files.Erase(dataDirectory + "BACK.PRN");
    }
  }
  if (reportOutput.handle != platform::kNoHandle) {
    std::string name = reportOutput.name;
    opener.Close(reportOutput);
    if (machine.files.Rename(name, dataDirectory + "ABORT.OPF") != platform::dos::kOk) {
      machine.files.Erase(name);
    }
  }
  if (settings.loaded()) settings.SaveSettingsBlock();
  SaveScratchPad(true);
  screen.screensFile().Close();
  parts.reset();
  catalogue.CloseAll();  // a file found damaged is closed without a write
}

}  // namespace kscrib

namespace kscrib {

void Frame::RunPersonScreen(uint8_t& code) {
  if (!parts) {
    code = code::kNoOp;
    return;
  }
  context.statusScreenShown = false;
  context.personScreenShown = true;
  screen.ClockRestart();
  parts->personScreen.Run(code);
  int64_t free = 0;
  if (machine.files.FreeSpace(dataDirectory, &free) == platform::dos::kOk) lowDisk = free < 2000;
  context.personScreenShown = false;
  context.personEdited = false;
  entry.personBrowsed = false;
  code = code::kNoOp;
}

}  // namespace kscrib
