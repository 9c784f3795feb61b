/*
 * Routes report bytes to one of three sinks: the printer, an open text file or nothing. Open picks
 * the sink from the destination in the settings, Put sends bytes to it, and Close finishes the job
 * and returns to no sink. Destination and sink are separate state: a refused printer or AssignNull
 * can leave them different. Printer bytes gather in a buffer, and since sending them may divert
 * the channel to the trash can, the sink is tested again after each WriteOut. The flags tell
 * background printing when the spool may start.
 */
#include "kscrib/output/output_channel.h"

#include "kscrib/storage/fatal.h"
#include "kscrib/text/text.h"
#include "platform/dos_error.h"

namespace kscrib {

namespace {

constexpr size_t kPrinterBufferSize = 128;
constexpr int kResetSequence[] = {9, 12, 7, 4, 2};

// A message in the middle row of the message box: inside a box already shown (the Ctrl-P
// dialogue), or in one of its own, which the matching call closes. True when it opened one.
bool OpenBoxForMessage(Screen& screen) {
  if (screen.popups().MessageBoxShown()) return false;
  screen.popups().OpenMessageBox();
  return true;
}

void CloseBoxOfMessage(Screen& screen, bool opened) {
  uint8_t code = 0;
  if (opened) screen.popups().CloseMessageBox(code);
}

}  // namespace

OutputChannel::OutputChannel(KeyReader& keys, Settings& settings, FileOpener& opener)
    : keys_(keys),
      settings_(settings),
      opener_(opener),
      device_(keys, keys.screen().machine().printer, settings.run().printAttempts) {}

// Releases an open file and nothing more; sending buffered printer bytes, ending the job and
// restoring the control strings are the work of Close, which has to run before.
OutputChannel::~OutputChannel() {
  if (sink_ == Sink::kFile) opener_.Close(file_);
}

void OutputChannel::SetPlace(const std::string& dataDirectory, const std::string& todayStem) {
  // The use marks belong to files in the old directory and must not lead to erasing files of the
  // same name in the new one.
  if (dataDirectory != dataDirectory_) dayFiles_ = {};
  dataDirectory_ = dataDirectory;
  todayStem_ = todayStem;
}

std::string OutputChannel::DayFileName(int destination) const {
  return dataDirectory_ + todayStem_ + (destination == destination::kDocumentFile ? ".DOC" : ".PRN");
}

bool OutputChannel::OpenFor(int destination) {
  // Stored first because Open reads the destination from the settings; it stays stored even when
  // Open refuses the printer.
  settings_.SetOutputDestination(destination);
  return Open();
}

// Does not close what was open before, so a caller switching destinations calls Close first;
// otherwise the old job is not ended and the document file's control strings stay in force.
bool OutputChannel::Open() {
  const int d = Destination();
  switch (d) {
    case destination::kPrinter:
      // Either flag is enough to refuse, and the return comes before the sink is touched, so a
      // closed channel stays closed.
      if (flags.printingRunning || flags.jobsQueued) {
        Screen& screen = keys_.screen();
        const bool box = OpenBoxForMessage(screen);
        screen.sound().ErrorBeep();
        screen.WriteText(kscrib::Blanks(78), 2, 12, screen.Colour(colour::kMessageBox));
        screen.WriteCentred("CANNOT OUTPUT TO PRINTER WHILE BACKGROUND JOB IS WORKING. PRESS A KEY...",
                            12, screen.Colour(colour::kMessageBox));
        uint8_t code = 0;
        keys_.WaitAnyKey(code);
        CloseBoxOfMessage(screen, box);
        return false;
      }
      AssignPrinter();
      break;
    case destination::kBackground:
      // PrintingAreaFailure throws, so the code after the switch can count on an open spool.
      if (int rc = OpenSpool()) PrintingAreaFailure(rc);
      break;
    case destination::kDocumentFile:
    case destination::kPrinterFile:
      if (!OpenDayFile(d)) {
        DayFileMissing();
        // Background printing keeps the output in the queue; otherwise the printer takes it.
        if (flags.printingRunning || flags.jobsQueued) {
          settings_.SetOutputDestination(destination::kBackground);
          if (int rc = OpenSpool()) PrintingAreaFailure(rc);
        } else {
          settings_.SetOutputDestination(destination::kPrinter);
          AssignPrinter();
        }
      }
      break;
    // Takes the trash can and also any number outside the known range, which is stored as the
    // trash can.
    default:
      settings_.SetOutputDestination(destination::kTrashCan);
      sink_ = Sink::kNull;
      break;
  }
  // Destination() is read afresh because a missing day file may just have turned it into the
  // background job. While a job is printing, startWhenIdle is left as it is.
  if (Destination() == destination::kBackground && !flags.printingRunning) {
    flags.startWhenIdle = flags.jobsQueued;
  }
  return true;
}

bool OutputChannel::OpenDayFile(int destination) {
  const std::string name = DayFileName(destination);
  if (opener_.OpenTextFile(file_, name, 3) != platform::dos::kOk) {
    if (opener_.OpenTextFile(file_, name, 1) != platform::dos::kOk) return false;
    // Set only when the first open failed and the second succeeded; a file that the first open
    // found stays unmarked and is never erased as unused.
    use(destination).created = true;
  }
  sink_ = Sink::kFile;
  fileDestination_ = destination;
  if (destination == destination::kDocumentFile) settings_.UseDocumentFileControls(true);
  return true;
}

void OutputChannel::DayFileMissing() {
  Screen& screen = keys_.screen();
  const bool box = OpenBoxForMessage(screen);
  screen.WriteText(kscrib::Blanks(12) + "UNABLE TO CREATE THE TEXT FILE ...     PRESS A KEY ..." +
                       kscrib::Blanks(12), 3, 12, screen.Colour(colour::kError));
  screen.machine().crt.Write("\a\a\a");
  uint8_t code = 0;
  keys_.WaitAnyKey(code);
  CloseBoxOfMessage(screen, box);
}

int OutputChannel::OpenSpool() {
  // With no job queued the -1 skips the appending open, so whatever an old spool holds is not
  // carried into the new one.
  int rc = flags.jobsQueued ? opener_.OpenTextFile(file_, SpoolName(), 3) : -1;
  if (rc != platform::dos::kOk) rc = opener_.OpenTextFile(file_, SpoolName(), 1);
  if (rc != platform::dos::kOk) return rc;
  sink_ = Sink::kFile;
  fileDestination_ = destination::kBackground;
  flags.spoolOpen = true;
  return platform::dos::kOk;
}

// Clearing the buffer keeps bytes left from earlier output out of the new job.
void OutputChannel::AssignPrinter() {
  sink_ = Sink::kPrinter;
  fileDestination_ = -1;
  buffer_.clear();
  device_.MeasureAttempts();
}

void OutputChannel::Close() {
  switch (sink_) {
    case Sink::kPrinter:
      WriteOut();
      // WriteOut may have diverted the channel, and then there is no printer job left to end.
      if (sink_ == Sink::kPrinter) EndPrinterJob();
      break;
    case Sink::kFile:
      opener_.Close(file_);
      if (fileDestination_ == destination::kBackground) flags.spoolOpen = false;
      if (fileDestination_ == destination::kDocumentFile) settings_.UseDocumentFileControls(false);
      break;
    default:
      break;
  }
  // Also replaces the null sink left by a diversion during this close, though the trash can stays
  // in the settings as the destination.
  sink_ = Sink::kNone;
  fileDestination_ = -1;
  buffer_.clear();
}

void OutputChannel::DivertToTrashCan() {
  buffer_.clear();
  // Only a file is closed here, so a diversion that starts inside Close on a printer does not call
  // Close again. The null sink is set afterwards because Close resets it.
  if (sink_ == Sink::kFile) Close();
  sink_ = Sink::kNull;
  fileDestination_ = -1;
  settings_.SetOutputDestination(destination::kTrashCan);
}

void OutputChannel::AssignNull() {
  Close();
  // Must follow Close: with no sink at all, the next Put would open the destination again instead
  // of discarding.
  sink_ = Sink::kNull;
}

// ---- writing ----

void OutputChannel::Put(std::string_view bytes, bool text) {
  // An empty string neither opens a closed channel nor marks a day file as written.
  if (bytes.empty()) return;
  // A closed channel opens for its destination; a refused printer discards the rest (the
  // user has just been told), rather than asking again at every byte.
  if (sink_ == Sink::kNone && !Open()) sink_ = Sink::kNull;
  switch (sink_) {
    case Sink::kFile:
      if (int rc = opener_.WriteText(file_, bytes)) throw RunTimeError(rc);
      // The spool has to be kept out by the comparison, because use() maps every destination but 2
      // to the printer file's entry.
      if (text && fileDestination_ >= destination::kDocumentFile) use(fileDestination_).written = true;
      break;
    case Sink::kPrinter:
      for (char c : bytes) {
        buffer_.push_back(c);
        // With an empty buffer, 300 bytes go out as two lots of 128, and 44 wait for more output,
        // Flush or the end of the job.
        if (buffer_.size() >= kPrinterBufferSize) {
          WriteOut();
          if (sink_ != Sink::kPrinter) return;  // the rest goes to the trash can
        }
      }
      break;
    default:
      break;
  }
}

void OutputChannel::Write(std::string_view text) { Put(text, true); }

void OutputChannel::WriteLine(std::string_view text) {
  Put(text, true);
  // Sent apart from the text and not counted as text, so a day file holding nothing but empty
  // lines still counts as unused.
  Put("\r\n", false);
}

void OutputChannel::WriteControl(int n) {
  // The strings are numbered from 1, so entry 0 is never sent; other numbers are ignored.
  if (n < 1 || n > kControlStringCount) return;
  Put(settings_.controls()[n], n == 1);
}

void OutputChannel::Blanks(int n) {
  // A negative count would turn into a huge size in the cast.
  if (n > 0) Put(std::string(static_cast<size_t>(n), ' '), true);
}

void OutputChannel::WriteOut() {
  if (sink_ != Sink::kPrinter) return;
  std::string bytes;
  // Emptied before sending, so a diversion halfway leaves no bytes behind that could be sent
  // twice.
  bytes.swap(buffer_);
  for (char c : bytes) {
    if (device_.SendChar(static_cast<uint8_t>(c)) == PrinterDevice::Outcome::kDiverted) {
      keys_.screen().machine().printer.Drop();
      DivertToTrashCan();
      return;
    }
  }
}

void OutputChannel::Flush() { WriteOut(); }

void OutputChannel::EndPrinterJob() {
  if (device_.EndJob() == PrinterDevice::Outcome::kDiverted) DivertToTrashCan();
}

void OutputChannel::ResetPrinter() {
  for (int n : kResetSequence) WriteControl(n);
}

// Nothing here counts as text, so a report made only of this ending leaves a day file unused. The
// sink stays the printer after the job ends, so the next report needs no Open, and a JobFinished
// that follows calls EndJob once more with an empty buffer.
void OutputChannel::EndOfReport() {
  Put(std::string(1, kFormFeed), false);
  ResetPrinter();
  Put("\r\n", false);
  if (sink_ == Sink::kPrinter) {
    WriteOut();
    if (sink_ == Sink::kPrinter) EndPrinterJob();
  }
}

void OutputChannel::JobFinished() {
  if (sink_ == Sink::kPrinter) {
    WriteOut();
    if (sink_ == Sink::kPrinter) EndPrinterJob();
  }
  // Goes by the destination in the settings, not by the sink. The start is requested only when
  // nothing is printing, as a running job must end first.
  if (Destination() == destination::kBackground) {
    flags.jobsQueued = true;
    flags.spoolOpen = true;
    flags.startWhenIdle = !flags.printingRunning;
    flags.queueFinished = false;
  }
}

void OutputChannel::EraseUnusedDayFiles() {
  for (int d : {destination::kDocumentFile, destination::kPrinterFile}) {
    // A file still open behind the channel is passed over, so Close comes first, as in EndPass.
    // The marks are reset in either case, ready for the next pass.
    const DayFileUse& u = use(d);
    // An unused day file that cannot be erased only stays in the directory.
    if (u.created && !u.written && fileDestination_ != d) {
      static_cast<void>(opener_.files().Erase(DayFileName(d)));
    }
    use(d) = {};
  }
}

void OutputChannel::PrintingAreaFailure(int code) {
  Screen& screen = keys_.screen();
  platform::Crt& crt = screen.machine().crt;
  // The window is widened before clearing, since ClrScr clears just the current window.
  screen.SetWindow(kWholeScreen);
  crt.SetTextAttr(screen.Colour(colour::kNormal));
  crt.ClrScr();
  crt.GotoXY(1, 11);
  crt.Write("\a\a\a\a\a\a");
  static const char* const kLines[] = {
      "There are internal problems with the printing area that KINSCRIBE is unable",
      "to resolve. It is necessary to close the program. However, all data will be",
      "saved to disk. Consult your manual for information on how to correct the",
      "problems. Press a key to proceed."};
  for (const char* line : kLines) {
    crt.Write(line);
    crt.WriteLn();
  }
  uint8_t key = 0;
  keys_.WaitAnyKey(key);
  throw RunTimeError(code);
}

}  // namespace kscrib
