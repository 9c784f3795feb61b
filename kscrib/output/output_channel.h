// The output channel: where every report's lines go. The destination (kept in the settings
// block) is the printer, the background printing spool BACK.PRN, the day's document file
// (printer control strings suppressed), the day's printer file, or the trash can. Reports
// write text and control strings and end with EndOfReport and JobFinished; they never ask
// where the output goes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kscrib/output/printer_device.h"
#include "kscrib/screen/keys.h"
#include "kscrib/settings/settings.h"
#include "kscrib/storage/file_opener.h"

namespace kscrib {

namespace destination {
inline constexpr int kPrinter = 0, kBackground = 1, kDocumentFile = 2, kPrinterFile = 3,
                     kTrashCan = 4, kCount = 5;
}  // namespace destination

inline constexpr char kFormFeed = 12;

// How the text of the day's files (.DOC, .PRN, .TXT) and of the printer is written: code page
// 437 as the DOS program wrote it (the default), or UTF-8 for a Linux terminal, editor or lp
// (KSCRIB_TEXT=utf-8). Printer control strings are sent as they are either way.
enum class TextEncoding { kCp437, kUtf8 };
// The encoding a KSCRIB_TEXT value names: unset, empty or "cp437" is CP437, "utf-8" or "utf8"
// UTF-8 (any case); nullopt for anything else.
std::optional<TextEncoding> TextEncodingNamed(const char* value);
// CP437 text as it is written in the encoding.
std::string EncodedText(std::string_view cp437, TextEncoding encoding);

// The state of background printing, shared by the channel and the block sender.
struct PrintFlags {
  bool printingRunning = false;  // BACK.CUR is open and being printed
  bool jobsQueued = false;       // BACK.PRN holds at least one finished report
  bool spoolOpen = false;        // the channel is BACK.PRN and open
  bool startWhenIdle = false;    // the queue starts printing at the next idle step
  bool queueFinished = false;    // no more printing is wanted
};

// What the run did with one of the day's report files (.DOC, .PRN): at the end a file this
// run created and wrote no text to is erased.
struct DayFileUse {
  bool created = false;
  bool written = false;
};

class OutputChannel {
 public:
  OutputChannel(KeyReader& keys, Settings& settings, FileOpener& opener);
  ~OutputChannel();
  OutputChannel(const OutputChannel&) = delete;
  OutputChannel& operator=(const OutputChannel&) = delete;

  // The data directory (ending in "/") and day stem of this pass of the main loop.
  void SetPlace(const std::string& dataDirectory, const std::string& todayStem);
  const std::string& dataDirectory() const { return dataDirectory_; }
  std::string DayFileName(int destination) const;
  std::string SpoolName() const { return dataDirectory_ + "BACK.PRN"; }

  int Destination() const { return settings_.options().outputDestination; }
  // Changes the destination kept in the settings, leaving the channel as it is.
  void SetDestination(int destination) { settings_.SetOutputDestination(destination); }
  // Opens the channel for the destination in the settings; false when the printer was
  // refused because background printing is busy (the destination is then unchanged). A DOS
  // error shows the printing-area screen and ends the program (RunTimeError).
  bool Open();
  // Sets the destination and opens the channel for it.
  bool OpenFor(int destination);
  // Ends the job and closes whatever stands behind the channel.
  void Close();
  bool IsOpen() const { return sink_ != Sink::kNone; }
  // The spool for destination 1, appended to when jobs are queued; a DOS code.
  int OpenSpool();
  // The printer behind the channel, without the background check (the fall-back of a spool
  // that cannot be made).
  void AssignPrinter();
  // The rest goes to the trash can (Ctrl-P in the not-responding dialogue).
  void DivertToTrashCan();
  // Closes the channel and lets it discard what follows; the destination stays (the exit).
  void AssignNull();

  // The encoding of the text written from now on; control strings are not converted.
  void SetTextEncoding(TextEncoding encoding) { encoding_ = encoding; }
  TextEncoding textEncoding() const { return encoding_; }

  // ---- writing ----
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  // Printer control string n (1..12); string 1, the vertical line of forms, counts as text.
  void WriteControl(int n);
  void Blanks(int n);
  // Writes out what the printer buffer holds.
  void Flush();
  // Control strings 9, 12, 7, 4 and 2.
  void ResetPrinter();
  // Form feed, the reset sequence, a line end; the printer job ends.
  void EndOfReport();
  // Every report calls this at its end: the printer job ends; a background report is queued.
  void JobFinished();

  bool PrinterReady() { return device_.Ready(); }
  PrinterDevice& device() { return device_; }
  platform::FileSystem& files() { return opener_.files(); }
  PrintFlags flags;
  const DayFileUse& dayFileUse(int destination) const { return dayFiles_[destination == 2 ? 0 : 1]; }
  // Erases the day's .DOC and .PRN files that this run created and wrote no text to.
  void EraseUnusedDayFiles();

  // The channel's error screen: "internal problems with the printing area", then the end.
  [[noreturn]] void PrintingAreaFailure(int code);

 private:
  enum class Sink { kNone, kPrinter, kFile, kNull };
  // Raw bytes: control strings and line ends do not mark a day file as written.
  void Put(std::string_view bytes, bool text);
  void WriteOut();
  void EndPrinterJob();
  bool OpenDayFile(int destination);
  void DayFileMissing();
  DayFileUse& use(int destination) { return dayFiles_[destination == 2 ? 0 : 1]; }

  KeyReader& keys_;
  Settings& settings_;
  FileOpener& opener_;
  PrinterDevice device_;
  std::string dataDirectory_;
  std::string todayStem_;
  Sink sink_ = Sink::kNone;
  TextFileVar file_;
  int fileDestination_ = -1;  // the day file open behind the channel, or -1
  std::string buffer_;        // the printer's 128-byte buffer
  TextEncoding encoding_ = TextEncoding::kCp437;
  std::array<DayFileUse, 2> dayFiles_{};
};

}  // namespace kscrib
