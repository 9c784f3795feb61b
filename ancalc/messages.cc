/*
 * Holds the screens the routines share: two error messages and a framed page of text that stays
 * until a key is pressed.
 */
#include "ancalc/routines.h"

namespace ancalc {

void InvalidDate(Screen& screen) {
  screen.ShowMessage("That is an invalid date. Try again.", 21, 38);
}

void InvalidNumber(Screen& screen) {
  screen.ShowMessage("That is an invalid number. Try again.", 21, 40);
}

void ReferenceScreen(Screen& screen, int top, int left, int height, int width,
                     std::string_view title, std::initializer_list<std::string_view> lines) {
  screen.OpenWindow(top, left, height, width, colour::kWhite, colour::kBlack, Frame::kDouble,
                    false);
  screen.WindowTitle(TitlePlace::kTop, title);
  screen.WindowTitle(TitlePlace::kBottom, " Press ENTER to Continue ");
  int row = 1;
  // Rows are not counted against the window, so height must be at least the number of lines plus
  // two for the frame.
  for (std::string_view line : lines) screen.PrintAt(row++, 2, Cp437(line));
  screen.WaitForKey();
  screen.CloseWindow();
}

}  // namespace ancalc
