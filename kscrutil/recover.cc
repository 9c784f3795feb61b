/*
 * Brings a damaged database directory back to a state that passes the checks. Recover takes the
 * directory lock, settles a half-done switch, copies the files to a folder of their own and undoes
 * the journal before DatabaseRepair changes a record. Refusals up to the copy go to err alone;
 * from then on the lines of the run pass through RecoverLog, so the screen and RECOVER.LOG hold
 * the same text. The lock is held until the repair has ended, and the result of Verify becomes the
 * exit status.
 */
#include <sstream>
#include <string>
#include <vector>

#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/database_switch.h"
#include "kscrib/storage/directory_lock.h"
#include "kscrib/storage/fatal.h"
#include "kscrib/storage/journal.h"
#include "kscrutil/exit_status.h"
#include "kscrutil/kscrutil.h"
#include "kscrutil/repair.h"
#include "platform/dos_error.h"

namespace kscrutil {

namespace {

constexpr const char* kLogFile = "RECOVER.LOG";

// The lines of the run, shown as they come and written to RECOVER.LOG at the end.
class RecoverLog {
 public:
  RecoverLog(platform::FileSystem& fs, std::ostream& out) : fs_(fs), out_(out) {}
  void Line(const std::string& line) {
    out_ << line << "\n";
    text_ += line + "\n";
  }
  void Text(const std::string& text) {
    out_ << text;
    text_ += text;
  }
  // Writes the log into dir; the DOS error code, 0 when written.
  int Write(const std::string& dir) {
    platform::FileHandle h = platform::kNoHandle;
    int rc = fs_.Create(dir + kLogFile, &h);
    if (rc != 0) return rc;
    // The handle is closed even when the write or the commit failed, and the first error is the
    // one returned: a write error 5 followed by a clean close gives 5.
    rc = fs_.Write(h, text_.data(), text_.size());
    if (rc == 0) rc = fs_.Commit(h);
    const int closed = fs_.Close(h);
    return rc != 0 ? rc : closed;
  }

 private:
  platform::FileSystem& fs_;
  std::ostream& out_;
  std::string text_;
};

}  // namespace

int Recover(const std::string& dataDirectory, platform::FileSystem& fs, platform::Clock& clock,
            std::ostream& out, std::ostream& err) {
  if (!fs.DirExists(dataDirectory)) {
    err << "kscrutil: recover: " << dataDirectory << " is not a directory\n";
    return kExitFailed;
  }
  // File names are joined to dir below with nothing between them, so the form with its separator
  // is used from here on.
  const std::string dir = DirectoryPath(dataDirectory);
  kscrib::DirectoryLock lock(fs);
  if (lock.Take(dir) == kscrib::DirectoryLock::Outcome::kInUse) {
    err << "kscrutil: recover: the database in " << dir
        << " is open in KSCRIB or another kscrutil command; close it first. Nothing was "
           "changed.\n";
    return kExitFailed;
  }
  // An import stopped in the middle of its switch is finished first: the files are of two
  // databases until it is, and nothing repairs that.
  const kscrib::SwitchOutcome sw =
      kscrib::FinishDatabaseSwitch(fs, dir, kscrib::SwitchAccess::kLockHeld);
  if (sw.kind == kscrib::SwitchOutcome::kCannotFinish) {
    err << "kscrutil: recover: " << sw.message << ". Nothing was changed.\n";
    return kExitFailed;
  }
  if (sw.kind != kscrib::SwitchOutcome::kNone) out << "kscrutil: recover: " << sw.message << "\n";
  // Without this test a wrong directory would be filled with new empty files, since OpenDataFiles
  // creates each data file it finds missing.
  if (!fs.FileExists(dir + kscrib::kDataFiles[kscrib::kPersons].name)) {
    err << "kscrutil: recover: " << dir << " holds no database (no "
        << kscrib::kDataFiles[kscrib::kPersons].name << "); nothing was changed\n";
    return kExitFailed;
  }
  RecoverLog log(fs, out);
  // A log that cannot be written is reported on err but leaves the exit status as it is.
  const auto writeLog = [&] {
    if (const int rc = log.Write(dir); rc != 0) {
      err << "kscrutil: recover: " << dir << kLogFile
          << " could not be written: " << platform::DosErrorText(rc) << "\n";
    }
  };
  std::string folder;
  // The copy comes before the journal is undone, so the saved folder holds the journal and the
  // records as the stopped run left them.
  if (const int rc = kscrib::SaveDatabaseFiles(fs, clock, dir, &folder, true); rc != 0) {
    err << "kscrutil: recover: the files could not be copied to " << folder << ": "
        << platform::DosErrorText(rc) << "; nothing was changed\n";
    return kExitFailed;
  }
  log.Line("Recovering the database in " + dir);
  log.Line("The files as they were are kept in " + folder);
  {
    // What a stopped run changed after its last commit is undone first, as KSCRIB would.
    kscrib::Journal journal(fs);
    // The journal is closed at the end of this block, before the storage below opens the same
    // files for the repair.
    if (const int back = journal.OpenAndRecover(dir); back > 0) {
      log.Line(std::string(kscrib::kJournalFile) + ": " + std::to_string(back) +
               " record(s) of a stopped run put back as they were at its last commit");
    }
    journal.Close();
  }
  kscrib::Storage storage(fs);
  try {
    DatabaseRepair repair(storage, dir, [&](const std::string& line) { log.Line(line); });
    // OpenDataFiles has already logged the file that could not be made, so only the closing line
    // is added here.
    if (!repair.OpenDataFiles()) {
      log.Line("Recover stopped; the files as they were are kept in " + folder);
      writeLog();
      return kExitFailed;
    }
    repair.Run();
  } catch (const kscrib::FatalIoError& e) {
    log.Line("Recover stopped by " + platform::DosErrorText(e.code) + " on " + e.file +
             " at record " + std::to_string(e.record) + LinkNote(fs, e.file) +
             "; the files as they were are kept in " +
             folder);
    writeLog();
    return kExitFailed;
  } catch (const kscrib::RunTimeError& e) {
    // Any other code adds no words: the line then reads "Recover stopped by (run-time error N)",
    // with the file after it when the error carries one.
    const std::string what = e.code == kscrib::kDamagedFile  ? "a damaged file "
                             : e.code == kscrib::kHeapOverflow ? "memory running out "
                                                               : "";
    log.Line("Recover stopped by " + what + "(run-time error " + std::to_string(e.code) + ")" +
             (e.file.empty() ? std::string() : " in " + e.file) +
             "; the files as they were are kept in " + folder);
    writeLog();
    return kExitFailed;
  }
  // Verify gets the directory and not the lock, so the lock is given back first.
  lock.Release();
  std::ostringstream checks;
  const int status = Verify(dataDirectory, fs, checks, err);
  // The checks were collected in a string so that their text reaches the log as well as the
  // screen.
  log.Text(checks.str());
  log.Line(status == 0
               ? "The database is recovered."
               : "The checks still find faults; the files as they were are kept in " + folder);
  writeLog();
  return status;
}

}  // namespace kscrutil
