// ANCALC: the genealogist's calculator on the terminal.
#include "ancalc/calculator.h"
#include "platform/terminal/terminal_machine.h"

int main() {
  return platform::terminal::RunOnTerminal([](platform::Machine& m) { return ancalc::Run(m); });
}
