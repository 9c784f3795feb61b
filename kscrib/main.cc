// KSCRIB: the genealogy database program.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "kscrib/frame/frame.h"
#include "kscrib/frame/start_directory.h"
#include "platform/command_line.h"
#include "platform/posix_files.h"
#include "platform/terminal/terminal_machine.h"
#include "platform/version.h"

namespace {

// Status for a command line the program does not take: 2 and other small numbers are
// run-time error numbers of KSCRIB's own, so the BSD usage code is used.
constexpr int kUsageError = 64;

const platform::ProgramInfo kInfo{
    "kscrib", platform::kKscribVersion,
    "Usage: kscrib [/D] [/M]\n"
    "       kscrib --help | --version\n"
    "THE KINSCRIBE, a genealogy database on 80x25 text forms.\n"
    "\n"
    "  /D, -D      ask for the data directory even when one is saved\n"
    "  /M, -M      accepted as on DOS; changes nothing\n"
    "  --help      show this text and end\n"
    "  --version   show the version and end\n"
    "\n"
    "kscrib starts in the current directory when it holds KSCRIB.BIN, else in\n"
    "$KSCRIB_HOME, else in ~/KinScribe. kscrutil install DIR prepares a start\n"
    "directory.\n"
    "\n"
    "KSCRIB_TEXT=utf-8 writes the text of the day's .DOC, .PRN and .TXT files and of\n"
    "the printer in UTF-8; the default, cp437, writes it as the DOS program did.\n"};

// The DOS switches, in either form and any case.
bool IsSwitch(const std::string& a) {
  // The size test comes first, so a[0] and a[1] exist when read, and joined switches such as /DM
  // are refused.
  return a.size() == 2 && (a[0] == '/' || a[0] == '-') &&
         (a[1] == 'D' || a[1] == 'd' || a[1] == 'M' || a[1] == 'm');
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // A returned status ends the program here, before the start directory is entered or the terminal
  // is taken over.
  if (auto status = platform::StandardOptions(args, kInfo, IsSwitch, kUsageError, std::cout, std::cerr)) {
    return *status;
  }
  {
    platform::PosixFileSystem files;
    // Run before the terminal is taken over, so that messages to std::cerr come out as plain text.
    // Either variable may be unset, which getenv reports as a null pointer.
    kscrib::EnterStartDirectory(files, std::getenv("KSCRIB_HOME"), std::getenv("HOME"), std::cerr);
  }
  const char* textName = std::getenv("KSCRIB_TEXT");
  std::optional<kscrib::TextEncoding> text = kscrib::TextEncodingNamed(textName);
  if (!text) {
    std::cerr << "kscrib: KSCRIB_TEXT=" << textName
              << " is neither cp437 nor utf-8; the text files are written in cp437\n";
    // An unknown name is not fatal. Setting the default here guarantees that text holds a value
    // when the lambda below dereferences it.
    text = kscrib::TextEncoding::kCp437;
  }
  // The captures are references to locals of main, which stay alive because the call's result is
  // what main returns. The frame lives inside the lambda, so it is destroyed before the lambda
  // gives its status back.
  return platform::terminal::RunOnTerminal([&args, &text](platform::Machine& machine) {
    kscrib::Frame frame(machine, args);
    frame.SetTextEncoding(*text);
    return frame.Run();
  });
}
