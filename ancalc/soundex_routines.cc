/*
 * Runs the two Soundex menu items. The first shows the letter groups, asks until the answer
 * contains a letter, then replaces the groups with a result window that is still open on return;
 * the second shows a page of explanation.
 */
#include "ancalc/routines.h"
#include "ancalc/soundex.h"

namespace ancalc {

namespace {

constexpr int kResultWidth = 45;

// "Soundex code for NAME is CODE", the name shortened when the line would not fit.
std::string ResultLine(const SoundexResult& r) {
  // The fixed words take 21 characters and the code 4, so 45 - 2 - 21 - 4 = 18 columns are left
  // for the name. A longer name keeps its first 17 characters and gets a one-byte mark in the last
  // column.
  const size_t room = kResultWidth - 2 - std::string_view("Soundex code for  is ").size() -
                      r.code.size();
  std::string name = r.name;
  if (name.size() > room) name = name.substr(0, room - 1) + "\xAF";
  return "Soundex code for " + name + " is " + r.code;
}

}  // namespace

void SoundexCodeFromName(Screen& screen) {
  screen.OpenWindow(2, 2, 5, 38, colour::kRed, colour::kLightGray, Frame::kDouble, true);
  screen.WindowTitle(TitlePlace::kTop, " Soundex Coding System ");
  screen.PrintAt(1, 2, "1 = B,P,F,V               4 = L");
  screen.PrintAt(2, 2, "2 = C,S,K,G,J,Q,X,Z       5 = M,N");
  screen.PrintAt(3, 2, "3 = D,T                   6 = R");
  screen.OpenInputBox(12, 1);
  SoundexResult result;
  // Leaving the loop guarantees a four-character code and a name that is not empty, which the
  // result line depends on.
  for (;;) {
    result = SoundexCode(screen.ReadText(1, "Enter name: "));
    if (result.hasLetter) break;
    screen.KeyTone();  // nothing to code: ask for the name again
  }
  // The letter groups must go first: CloseWindow removes the newest window, so after the next open
  // it would take the result instead.
  screen.CloseWindow();
  screen.OpenWindow(2, 34, 3, kResultWidth, colour::kYellow, colour::kBlack, Frame::kDouble, true);
  screen.PrintCentred(1, ResultLine(result));
  // Tests the name from its first letter on, so "123 van Dyke" still gets the hint. The pop-up
  // closes by itself and leaves the result window on top.
  if (HasSoundexPrefix(result.name)) {
    screen.ShowMessage("Also try coding without the prefix", 21, 38);
  }
}

void SoundexInformation(Screen& screen) {
  // The frame uses two of the 20 rows and the 18 lines fill the rest, so another line needs a
  // taller window.
  ReferenceScreen(
      screen, 2, 3, 20, 75, " The Soundex Coding System ",
      {
          "A Soundex code is four characters long: a letter and three digits.",
          "It is built from the way a surname sounds rather than the way it is",
          "spelled, so SMITH, SMYTH and SMITHE all share the code S530.",
          "",
          "Soundex was used to index the 1880, 1900, 1910 and 1920 censuses;",
          "their Soundex indexes are on microfilm, by code and then given name.",
          "",
          "The first letter of the surname is kept. The letters that follow are",
          "coded:   1 = B,P,F,V   2 = C,S,K,G,J,Q,X,Z   3 = D,T   4 = L",
          "         5 = M,N       6 = R        A,E,I,O,U,H,W,Y are not coded.",
          "Letters side by side with the same digit, and double letters, are coded",
          "once. When the letters run out before three digits, zeroes are added.",
          "",
          "Example: JOHNSON.   J is kept.   O and H are not coded.   N = 5.",
          "         S = 2.   O is not coded.   N = 5.   The code is J525.",
          "",
          "Try spellings the census taker may have heard: a different first letter",
          "(KOCH and COCH) gives a different code.",
      });
}

}  // namespace ancalc
