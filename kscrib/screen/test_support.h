// Helpers shared by the screen tests: a headless machine with a Screen, and a screens file in
// a temporary directory whose record n is filled with character 'A' + n in attribute n.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kscrib/screen/keys.h"
#include "platform/headless/headless.h"

namespace kscrib::testing {

inline std::string MakeTempDir() {
  char tmpl[] = "/tmp/kscrib_screen_XXXXXX";
  char* dir = mkdtemp(tmpl);
  return dir ? std::string(dir) : std::string("/tmp");
}

// Writes a screens file of `records` records (the last one cut short when partial is set).
inline std::string WriteScreensFile(const std::string& dir, int records, bool partial = false) {
  std::string path = dir + "/KSCRIB.SCR";
  FILE* f = std::fopen(path.c_str(), "wb");
  for (int r = 0; r < records; ++r) {
    int cells = partial && r == records - 1 ? 100 : 2000;
    for (int i = 0; i < cells; ++i) {
      std::fputc('A' + r, f);
      std::fputc(r, f);
    }
  }
  std::fclose(f);
  return path;
}

struct ScreenFixture {
  ScreenFixture() {
    hm.backend.idleLimit = 200;
  }
  ~ScreenFixture() {
    screen.screensFile().Close();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // Runs f until the key script is exhausted.
  template <typename F>
  void RunToEnd(F f) {
    try {
      f();
    } catch (const platform::headless::ScriptExhausted&) {
      // The scripted back end counts idle waits until it hands over a key: hand it one so
      // that the next run starts afresh.
      hm.backend.script.push_front(platform::Ascii(' '));
      std::deque<platform::KeyEvent> dropped;
      hm.backend.WaitInput(1, dropped);
      hm.machine().keyboard.Flush();
    }
  }
  int ErrorBeeps() const {
    int n = 0;
    for (const auto& t : hm.speaker.tones) n += t.hz == 768;
    return n;
  }

  platform::headless::HeadlessMachine hm;
  Screen screen{hm.machine()};
  KeyReader keys{screen};
  std::string dir;
};

}  // namespace kscrib::testing
