// ANCALC: the genealogist's calculator on the terminal.
#include <iostream>
#include <string>
#include <vector>

#include "ancalc/calculator.h"
#include "platform/command_line.h"
#include "platform/terminal/terminal_machine.h"
#include "platform/version.h"

namespace {

// Status for a command line the program does not take: 2 and other small numbers are
// run-time error numbers, so the BSD usage code is used.
constexpr int kUsageError = 64;

const platform::ProgramInfo kInfo{
    "ancalc", platform::kAncalcVersion,
    "Usage: ancalc\n"
    "       ancalc --help | --version\n"
    "ANCALC, the genealogist's calculator, on a terminal of at least 80x25.\n"
    "\n"
    "  --help      show this text and end\n"
    "  --version   show the version and end\n"};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto takesNothing = [](const std::string&) { return false; };
  if (auto status = platform::StandardOptions(args, kInfo, takesNothing, kUsageError, std::cout, std::cerr)) {
    return *status;
  }
  return platform::terminal::RunOnTerminal([](platform::Machine& m) { return ancalc::Run(m); });
}
