/*
 * Draws the closing screens of a run that cannot go on. Both stop the row clock, ring the bell and
 * insert rows, so that the interrupted screen moves down instead of being overwritten, then block
 * until a key comes. They only draw and wait: ending the program is left to the caller.
 */
#include "kscrib/frame/fatal_screens.h"

#include "kscrib/text/text.h"

namespace kscrib {

namespace {
constexpr int kDamagedFileError = 100;

struct ErrorLine {
  int code;
  std::string_view line;
};

constexpr ErrorLine kErrorLines[] = {
    {100, "One of THE KINSCRIBE data or index files has been damaged."},
    {101, "Either the program disk or the data disk is out of space. Check the disks."},
    {103, "A necessary file was not opened by THE KINSCRIBE."},
    {150, "A disk in use is write-protected."},
    {202, "There is not enough internal stack space. Hmmmm. Please contact THE KINSCRIBE."},
    {203, "There is not enough internal heap space. Hmmmm. Please contact THE KINSCRIBE."},
    {208, "THE KINSCRIBE is unable to open its overlay file \"KSCRIB.OVR\"."},
    {209, "THE KINSCRIBE is unable to properly read its overlay file \"KSCRIB.OVR\"."},
};

// The kscrutil command that brings the database of file back: its directory when that fits
// on the row, else the word DATADIR.
std::string RecoverCommandLine(std::string_view lead, const std::string& file) {
  const size_t slash = file.find_last_of("/\\");
  std::string dir = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  const std::string command = std::string(lead) + "kscrutil recover ";
  // The I/O screen's lead and the command take 23 + 17 = 40 columns, so a directory of up to 39
  // characters is shown. A file name without a slash has no directory and gives DATADIR too.
  if (dir.empty() || command.size() + dir.size() > 79) dir = "DATADIR";
  return command + dir;
}

// Waits for a key and swallows whatever was typed ahead.
void AwaitKey(KeyReader& keys) {
  uint8_t code = 0;
  keys.WaitAnyKey(code);
}
}  // namespace

std::string_view RunTimeErrorLine(int code) {
  for (const ErrorLine& e : kErrorLines) {
    if (e.code == code) return e.line;
  }
  // Codes without a row in the table, such as 5, get this general line.
  return "Please note the ERROR information and contact THE KINSCRIBE.";
}

void ShowIoErrorScreen(KeyReader& keys, int code, const std::string& file, int record) {
  // Stopped before the wait for a key, or the clock could go on drawing over the message.
  keys.screen().rowClock().Stop();
  platform::Crt& crt = keys.screen().machine().crt;
  crt.Write("\a\a\a\a\a\a\a");
  // GotoXY and InsLine work within the current window, so the whole screen is set first. The ten
  // new rows then start at row 1, and the text fills rows 2 to 8.
  keys.screen().SetWindow(kWholeScreen);
  crt.GotoXY(1, 1);
  for (int i = 0; i < 10; ++i) crt.InsLine();
  crt.WriteLn();
  crt.WriteLn("THE KINSCRIBE Input/Output Error " + NumberToText(code) +
              " forces closing of the program.");
  crt.WriteLn("Make a note of the Error number, file name, and record number for reference.");
  crt.WriteLn("Don't be upset. But run the RECOVER selection from KSCRUTIL to maintain the");
  crt.WriteLn("integrity of your data records and index files!!");
  crt.WriteLn(RecoverCommandLine("That is, at the shell: ", file));
  crt.WriteLn();
  crt.Write("File " + file + " Record " + NumberToText(record) + "          Press a key ...");
  AwaitKey(keys);
}

void ShowErrorNumberScreen(KeyReader& keys, int code, const std::string& file) {
  keys.screen().rowClock().Stop();
  platform::Crt& crt = keys.screen().machine().crt;
  crt.Write("\a\a");
  // Six rows hold the longest case: the line end, the error, its explanation, the file, the repair
  // command and the prompt. They open at the cursor, in whatever window is set.
  for (int i = 0; i < 6; ++i) crt.InsLine();
  crt.WriteLn();
  crt.WriteLn("THE KINSCRIBE has closed abnormally because of ERROR #" + NumberToText(code) + ".");
  crt.WriteLn(RunTimeErrorLine(code));
  if (!file.empty()) {
    // The file to name when asking for help, and to check with kscrutil verify.
    crt.WriteLn("The damaged file is " + file + ".");
  }
  if (code == kDamagedFileError) {
    crt.WriteLn(RecoverCommandLine("To repair the files, run: ", file));
  }
  crt.Write("Please note the info and consult THE KINSCRIBE Manual. Press a key to exit.");
  AwaitKey(keys);
}

}  // namespace kscrib
