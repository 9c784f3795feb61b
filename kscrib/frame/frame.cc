/*
 * Builds the program's services, ties the global keys to them and carries a run from the start-up
 * checks to its exit status. Run calls StartUp once and then MainLoop, which opens a data
 * directory, shows the title and status screens, closes it again and goes round once more if
 * another directory is chosen. Opening goes in a fixed order: settings, screens file, link checks,
 * directory lock, day's text, database, and then the parts that need the open database. Shared
 * state lives in session_, context_ and settings_, which the key handlers read when a key is
 * pressed. A step that cannot go on shows its message, flushes the screen and throws, and Run
 * turns the exception into the exit status.
 */
#include "kscrib/frame/frame.h"
#include "kscrib/frame/relationship_key.h"

#include <algorithm>
#include <new>

#include "kscrib/entry/key_sets.h"
#include "kscrib/frame/database_dialogue.h"
#include "kscrib/frame/database_parts.h"
#include "kscrib/frame/day_files.h"
#include "kscrib/frame/family_keys.h"
#include "kscrib/frame/fatal_screens.h"
#include "kscrib/frame/names_list_keys.h"
#include "kscrib/frame/sheet_wiring.h"
#include "kscrib/frame/title.h"
#include "kscrib/notes/history_file.h"
#include "kscrib/storage/database_switch.h"
#include "kscrib/storage/fatal.h"
#include "kscrib/storage/journal.h"
#include "kscrib/text/text.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/keyboard.h"
#include "platform/paths.h"

namespace kscrib {

namespace {
constexpr int kFilesNeeded = 28;
constexpr int kMaxDirectory = 60;  // characters KSCRIB.BIN holds for the data directory

// A name typed in code page 437 as the host's file names spell it (UTF-8); ASCII stays.
std::string HostName(const std::string& typed) {
  std::string out;
  // The bytes must be unsigned: where char is signed, 0x82 would read as -126, pass the test for
  // ASCII and never reach the table.
  for (unsigned char c : typed) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      platform::AppendUtf8(out, platform::kCp437ToUnicode[c]);
    }
  }
  return out;
}

}  // namespace

// The callbacks passed here capture this, so a Frame must stay at one address for as long as its
// members live. dispatcher_ and editor_ each take the other, so whichever is built first is handed
// a member whose constructor has not yet run. Members are built in the order the class declares
// them, whatever the order of this list.
Frame::Frame(platform::Machine& m, std::vector<std::string> arguments)
    : machine_(m),
      screen_(m),
      keys_(screen_),
      settings_(m.files, "KSCRIB.BIN"),
      dispatcher_(keys_, editor_, entry_, settings_, context_,
                  [this] { return CurrentToggleContext(); }, [this] { ApplyNameOptions(); }),
      editor_(keys_, dispatcher_, entry_),
      prompts_(keys_, dispatcher_),
      opener_(m.files),
      today_(opener_, m.files),
      output_(keys_, settings_, opener_),
      notes_(keys_, dispatcher_, entry_, opener_),
      macros_(keys_),
      snapshots_(keys_),
      storage_(m.files),
      lock_(m.files),
      database_(storage_, m.clock),
      system_(SystemToolsParts{keys_, editor_, storage_, settings_, context_,
                               [this] { FlushAll(); }}),
      reports_(ReportKeyParts{screen_, keys_, editor_, prompts_, output_, settings_,
                              dateSettings_, database_}),
      random_(static_cast<uint32_t>(m.clock.Millis())) {
  session_.args = std::move(arguments);
  dispatcher_.SetCommitPoint(&commitPoint_);
  // Keeps the settings in step with the insert mode the user switches while editing;
  // ApplyNameOptions later copies the setting back into entry_.
  editor_.hooks().insertModeChanged = [this](bool on) { settings_.SetInsertMode(on); };
  BindGlobalKeys();
}

void Frame::SetTextEncoding(TextEncoding encoding) {
  output_.channel.SetTextEncoding(encoding);
  today_.SetTextEncoding(encoding);
}

