/*
 * Puts the Modified Henry numbering on screen: one routine describes a descent, one converts
 * letters to child numbers, and one shows reference text. The two interactive routines repeat
 * their prompt until the answer is acceptable, then close the input box before opening the result
 * window. They end differently: the descent window waits for a key and closes itself, while the
 * equivalency windows are still open on return.
 */
#include "ancalc/henry.h"
#include "ancalc/routines.h"

namespace ancalc {

void HenryNoRelationships(Screen& screen) {
  screen.OpenWindow(2, 2, 9, 40, colour::kRed, colour::kLightGray, Frame::kDouble, true);
  screen.WindowTitle(TitlePlace::kTop, " Relationship From Henry No. ");
  screen.PrintAt(1, 2, "Routine for describing the relation-");
  screen.PrintAt(2, 2, "ship of a given individual to a pro-");
  screen.PrintAt(3, 2, "genitor by entering a Modified Henry");
  screen.PrintAt(4, 2, "Number. See explanation elsewhere.");
  screen.PrintAt(6, 2, "Enter Henry Number as prompted");
  screen.PrintAt(7, 2, "[use only numbers and cap letters]:");
  screen.OpenInputBox(17, 1);
  std::string number;
  for (;;) {
    // An empty string is the refusal signal, which works because an accepted number has at least
    // two characters.
    number = NormalizeHenryNumber(screen.ReadText(1, "Enter number of descendant: "));
    if (!number.empty()) break;
    InvalidNumber(screen);
  }
  screen.CloseWindow();
  const std::vector<std::string> lines = HenryLines(number);
  // HenryLines gives one line per character, so the height is the length plus two: a 12-character
  // number needs 14 rows.
  screen.OpenWindow(2, 2, static_cast<int>(number.size()) + 2, 76, colour::kYellow,
                    colour::kBlack, Frame::kDouble, true);
  screen.WindowTitle(TitlePlace::kBottom, " Press ENTER to Continue ");
  // Lines count from 0 but window rows from 1.
  for (size_t i = 0; i < lines.size(); ++i) screen.PrintAt(static_cast<int>(i) + 1, 2, lines[i]);
  screen.WaitForKey();
  screen.CloseWindow();
}

void HenryNoEquivalencies(Screen& screen) {
  screen.OpenWindow(2, 2, 8, 40, colour::kRed, colour::kLightGray, Frame::kDouble, true);
  screen.WindowTitle(TitlePlace::kTop, " Henry No. Equivalencies ");
  screen.PrintAt(1, 2, "Routine for returning the child No.");
  screen.PrintAt(2, 2, "equivalency from an entered letter");
  screen.PrintAt(3, 2, "from a Modified Henry descendant No.");
  screen.PrintAt(4, 2, "See explanation elsewhere.");
  screen.PrintAt(6, 2, "Enter Henry Number as prompted:");
  screen.OpenInputBox(16, 1);
  char letter = 0;
  for (;;) {
    const std::string typed = screen.ReadText(1, "Enter letter [`0' for all]: ");
    // Exactly one character is accepted. HenryValue is 0 for digits, so '0' has to be let through
    // by name, and "1" to "9" are refused.
    if (typed.size() == 1 && (typed[0] == '0' || HenryValue(typed[0]) != 0)) {
      letter = typed[0];
      break;
    }
    InvalidNumber(screen);
  }
  screen.CloseWindow();
  if (letter != '0') {
    // Letters are 32 apart in ASCII. HenryValue takes either case; the capital is needed for the
    // printed line.
    const char capital = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 32) : letter;
    screen.OpenWindow(2, 35, 4, 42, colour::kYellow, colour::kBlack, Frame::kDouble, true);
    screen.PrintCentred(1, std::string("The number equivalent of the letter ") + capital);
    screen.PrintCentred(2, "in the Modified Henry system is " + std::to_string(HenryValue(capital)));
    // Leaving here keeps the full table from being opened over the answer for a single letter.
    return;
  }
  screen.OpenWindow(2, 38, 11, 36, colour::kYellow, colour::kBlack, Frame::kDouble, true);
  screen.PrintCentred(1, "Number Equivalencies of Letters");
  screen.PrintCentred(2, "In the Modified Henry System");
  // The table is typed out, not computed, so it must be changed by hand if HenryValue changes.
  // Five columns of five hold 25 letters, which leaves P for a row of its own.
  screen.PrintCentred(4, "A=10   F=15   K=20   Q=26   V=31");
  screen.PrintCentred(5, "B=11   G=16   L=21   R=27   W=32");
  screen.PrintCentred(6, "C=12   H=17   M=22   S=28   X=33");
  screen.PrintCentred(7, "D=13   I=18   N=23   T=29   Y=34");
  screen.PrintCentred(8, "E=14   J=19   O=24   U=30   Z=35");
  screen.PrintCentred(9, "P=25");
}

// The closing paragraph repeats limits enforced in code: 12 generations is kMaxHenryLength, and 35
// children follows from nine digits plus 26 letters. Change the text whenever those limits change.
void HenrySystemInformation(Screen& screen) {
  ReferenceScreen(
      screen, 2, 2, 22, 76, " Henry-Type Numbering Systems ",
      {
          "HENRY SYSTEM.  The progenitor is No. 1; his or her children are 11, 12,",
          "13 and so on in order of birth; the children of No. 12 are 121, 122, ...",
          "Each generation adds one digit, so the length of a number tells the",
          "generation. A tenth or later child is written in parentheses: the tenth",
          "child of No. 111 is 111(10).",
          "",
          "D'ABOVILLE SYSTEM.  The same numbers with the generations separated by",
          "periods, so no parentheses are needed: 1.1.1.10.6 is the sixth child",
          "of the tenth child of 1.1.1.",
          "",
          "MODIFIED HENRY SYSTEM.  The tenth, eleventh, twelfth and later children",
          "are written with the letters A, B, C, ... so every generation stays one",
          "character: 111A is the tenth child of No. 111. With the digits 1 to 9",
          "and the capitals A to Z a family may have 35 children.",
          "",
          "The Henry No. routines here follow the Modified Henry system. They allow",
          "35 children and 12 generations, accept only digits and letters (no 0),",
          "and turn lower-case letters into capitals.",
      });
}

}  // namespace ancalc
