// A headless machine with the screen, the key reader, a recording dispatcher and the editor,
// and a small notation for key scripts: plain characters are typed, {Name} is a named key.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/screen/test_support.h"

namespace kscrib::testing {

// Records what it is given; raw F10 becomes code F10 as the real one does, Ins toggles the mode.
class RecordingHotKeys : public HotKeys {
 public:
  void Dispatch(Key& code) override {
    dispatched.push_back(code);
    if (code == scan::kF10) code = code::kF10;
    if (code == code::kIns && editor != nullptr) editor->ToggleInsertMode();
  }
  std::vector<Key> dispatched;
  LineEditor* editor = nullptr;
};

// Looks up the name between the braces of a script. An unknown name makes at() throw
// std::out_of_range, so a misspelled key stops the test instead of being skipped.
inline platform::KeyEvent NamedKey(const std::string& name) {
  using platform::Extended;
  using platform::KeyEvent;
  namespace sc = platform::scan;
  // Some entries differ in one value only: Enter and CEnter share code 13 and the scan code and
  // are told apart by the last flag, while BS and DelBS differ in their character code.
  static const std::map<std::string, KeyEvent> keys = {
      {"Enter", {13, sc::kEnter, false}}, {"Esc", {27, sc::kEsc, false}},
      {"BS", {8, sc::kBackspace, false}}, {"DelBS", {127, sc::kBackspace, false}},
      {"Tab", {9, sc::kTab, false}},      {"CEnter", {13, sc::kEnter, true}},
      {"C[", {27, sc::kEsc, true}},       {"CY", platform::CtrlLetter('Y')},
      {"CQ", platform::CtrlLetter('Q')},  {"CA", platform::CtrlLetter('A')},
      {"FF", {12, 0, false}},             {"g<", {4, 0, false}},
      {"g>", {6, 0, false}},              {"Left", Extended(sc::kLeft)},
      {"Right", Extended(sc::kRight)},    {"Home", Extended(sc::kHome)},
      {"End", Extended(sc::kEnd)},        {"Del", Extended(sc::kDel)},
      {"Ins", Extended(sc::kIns)},        {"CL", Extended(sc::kCtrlLeft)},
      {"CR", Extended(sc::kCtrlRight)},   {"Up", Extended(sc::kUp)},
      {"Down", Extended(sc::kDown)},      {"PgDn", Extended(sc::kPgDn)},
      {"PgUp", Extended(sc::kPgUp)},
      {"F1", Extended(sc::kF1)},          {"F10", Extended(sc::kF10)},
      {"AltF", platform::AltLetter('F')}, {"AltA", platform::AltLetter('A')},
      {"Alt=", Extended(sc::kAltEquals)}, {"e'", {130, 0, false}},
      {"alpha", {224, 0, false}},         {"box", {179, 0, false}},
      {"x240", {240, 0, false}},
  };
  return keys.at(name);
}

// Every character the line editor takes as typed text: the printable ASCII characters from
// "!" on and the CP437 letters and signs, in lines of at most width characters. A field keeps
// what is typed; its blanks at either end are trimmed, so the space goes in the middle.
inline std::vector<std::string> TypableLines(size_t width) {
  std::string all;
  auto add = [&all](int from, int to) {
    for (int c = from; c <= to; ++c) all += static_cast<char>(c);
  };
  add(33, 79);
  all += ' ';
  add(80, 126);
  add(128, 168);
  add(173, 173);
  add(224, 239);
  std::vector<std::string> lines;
  for (size_t at = 0; at < all.size(); at += width) lines.push_back(all.substr(at, width));
  return lines;
}

// Types text character by character, each as its own key, with no names in braces.
inline void TypeText(platform::headless::HeadlessMachine& hm, const std::string& text) {
  for (char c : text) hm.Key(platform::Ascii(static_cast<uint8_t>(c)));
}

// Queues the keys in script order: "ab{Left}" gives a, b and the left arrow. An opening brace
// starts a name wherever it stands, so it cannot be typed as a plain character.
inline void Script(platform::headless::HeadlessMachine& hm, const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '{') {
      size_t end = s.find('}', i);
      hm.Key(NamedKey(s.substr(i + 1, end - i - 1)));
      // Moves to the closing brace, and the loop's own step then passes it.
      i = end;
    } else {
      // Where char is signed, the cast keeps bytes above 127 from turning negative.
      hm.Key(platform::Ascii(static_cast<uint8_t>(s[i])));
    }
  }
}

// Members are built in the order declared, so context and hotKeys must stay above the editor that
// is constructed from them.
struct EntryFixture : ScreenFixture {
  // The dispatcher and the editor refer to each other; hotKeys is built first, so its pointer is
  // filled in here, once both exist.
  EntryFixture() { hotKeys.editor = &editor; }
  EntryContext context;
  RecordingHotKeys hotKeys;
  LineEditor editor{keys, hotKeys, context};
  Prompts prompts{keys, hotKeys};
};

}  // namespace kscrib::testing