// Called from the constructor, before a database is open, so handlers that need the database parts
// look them up at each key press and not here. A handler gets the key by reference and can replace
// it; those with no database to work on set it to kNoOp.
void Frame::BindGlobalKeys() {
  dispatcher_.Bind(code::Ctrl('P'), [this](Key& code) {
    DestinationDialogue(output_.channel, output_.background, keys_, today_.stem(), code);
  });
  dispatcher_.Bind(code::kShiftF1, [this](Key& code) {
    output_.capture.TypingToPrinter(
        editor_, entry_, [this](bool off) { context_.locked = off != context_.readOnly; },
        settings_.geometry().normalMargin, code);
  });
  dispatcher_.Bind(code::kShiftF9, [this](Key& code) { output_.capture.ToPrinter(code); });
  // One handler serves both keys. It tells them apart by the key it is given, so it must compare
  // the code before replacing it with kNoOp.
  for (const Key key : {code::kCtrlF9, code::kAltF9}) {
    dispatcher_.Bind(key, [this](Key& code) {
      today_.Capture(output_.capture, code == code::kCtrlF9, code);
      code = code::kNoOp;
    });
  }
  BindTools();
  dispatcher_.Bind(code::kAltF7, [this](Key& code) {
    RunRelationshipScreen(database_, machine_.files, keys_, editor_, prompts_, code);
  });
  reports_.Bind(dispatcher_);
  reports_.BindAncestorDisplay(dispatcher_, context_);
  BindNamesListKeys(dispatcher_, reports_, opener_);
  BindFamilySheetKeys(dispatcher_, reports_, opener_);
  BindFamilyKeys(dispatcher_, database_);
  // The event forms over the person being edited.
  for (const Key key : {code::kAltC, code::kAltI, code::kAltW, code::kAltB, code::kAltS}) {
    dispatcher_.Bind(key, [this](Key& code) {
      if (database_.parts() == nullptr) {
        code = code::kNoOp;
        return;
      }
      database_.parts()->OpenEventForm(code);
    });
  }
  dispatcher_.Bind(code::kF4, [this](Key& code) {
    if (database_.parts() == nullptr) {
      code = code::kNoOp;
      return;
    }
    database_.parts()->deletion().FamilyDisplayKey(code);
  });
  for (const Key key : {code::kF7, code::kShiftF7}) {
    dispatcher_.Bind(key, [this](Key& code) {
      if (database_.parts() == nullptr) {
        code = code::kNoOp;
        return;
      }
      database_.parts()->deletion().AlternateDisplayKey(code);
    });
  }
}

Frame::~Frame() = default;

// ---------------------------------------------------------------- start-up

int Frame::FileCapacityTest() {
  std::vector<platform::FileHandle> handles;
  for (int i = 0; i < kFilesNeeded; ++i) {
    platform::FileHandle h = platform::kNoHandle;
    if (machine_.files.Open("NUL", platform::Access::kWrite, &h) != platform::dos::kOk) break;
    handles.push_back(h);
  }
  for (platform::FileHandle h : handles) machine_.files.Close(h);
  return static_cast<int>(handles.size());
}

// Returns false after telling the user that too few files can be open at once; Run then ends with
// the normal exit status and opens nothing.
bool Frame::StartUp() {
  screen_.SetWindow(kWholeScreen);
  int files = FileCapacityTest();
  if (files < kFilesNeeded) {
    platform::Crt& crt = machine_.crt;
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
    machine_.Flush();
    return false;
  }
  session_.freeMemoryKb = 640;
  // Must be set before OpenEverything, because ApplyNameOptions copies this year into the date
  // settings.
  session_.clockYear = machine_.clock.Now().year;
  return true;
}

// Each kind of exception has its own way out: how much is cleaned up, whether an error screen is
// shown, and the status returned. The cursor is restored in all of them.
int Frame::Run() {
  try {
    // The inner try is there for memory exhaustion only. An exception thrown by a handler is not
    // caught by the other handlers of the same try, so the RunTimeError made from bad_alloc needs
    // an outer try to reach its error screen.
    try {
      if (!StartUp()) return kExitNormal;
      return MainLoop();
    } catch (const std::bad_alloc&) {
      throw RunTimeError{kHeapOverflow};
    }
  } catch (const FatalIoError& e) {
    // The files stay as the last successful operation left them, for the repair tool: no
    // clean-up runs. The status still says that the run failed.
    if (!storage_.OrderlyAbort()) {
      storage_.SetOrderlyAbort(true);
      ShowIoErrorScreen(keys_, e.code, e.file, e.record);
    }
    screen_.RestoreNormalCursor();
    return ExitStatusOf(e);
  } catch (const RunTimeError& e) {
    ShowErrorNumberScreen(keys_, e.code, e.file);
    try {
      AbortCleanUp();
    } catch (const ProgramEnd&) {
      // The program is ending already; errors while it does are not reported again.
    }
    screen_.RestoreNormalCursor();
    return ExitStatusOf(e);
  } catch (const OrderlyAbort&) {
    screen_.RestoreNormalCursor();
    return kExitOrderlyAbort;
  } catch (const platform::StopRequested& stop) {
    CloseAfterSignal();
    screen_.RestoreNormalCursor();
    return kExitSignalBase + stop.signal;
  }
}

