// A headless machine with the screen, the settings of a fresh KSCRIB.BIN in a temporary data
// directory, and the output channel over the capture printer.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kscrib/entry/entry_test_support.h"
#include "kscrib/output/output_channel.h"
#include "kscrib/settings/config_defaults.h"
#include "kscrib/storage/test_dir.h"
#include "platform/headless/headless.h"

namespace kscrib::testing {

struct OutputFixture {
  OutputFixture() {
    hm.backend.idleLimit = 2000;
    const std::vector<uint8_t> image =
        NewConfigurationImage(DefaultColours(), DefaultControlStrings(true));
    std::ofstream(temp / "KSCRIB.BIN", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    settings.Load([this](std::string& d) {
      d = temp.dir();
      return false;
    });
    screen.SetColours(settings.colours().data() + 1);
    channel.SetPlace(temp.dir(), "8JUL46");
  }

  std::string Slurp(const std::string& name) const {
    std::ifstream f(temp / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(temp / name); }
  // Runs f until the key script runs out; true when it did (the program waited for a key).
  template <typename F>
  bool RunUntilKeysRunOut(F f) {
    try {
      f();
    } catch (const platform::headless::ScriptExhausted&) {
      return true;
    }
    return false;
  }
  int ErrorBeeps() const {
    int n = 0;
    for (const auto& t : hm.speaker.tones) n += t.hz == 768;
    return n;
  }

  TempDir temp;
  platform::headless::HeadlessMachine hm;
  Screen screen{hm.machine()};
  KeyReader keys{screen};
  FileOpener opener{hm.files};
  Settings settings{hm.files, temp / "KSCRIB.BIN"};
  OutputChannel channel{keys, settings, opener};
  RecordingHotKeys hotKeys;
  EntryContext entry;
  Prompts prompts{keys, hotKeys};
  LineEditor editor{keys, hotKeys, entry};
};

}  // namespace kscrib::testing
