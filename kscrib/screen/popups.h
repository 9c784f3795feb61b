// Pop-up windows over a saved screen (the restricted state of the dispatcher), the message
// box on rows 11-13, the message rows 2-4 with the date alerts, and the help boxes.
#pragma once

#include <array>
#include <cstdint>

#include "kscrib/screen/command_codes.h"
#include "kscrib/screen/window_rect.h"

namespace kscrib {

class Screen;

class Popups {
 public:
  explicit Popups(Screen& screen) : screen_(screen) {}
  Popups(const Popups&) = delete;
  Popups& operator=(const Popups&) = delete;

  // The empty message box (a single-line box over three rows) in attribute a.
  void BuildMessageImage(uint8_t a);

  // ---- pop-ups ----
  // Stops the clock, keeps the window, saves the screen, enters the restricted state.
  WindowRect OpenPopup();
  // Puts the screen and the kept window back; the code becomes the no-op code.
  void ClosePopup(const WindowRect& kept, Key& code);
  bool InsideWindow() const { return insideWindow_; }
  void SetInsideWindow(bool on) { insideWindow_ = on; }

  // ---- message areas ----
  // Rows 11-13: hides the cursor, saves the rows and draws the empty box.
  void OpenMessageBox();
  // Shows the cursor, puts rows 11-13 back, empties the keyboard; the code becomes no-op.
  void CloseMessageBox(Key& code);
  bool MessageBoxShown() const { return messageBoxShown_; }
  // The empty box's three rows of cells, for dialogues that keep the rows under it themselves.
  const std::array<uint8_t, 480>& MessageBoxImage() const { return messageImage_; }
  // Rows 2-4: saves the rows and draws the empty box; the restore puts them back.
  void OpenMessageRows();
  void RestoreMessageRows();
  // An alert in rows 2-4 (dates) stays until the next key in a field or prompt.
  void ShowAlertArea();
  bool AlertShown() const { return alertShown_; }
  void RestoreAlert();

  // ---- help boxes ----
  // Kind 1 (10 rows of the burial template from row 16), 2 (record 11 rows 1-12), 4 (the
  // rows 16-20 strip of record 10): saves the screen into the work buffer and shows the box
  // low when the cursor is on row 13 or above, otherwise from row 2. Kind 3 removes a box.
  void ShowHelpBox(int kind, int cursorRow);
  bool HelpBoxShown() const { return helpBoxShown_; }
  void RemoveHelpBox() { ShowHelpBox(3, 1); }

 private:
  Screen& screen_;
  std::array<uint8_t, 480> messageSave_{};
  std::array<uint8_t, 480> messageImage_{};
  bool insideWindow_ = false;
  bool messageBoxShown_ = false;
  bool alertShown_ = false;
  bool helpBoxShown_ = false;
};

}  // namespace kscrib