// The outer loop goes round once for each opening of a data directory, the inner one once for each
// status screen. OpenEverything must therefore work when run again in the same process.
int Frame::MainLoop() {
  for (;;) {
    OpenEverything();
    OutputChannelAtRestart();
    TitleSequence title{keys_, random_, [this] {
                          screen_.LoadTemplates();
                          screen_.BuildAhnentafelImage();
                        }};
    title.Run();
    // ExitQuestions can change commandCode_ to kNoOp; the files then stay open and the status
    // screen comes back. With 'C' or 'Q' everything is closed before the loop ends, so
    // ChangeDriveDirectory runs with nothing left open by this pass.
    do {
      StatusScreen(commandCode_);
      ExitQuestions(commandCode_);
      if (commandCode_ != code::kNoOp) CloseEverything();
    } while (commandCode_ != 'C' && commandCode_ != 'Q');
    // A successful change falls through to the next round of the outer loop, which opens the new
    // directory. If it returns false, the program ends as it does for 'Q'.
    if (commandCode_ == 'C' && !ChangeDriveDirectory()) return kExitNormal;
    if (commandCode_ == 'Q') return kExitNormal;
  }
}

// Shows nothing itself, and the handler in Run only restores the cursor, so a caller must write
// and flush its message first. The flag is set before the throw so that storage_ knows of the
// abort while the stack unwinds.
[[noreturn]] void Frame::OrderlyAbortNow() {
  storage_.SetOrderlyAbort(true);
  throw OrderlyAbort{};
}

// For aborts after OpenTodayText has succeeded: the handler in Run does not close the day's text,
// so it is closed here before the throw.
[[noreturn]] void Frame::AbortAfterTodayText() {
  today_.CloseText(true);
  OrderlyAbortNow();
}

[[noreturn]] void Frame::AbortWithMessage(const std::string& first, const std::string& second) {
  machine_.crt.Write("\a");
  machine_.crt.ClrScr();
  screen_.WriteCentred(first, 12, 15);
  screen_.WriteCentred(second, 13, 15);
  machine_.Flush();
  OrderlyAbortNow();
}

// Called back by settings_.Load with the directory read from KSCRIB.BIN. Returns false if that
// directory is kept and true if the user was asked for another, which is then left in the
// argument. The arguments are read again at each call, so /D asks each time and not just at the
// first opening.
bool Frame::CheckSavedDirectory(std::string& directory) {
  bool ask = false;
  for (const std::string& a : session_.args) {
    std::string arg = UpperCase(a);
    if (arg == "/D" || arg == "-D") ask = true;
    if (arg == "/M" || arg == "-M") session_.memorySaving = true;
  }
  if (!directory.empty()) {
    // The directory is tested by changing into it and back. The way back matters, because
    // KSCRIB.BIN and KSCRIB.SCR are opened by bare name in the current directory.
    std::string here;
    machine_.files.CurrentDir(&here);
    bool ok = machine_.files.ChangeDir(directory) == platform::dos::kOk;
    machine_.files.ChangeDir(here);
    if (!ok) directory.clear();
  }
  // Comes after the test, so /D brings up the question even when the saved directory is good.
  if (ask) directory.clear();
  if (!directory.empty()) return false;
  machine_.crt.SetTextAttr(15);
  screen_.ShowCursor();
  machine_.crt.ClrScr();
  directory = DataDirectoryPrompt();
  screen_.HideCursor();
  return true;
}

