// The fixture of the frame's screen tests: a fresh start directory with KSCRIB.BIN and
// KSCRIB.SCR as the installation writes them (made the current directory for the test), a
// data directory beside it, a headless machine and the frame that runs on it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kscrib/frame/frame.h"
#include "kscrib/settings/settings.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/storage.h"
#include "kscrutil/kscrutil.h"
#include "platform/headless/headless.h"
#include "platform/key_event.h"
#include "platform/posix_files.h"

namespace kscrib::frame_testing {

namespace fs = std::filesystem;
using platform::KeyEvent;
using platform::headless::HeadlessMachine;
using platform::headless::ScriptExhausted;

inline constexpr const char* kToday = "22DEC26";  // the virtual clock starts on 22 Dec 2026

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// -1 when the file is not there.
inline int64_t FileSize(const std::string& path) {
  std::error_code ec;
  auto n = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(n);
}

// Tones the program sounded: the error beep ends on 768 Hz, a bell character is 800 Hz.
inline int Tones(const HeadlessMachine& hm, int hz) {
  int n = 0;
  for (const auto& t : hm.speaker.tones) n += t.hz == hz;
  return n;
}
inline int ErrorBeeps(const HeadlessMachine& hm) { return Tones(hm, 768); }
inline int Bells(const HeadlessMachine& hm) { return Tones(hm, 800); }

// Answers Y to both creation questions.
using YesDialogue = ::kscrib::SilentDialogue;

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    previous_ = here;
    char tmpl[] = "/tmp/ks_frame_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    start_ = root_ + "/start";
    data_ = root_ + "/data/";
    fs::create_directories(start_);
    fs::create_directories(data_);
    Install(start_);
    ASSERT_EQ(chdir(start_.c_str()), 0);
    NewMachine();
  }

  void TearDown() override {
    frame_.reset();
    hm_.reset();
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    fs::remove_all(root_);
  }

  // KSCRIB.BIN and KSCRIB.SCR into dir, as `kscrutil install dir` writes them.
  void Install(const std::string& dir) {
    kscrutil::InstallOptions options;
    options.dir = dir;
    std::ostringstream out, err;
    ASSERT_EQ(kscrutil::Install(options, host_, out, err), 0) << err.str();
  }

  // Saves dir (ending in "/") as the data directory in KSCRIB.BIN.
  void SaveDataDirectory(const std::string& dir) {
    Settings s(host_, start_ + "/KSCRIB.BIN");
    ASSERT_EQ(s.Load([&dir](std::string& d) {
                 d = dir;
                 return false;
               }).status,
              LoadOutcome::kOk);
  }

  // The settings as a new run reads them from KSCRIB.BIN.
  Settings Stored() {
    Settings s(host_, start_ + "/KSCRIB.BIN");
    EXPECT_EQ(s.Load().status, LoadOutcome::kOk);
    return s;
  }

  // An empty database in dir, closed, without SEARCH.DAT.
  void MakeDatabase(const std::string& dir) {
    Storage storage(host_);
    platform::headless::VirtualClock clock;
    Catalogue catalogue(storage, clock);
    YesDialogue yes;
    catalogue.OpenDatabase(dir, yes);
    catalogue.EraseSearchFile();
    catalogue.CloseAll();
  }

  // The usual start: a database in the data directory, which KSCRIB.BIN names.
  void ReadyDatabase() {
    MakeDatabase(data_);
    SaveDataDirectory(data_);
  }

  // A new machine and a new frame on it (a restart of the program).
  void NewMachine(std::vector<std::string> args = {}) {
    frame_.reset();
    hm_ = std::make_unique<HeadlessMachine>();
    // A test stops where its script ends: give up soon on a wait with no key left.
    hm_->backend.idleLimit = 5000;
    frame_ = std::make_unique<Frame>(hm_->machine(), std::move(args));
  }

  // Runs the program; false when it stopped waiting for a key the script lacks.
  bool RunToEnd() {
    try {
      exitCode_ = frame_->Run();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }

  // Keys that end the title sequence: the animation, the title screen, the information.
  void TitleKeys() { hm().Type("   "); }
  void Keys(std::initializer_list<KeyEvent> keys) {
    for (const KeyEvent& k : keys) hm().Key(k);
  }
  static KeyEvent Ctrl(char letter) { return platform::CtrlLetter(letter); }
  static KeyEvent Esc() { return platform::Ascii(27); }
  static KeyEvent Enter() { return platform::Ascii(13); }

  // Runs a piece of the frame; false when it stopped for want of a key.
  bool Piece(const std::function<void()>& piece) {
    try {
      piece();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }

  HeadlessMachine& hm() { return *hm_; }
  Frame& frame() { return *frame_; }
  std::string TodayText() const { return data_ + kToday + ".TXT"; }
  bool ScreenHas(const std::string& text) const {
    return hm_->Screen().find(text) != std::string::npos;
  }
  // What the screen holds where text is expected.
  std::string At(int col, int row, const std::string& text) const {
    return hm_->Text(col, row, static_cast<int>(text.size()));
  }
  // A text centred on row as the program centres it.
  std::string CentredAt(const std::string& text, int row) const {
    return hm_->Text(41 - static_cast<int>(text.size() / 2), row, static_cast<int>(text.size()));
  }

  platform::PosixFileSystem host_;
  std::string previous_, root_, start_, data_;
  std::unique_ptr<HeadlessMachine> hm_;
  std::unique_ptr<Frame> frame_;
  int exitCode_ = -1;
};

}  // namespace kscrib::frame_testing
