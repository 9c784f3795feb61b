// kskeys: shows each BIOS key event as it arrives (ascii, scan, the Ctrl flag and a name),
// decoded by the same terminal back end as the programs use. For checking what a terminal
// sends; ends on three Esc in a row or Ctrl-C twice. With KSKEYS_LOG set, every event is also
// appended to that file, one line each, as it is shown.
//   kskeys [--esc-timeout MS]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/command_line.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_machine.h"

namespace {

std::string Describe(const platform::KeyEvent& e) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "ascii=%3d scan=%3d ctrl=%d  %s", e.ascii, e.scan,
                e.ctrl ? 1 : 0, platform::terminal::KeyName(e).c_str());
  return buf;
}

int ShowKeys(platform::Machine& m) {
  const char* logPath = std::getenv("KSKEYS_LOG");
  FILE* log = logPath && *logPath ? std::fopen(logPath, "a") : nullptr;
  platform::Crt& crt = m.crt;
  crt.SetTextAttr(0x1F);
  crt.Window(1, 1, 80, 1);
  crt.ClrScr();
  crt.Write(" kskeys: the BIOS codes of the keys you press.  End: Esc 3 times, Ctrl-C twice");
  crt.Window(1, 2, 80, 25);
  crt.SetTextAttr(0x07);
  crt.ClrScr();
  if (log) {
    std::fputs("ready\n", log);
    std::fflush(log);
  }
  int escs = 0, ctrlCs = 0, count = 0;
  for (;;) {
    platform::KeyEvent e = m.keyboard.ReadEvent();
    const std::string line = Describe(e);
    char num[16];
    std::snprintf(num, sizeof num, "%5d  ", ++count);
    crt.WriteLn(std::string(num) + line);
    if (log) {
      std::fprintf(log, "%s\n", line.c_str());
      std::fflush(log);
    }
    const bool isEsc = e.ascii == 27 && e.scan == 1;
    const bool isCtrlC = e.ascii == 3 && e.ctrl;
    escs = isEsc ? escs + 1 : 0;
    ctrlCs = isCtrlC ? ctrlCs + 1 : 0;
    if (escs >= 3 || ctrlCs >= 2) break;
  }
  if (log) {
    std::fputs("end\n", log);
    std::fclose(log);
  }
  return 0;
}

}  // namespace

constexpr char kUsage[] =
    "Usage: kskeys [--esc-timeout MS]\n"
    "       kskeys --help | --version\n"
    "Shows each key as KinScribe's programs read it. Ends after Esc three times or\n"
    "Ctrl-C twice.\n"
    "\n"
    "  --esc-timeout MS  how long a lone Esc waits for the rest of a sequence\n"
    "                    (default 50)\n"
    "  --help            show this text and end\n"
    "  --version         show the version and end\n";

int main(int argc, char** argv) {
  platform::terminal::Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--esc-timeout") == 0 && i + 1 < argc) {
      options.escTimeoutMs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s\n", platform::VersionLine({"kskeys", "", ""}).c_str());
      return 0;
    } else {
      std::fprintf(stderr, "kskeys: unknown option '%s'\n%s", argv[i], kUsage);
      return 2;
    }
  }
  return platform::terminal::RunOnTerminal(ShowKeys, options);
}