// Asks until it has a directory that can be entered, and returns it with a closing slash and
// within kMaxDirectory. The drive letter is asked for and shown but does not become part of the
// path.
std::string Frame::DataDirectoryPrompt() {
  const std::string driveQuestion = "WHAT DRIVE LETTER CONTAINS THE DATA/INDEX FILES? ";
  screen_.WriteText(driveQuestion, 17, 12, 15);
  char drive = 0;
  while (drive == 0) {
    // The question is 49 characters long and starts in column 17, so the cursor waits in column
    // 66, just after it.
    screen_.GotoCell(17 + static_cast<int>(driveQuestion.size()), 12);
    Key k = keys_.ReadCommandCode();
    if (IsExtendedKey(k)) continue;
    // Every letter names the one file system; '@' is the current drive.
    if (IsCharKey(k) && KeyCode(k) >= '@' && KeyCode(k) <= 'Z') {
      drive = static_cast<char>(KeyCode(k));
    } else {
      screen_.sound().ErrorBeep();
    }
  }
  screen_.WriteText(driveQuestion + drive, 17, 12, 7);
  screen_.WriteText("WHAT PATH/DIRECTORY CONTAINS THE DATA FILES? ", 1, 13, 15);
  screen_.WriteText("PRESSING THE <RETURN> KEY ONLY WILL SELECT THE ACTIVE DIRECTORY.", 8, 14, 7);
  std::string here;
  machine_.files.CurrentDir(&here);
  for (;;) {
    std::string input;
    std::string ditto;
    Key key = code::kNoOp;
    // Discards the count left by earlier typing, so that the test after EditField sees only
    // letters dropped from this name.
    static_cast<void>(machine_.backend.TakeDroppedCharacters());
    // The question fills columns 1 to 45 of row 13, so the field of 34 characters starts in column
    // 46 and ends in column 79.
    editor_.EditField(input, ditto, 34, 46, 13, MakeKeySet({code::kEnter}), key);
    // Removes the message of the previous attempt; the refusals below write on rows 15 and 16 and
    // then ask again.
    screen_.ClearRows(15, 16);
    if (machine_.backend.TakeDroppedCharacters() > 0) {
      // A letter the field could not take: the name typed is not the one meant.
      machine_.crt.Write("\a");
      screen_.WriteText("THAT NAME HAS LETTERS THAT CODE PAGE 437 LACKS: THEY CANNOT BE TYPED HERE.", 3,
                        15, 15);
      screen_.WriteText("TYPE A NAME OF LETTERS IT HAS, OR USE A LINK TO THE DIRECTORY.", 9, 16, 7);
      continue;
    }
    // The letters typed are code page 437; the host names its files in UTF-8.
    input = HostName(Trim(input));
    while (input.size() > 1 && (input.back() == '/' || input.back() == '\\')) input.pop_back();
    std::string path;
    // An empty answer means the current directory, a leading slash of either kind an absolute
    // path, and anything else a path below the current directory: "data" typed in /home/k gives
    // /home/k/data/.
    if (input.empty()) {
      path = here;
    } else if (input[0] == '/' || input[0] == '\\') {
      path = input;
    } else {
      path = platform::WithSlash(here) + input;
    }
    path = platform::WithSlash(path);
    // The length is counted in UTF-8 bytes with the closing slash included. A path of 59 bytes
    // gains its slash and just fits, and an accented letter can take two of the 60.
    if (path.size() > kMaxDirectory) {
      machine_.crt.Write("\a");
      screen_.WriteText("THAT PATH IS LONGER THAN THE 60 CHARACTERS THE KINSCRIBE CAN KEEP.", 7, 15,
                       15);
      screen_.WriteText("USE A SHORTER PATH (A RELATIVE ONE, OR A LINK TO THE DIRECTORY).", 8, 16, 7);
      continue;
    }
    bool ok = machine_.files.ChangeDir(path) == platform::dos::kOk;
    // Done before the result is looked at, so that a refused name is also followed by a return to
    // the starting directory, from which relative names are resolved.
    machine_.files.ChangeDir(here);
    if (!ok) {
      machine_.crt.Write("\a");
      screen_.WriteText("THAT NAME IS NOT VALID. YOU MUST USE A STANDARD DOS PATH NAME.", 9, 15,
                       15);
      continue;
    }
    return path;
  }
}

