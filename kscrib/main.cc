// KSCRIB: the genealogy database program.
#include <string>
#include <vector>

#include "kscrib/frame/frame.h"
#include "platform/terminal/terminal_machine.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return platform::terminal::RunOnTerminal([&args](platform::Machine& machine) {
    kscrib::Frame frame(machine, args);
    return frame.Run();
  });
}