// Does not return: both answers end in OrderlyAbortNow, and OpenEverything relies on that, since
// it goes on to read the file. Answering Y runs nothing; it shows the command to type.
void Frame::ScreensFileMissing() {
  machine_.crt.Write("\a");
  machine_.crt.ClrScr();
  screen_.ShowCursor();
  screen_.WriteCentred("NOT SO FAST THERE, COWBOY! THEM SCREENS GOTTA BE INSTALLED FIRST.", 13, 15);
  Key key = code::kNoOp;
  prompts_.Prompt("DO YOU WANT TO RUN THE INSTALL PROGRAM (Y/N)", 18, 14, MakeKeySet({'Y', 'N'}),
                 key);
  if (key == 'Y') {
    machine_.crt.ClrScr();
    screen_.WriteCentred("TYPE KSCRUTIL AND SLAP THE RETURN KEY A GOOD LICK", 13, 15);
    screen_.WriteCentred("(here: kscrutil install, in the directory KSCRIB starts in)", 15, 7);
    machine_.Flush();
  } else {
    screen_.WriteCentred("THEN I'M GONNA GO TO SLEEP.", 15, screen_.Colour(colour::kNormal));
    machine_.crt.GotoXY(1, 24);
    machine_.Delay(2000);
    // The cursor stands near the bottom of the screen, so the line feeds push the message up and
    // off the top, in 18 steps of 50 ms, or 900 ms.
    for (int i = 0; i < 18; ++i) {
      machine_.crt.WriteLn();
      machine_.Delay(50);
    }
  }
  OrderlyAbortNow();
}

// Returns only with the day's text open. The data directory must already be in session_, and the
// day set here gives the stem that OpenEverything passes to output_.
void Frame::OpenTodayText() {
  today_.SetDay(session_.dataDirectory, TodayStem(machine_.clock.Now()));
  if (today_.OpenText()) return;
  const std::string& name = today_.text().name;
  machine_.crt.ClrScr();
  // Asked only after the open has failed, to choose the message that names the real cause.
  if (!machine_.files.CanWriteIn(session_.dataDirectory)) {
    // The program writes in its data directory as the user works: say what is wrong.
    screen_.WriteCentred("THE DATA DIRECTORY BELOW IS READ-ONLY: THE KINSCRIBE MUST WRITE IN IT.", 10,
                         screen_.Colour(colour::kNormal));
    screen_.WriteCentred(FitToRow(session_.dataDirectory), 11, screen_.Colour(colour::kNormal));
    screen_.WriteCentred("MAKE IT WRITABLE, OR COPY ITS FILES TO ONE THAT IS, THEN RE-ENTER.", 13,
                         screen_.Colour(colour::kNormal));
    machine_.Flush();
    OrderlyAbortNow();
  }
  const std::string line = "THE FILE \"" + name + "\" CANNOT BE CREATED.";
  // The fixed words take 30 characters, so a name of up to 50 fits on the 80-column row.
  if (line.size() <= 80) {
    screen_.WriteCentred(line, 12, screen_.Colour(colour::kNormal));
  } else {  // a long directory: the name on a row of its own
    screen_.WriteCentred("THE FILE BELOW CANNOT BE CREATED.", 10, screen_.Colour(colour::kNormal));
    screen_.WriteCentred(FitToRow(name), 11, screen_.Colour(colour::kNormal));
  }
  screen_.WriteCentred("CORRECT THE PROBLEM AND RE-ENTER THE KINSCRIBE.", 13,
                       screen_.Colour(colour::kNormal));
  machine_.Flush();
  OrderlyAbortNow();
}

// Stops at the first name that is a link. The directory is joined to the name as it stands, so it
// must be empty, for the current directory, or end in a slash.
void Frame::RefuseLinks(const std::string& dir, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (!machine_.files.IsLink(dir + name)) continue;
    // With KSCRIB.BIN as the name this line is already 77 characters long, which leaves no room
    // for a directory; below, the full path therefore gets its own row.
    const std::string line = "THE FILE \"" + name + "\" IS A LINK. THE KINSCRIBE WRITES NO FILE THROUGH A LINK.";
    if (dir.empty()) {
      AbortWithMessage(line, "PUT THE FILE ITSELF IN ITS PLACE, THEN RE-ENTER THE KINSCRIBE.");
    }
    machine_.crt.Write("\a");
    machine_.crt.ClrScr();
    screen_.WriteCentred(line, 11, 15);
    screen_.WriteCentred(FitToRow(dir + name), 12, 15);
    screen_.WriteCentred("PUT THE FILE ITSELF IN ITS PLACE, THEN RE-ENTER THE KINSCRIBE.", 13, 15);
    machine_.Flush();
    OrderlyAbortNow();
  }
}

// Returns with everything open or does not return at all. The order matters: each file is checked
// for being a link before it is opened, and the directory is locked before the day's text and the
// database are touched.
void Frame::OpenEverything() {
  screen_.SetWindow(kWholeScreen);
  // On a later round the settings still hold the values of the previous one, so they go back to
  // their defaults before the file is read.
  settings_.ResetDefaults();
  RefuseLinks("", {"KSCRIB.BIN", "KSCRIB.SCR"});
  LoadOutcome loaded = settings_.Load([this](std::string& dir) { return CheckSavedDirectory(dir); });
  if (loaded.status == LoadOutcome::kMissing && loaded.error == platform::dos::kFileNotFound) {
    AbortWithMessage("THE FILE \"KSCRIB.BIN\" IS MISSING!!",
                     "CORRECT THE PROBLEM AND RE-ENTER THE KINSCRIBE.");
  }
  if (loaded.status == LoadOutcome::kMissing) {  // there, but it cannot be opened for writing
    AbortWithMessage("THE FILE \"KSCRIB.BIN\" CANNOT BE OPENED (DOS ERROR " +
                         NumberToText(loaded.error) + ").",
                     "IT MUST BE READABLE AND WRITABLE. CORRECT THE PROBLEM AND RE-ENTER.");
  }
  if (loaded.status != LoadOutcome::kOk) {
    AbortWithMessage("THE FILE \"KSCRIB.BIN\" IS DAMAGED (DOS ERROR " +
                         NumberToText(loaded.error) + ").",
                     "RUN  kscrutil install --force  TO WRITE A NEW ONE, THEN RE-ENTER.");
  }
  screen_.SetColours(&settings_.colours()[1]);
  // The closing slash is needed because RefuseLinks joins this directory and a file name with
  // nothing between them.
  session_.dataDirectory = platform::WithSlash(settings_.dataDirectory());
  // Must follow Load, or the default options would be applied in place of the saved ones.
  ApplyNameOptions();
  machine_.crt.SetTextAttr(screen_.Colour(colour::kNormal));
  machine_.crt.ClrScr();
  screen_.HideCursor();

  if (screen_.screensFile().Open("KSCRIB.SCR") != platform::dos::kOk) ScreensFileMissing();
  int screens = 0;
  // Fails when the length is no whole number of records. A file of 50,000 bytes holds 12 screens
  // of 4000 and a rest of 2000, and the message gives that rest.
  if (screen_.screensFile().RecordCount(&screens) != platform::dos::kOk) {
    // A record cut short at the end: the writing of a snapshot stopped.
    int64_t bytes = 0;
    screen_.screensFile().Length(&bytes);
    AbortWithMessage("THE FILE \"KSCRIB.SCR\" ENDS IN A SCREEN CUT SHORT (" +
                         NumberToText(static_cast<int>(bytes % ScreensFile::kRecordSize)) +
                         " OF ITS 4000 BYTES).",
                     "RUN  kscrutil install  IN THIS DIRECTORY TO CUT IT OFF, THEN RE-ENTER.");
  }
  // More records than the installed ones are accepted, since snapshots are written to the same
  // file.
  if (screens < ScreensFile::kInstalledRecords) {
    AbortWithMessage("THE FILE \"KSCRIB.SCR\" IS INCOMPLETE: IT HOLDS " + NumberToText(screens) +
                         " OF ITS 12 SCREENS.",
                     "RUN  kscrutil install  IN THIS DIRECTORY, THEN RE-ENTER THE KINSCRIBE.");
  }

  snapshots_.AtStart();
  {
    // The fixed names and the two tables together cover what is written in the data directory
    // during a run. A further file that the program writes there needs its name in this list, or a
    // link in its place would go unnoticed.
    std::vector<std::string> written{"KSCRIB.LCK", kJournalFile, kSearchFile, kSwitchFile,
                                     TodayStem(machine_.clock.Now()) + ".TXT"};
    for (const DataFileSpec& spec : kDataFiles) written.push_back(spec.name);
    for (const IndexFileSpec& spec : kIndexFiles) written.push_back(spec.name);
    RefuseLinks(session_.dataDirectory, written);
  }
  // Comes before OpenDatabase, which tells FinishDatabaseSwitch that the lock is held.
  LockDataDirectory();
  OpenTodayText();
  output_.StartPass(session_.dataDirectory, today_.stem());
  storage_.SetWriteVerification(settings_.options().writeVerification);
  OpenDatabase();
  // The width follows from the length of the persons file, so it can be worked out only once the
  // database is open.
  entry_.personNumberWidth =
      LineEditor::PersonNumberWidth(database_.catalogue().data(kPersons).Length());
  BuildDatabaseParts();
  // Needs the Persons object, so it waits for BuildDatabaseParts, although the rollback itself
  // took place in OpenDatabase.
  if (database_.catalogue().RolledBack() != 0) DropNotesOfUndoneAdds();
}

// A history file is found by its person's number, so one left by an undone add would turn up under
// the next person given that number.
void Frame::DropNotesOfUndoneAdds() {
  Persons& persons = database_.parts()->persons();
  // Runs through every possible number and not just those on file, because the number of an undone
  // add can lie past the end of the file.
  for (int n = 1; n <= kMaxPersons; ++n) {
    if (persons.StateOf(n) != PersonState::kInUse) {
      DeleteHistoryFile(machine_.files, session_.dataDirectory, n, context_.readOnly);
    }
  }
}

// Runs after each opening. Opened comes first, since the sheet printer is wired to the parts it
// makes. The hooks fetch the parts afresh at each call, so they hold no pointer into an earlier
// database.
void Frame::BuildDatabaseParts() {
  database_.Opened(DatabaseServiceParts{machine_, screen_, keys_, editor_, prompts_, entry_,
                                        context_, dispatcher_, storage_, settings_,
                                        dateSettings_, session_.dataDirectory, notes_, opener_});
  WireSheetPrinter(*database_.parts(), reports_, opener_);
  // The background given-name scan, location search and location sort, while the person
  // screen is shown; the lists are new with each database.
  // A step that starts with no command's writes in progress is a unit of its own; one taken
  // inside a form that wrote is committed with the form.
  keys_.idle().locationSort = [this] {
    if (!context_.personScreenShown || database_.parts() == nullptr) return false;
    // Asked before the step, so that the answer is about writes a command left in progress and not
    // about those of the step itself.
    const bool ownUnit = commitPoint_.CommandMayCommit();
    const bool stepped = database_.parts()->family().IdleStep();
    if (stepped && ownUnit) commitPoint_.CommandEnded();
    return stepped;
  };
  editor_.hooks().nextPersonNumber = [this] { return database_.parts()->persons().files().persons.NextNewRecord(); };
  editor_.hooks().showLinkedPerson = [this](int number, int width, int col, int row, uint8_t numberAttr,
                                         uint8_t nameAttr) {
    screen_.WriteText(NumberToText(number), col, row, numberAttr);
    // The name starts one blank after the number's full width, so names line up whatever the
    // digits: with col 10 and a width of 4, it starts in column 15.
    screen_.ShowName(database_.parts()->persons().NameOf(number), width, col + entry_.personNumberWidth + 1, row,
                    nameAttr, nameAttr);
  };
}

void Frame::OpenDatabase() {
  // Forgetting comes right before an orderly abort: a KSCRIB.BIN that cannot be written keeps
  // its directory, which the next start checks again.
  DatabaseDialogue dialogue(keys_, prompts_,
                            [this] { static_cast<void>(settings_.ForgetDataDirectory()); });
  // An import stopped while it moved its files in is finished before a file is read.
  const SwitchOutcome sw =
      FinishDatabaseSwitch(machine_.files, session_.dataDirectory, SwitchAccess::kLockHeld);
  if (sw.kind == SwitchOutcome::kCannotFinish) {
    machine_.crt.Write("\a");
    machine_.crt.ClrScr();
    screen_.WriteCentred("AN IMPORT INTO THIS DIRECTORY STOPPED HALFWAY AND CANNOT BE FINISHED.", 11, 15);
    screen_.WriteCentred(FitToRow(session_.dataDirectory), 12, 15);
    screen_.WriteCentred("RUN  kscrutil verify  ON IT TO SEE WHY, THEN RE-ENTER THE KINSCRIBE.", 14, 15);
    machine_.Flush();
    // The day's text is already open here, so it has to be closed on the way out.
    AbortAfterTodayText();
  }
  // An orderly abort raised while opening is caught only to close the day's text;
  // AbortAfterTodayText then throws a new one for Run.
  try {
    database_.catalogue().OpenDatabase(session_.dataDirectory, dialogue);
  } catch (const OrderlyAbort&) {
    AbortAfterTodayText();
  }
  TellRollBack();
}

// Only the outcome kInUse stops the start; with any other the opening goes on.
void Frame::LockDataDirectory() {
  if (lock_.Take(session_.dataDirectory) != DirectoryLock::Outcome::kInUse) return;
  std::string path = session_.dataDirectory;
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::string line = "THE DATABASE IN " + path + " IS IN USE BY ANOTHER KINSCRIBE.";
  // The fixed words take 48 characters, so a path of up to 32 fits on the row.
  if (line.size() <= 80) {
    AbortWithMessage(line, "END THE OTHER ONE (OR ITS kscrutil COMMAND) FIRST, THEN RE-ENTER.");
  }
  // A long directory: its name on a row of its own, shortened to the row if it must be.
  machine_.crt.Write("\a");
  machine_.crt.ClrScr();
  screen_.WriteCentred("THE DATABASE IN THE DIRECTORY BELOW IS IN USE BY ANOTHER KINSCRIBE.", 11, 15);
  screen_.WriteCentred(FitToRow(path), 12, 15);
  screen_.WriteCentred("END THE OTHER ONE (OR ITS kscrutil COMMAND) FIRST, THEN RE-ENTER.", 13, 15);
  machine_.Flush();
  OrderlyAbortNow();
}

// Does nothing unless the opening undid something; otherwise it waits for a key, so that the
// notice is read before the screen is cleared.
void Frame::TellRollBack() {
  if (database_.catalogue().RolledBack() == 0) return;
  machine_.crt.Write("\a");
  machine_.crt.ClrScr();
  screen_.WriteCentred("THE LAST RUN ENDED IN THE MIDDLE OF A FORM. THE FILES ARE AS THEY WERE", 11, 15);
  screen_.WriteCentred("AT THE END OF THE FORM BEFORE IT: WHAT THAT FORM CHANGED WAS UNDONE.", 12, 15);
  screen_.WriteCentred("PRESS A KEY...", 14, 7);
  Key code = code::kNoOp;
  keys_.WaitAnyKey(code);
  machine_.crt.ClrScr();
}

// Puts the whole context back to its defaults except the two flags saved here. A field added to
// FrameContext is reset too, unless it is saved and restored in the same way.
void Frame::ResetScreenContext() {
  const bool readOnly = context_.readOnly;
  const bool locked = context_.locked;
  context_ = FrameContext{};
  context_.readOnly = readOnly;
  context_.locked = locked;
}

// Copies the options to the objects that use them, so a changed option has no effect there until
// this runs. It is called at each opening and is also handed to dispatcher_ as a callback.
void Frame::ApplyNameOptions() {
  const Options& o = settings_.options();
  screen_.names().capitalsOnScreen = o.capitalsOnScreen;
  screen_.names().capitalsOnPrinter = o.capitalsOnPrinter;
  screen_.names().surnameFirst = o.surnamesFirst;
  screen_.names().idNumbersSuppressed = o.idNumbersSuppressed;
  dateSettings_.displayFormat = o.dateFormat;
  dateSettings_.numericSeparator = o.dateSeparator;
  dateSettings_.alertYear = o.alertYear;
  // This year was read once at start-up, while today is read from the clock at each call. In a run
  // that goes on past New Year, today moves on and clockYear does not.
  dateSettings_.clockYear = session_.clockYear;
  platform::DateTime now = machine_.clock.Now();
  dateSettings_.today = CalendarDay{now.year, now.month, now.day};
  entry_.insertMode = o.insertMode;
}

// Called in every round of MainLoop but acts only when restart is set, and clears it so that the
// work is done once. It follows OpenEverything, which has by then called StartPass on output_.
void Frame::OutputChannelAtRestart() {
  if (session_.restart) {
    output_.OpenAtRestart();
    session_.restart = false;
    FillHiddenLetters(screen_, random_);
  }
}

}  // namespace kscrib
