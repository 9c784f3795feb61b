/*
 * Shows one person's marriages and children on a page and lets the user walk from there to
 * relatives. Each page goes through Show, which also notes the parents and first spouse that the
 * next arrow key will need. history_ holds the path walked, with count_ as the index of the person
 * on show; entry 0 is not used. Run reads the keys, and ConfirmDeletion uses the same page once
 * for its question. Both save the screen and window first and put them back before returning.
 */
#include "kscrib/family/family_display.h"

#include "kscrib/entry/key_sets.h"
#include "kscrib/family/children_table.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

// Marriages start on row 4, so 16 lines end on row 19, the children's heading takes row 20 and the
// children begin on row 21.
constexpr int kMarriageRows = 16;

}  // namespace

void FamilyDisplay::Run(uint8_t& code) {
  Screen& s = p_.screen;
  ScreenBuffer saved{};
  s.SaveScreen(saved);
  const WindowRect window = s.CurrentWindow();
  // count_ is not cleared on entry, so the arrow keys can take up the history of an earlier run.
  while (true) {
    uint8_t key = 0;
    p_.prompts.Prompt("Select :  P)erson #,   Q)uit", 42, 1,
                      MakeKeySet({'P', 'Q', 'D', code::kEsc, code::kExtended}) + HotKeySet(), key);
    if (key == code::kExtended) {
      const uint8_t scan = p_.keys.ReadScan();
      // Navigation gets the raw scan code first. Only a key it does not know is translated and
      // passed on as a hot key.
      if (!Navigate(scan)) {
        uint8_t dispatched = KeyReader::TranslateCursor(KeyReader::TranslateExtended(scan));
        p_.hotKeys.Dispatch(dispatched);
        if (dispatched == code::kF10) break;
      }
      continue;
    }
    if (key == 'P') {
      int number = 0;
      uint8_t k = 0;
      p_.editor.PersonNumberPrompt(number, 60, 1, k);
      if (number != 0 && p_.persons.IsPerson(number)) {
        // A valid number starts a new history with that person as entry 1; a refused one leaves
        // the old history alone.
        count_ = 0;
        father_ = mother_ = 0;
        Show(number, true);
      }
      continue;
    }
    if (key == 'Q' || key == 'D' || key == code::kEsc || key == code::kF10) break;
    p_.hotKeys.Dispatch(key);
  }
  s.RestoreScreen(saved);
  s.SetWindow(window);
  code = code::kNoOp;
}

bool FamilyDisplay::Navigate(uint8_t scan) {
  bool ok = true;
  switch (scan) {
    case code::kHome:
    case code::kEnd:
      if (count_ >= 2) {
        // Copied out before the count is reset, so that Show files the person again as entry 1.
        const int first = history_[1];
        count_ = 0;
        ok = Show(first, true);
      }
      break;
    // The qualifier here names the namespace, not the parameter scan, since a name before :: is
    // looked up only among namespaces and types.
    case scan::kUp:
      // The first spouse in place of the person shown; the count stays.
      if (count_ >= 1) ok = Show(firstSpouse_ != 0 ? firstSpouse_ : history_[count_], false);
      break;
    case scan::kDown:
      if (count_ >= 2) {
        // With persons 3, 8 and 12 in the history, Down drops 12 and shows 8 again without adding
        // an entry.
        --count_;
        ok = Show(history_[count_], false);
      }
      break;
    case code::kLeft:
    case code::kRight:
      // With 23 entries the parent keys do nothing and do not beep. An unknown parent is 0, which
      // Show refuses, and that beeps.
      if (count_ >= 1 && count_ <= kFamilyHistory - 1) {
        ok = Show(scan == code::kLeft ? father_ : mother_, true);
      }
      break;
    default:
      return false;
  }
  if (!ok) p_.screen.sound().ErrorBeep();
  return true;
}

bool FamilyDisplay::Show(int person, bool raise) {
  Persons& persons = p_.persons;
  if (person == 0 || !persons.IsPerson(person)) return false;
  if (persons.UsedPersons() > kMaxPersons) return true;  // the capacity guard: nothing shown
  PersonRecord r;
  // The working copy comes before the stored record, so that the page shows the current person as
  // the person screen has it.
  if (!(p_.workingCopy && p_.workingCopy(person, r)) && !persons.Read(person, r)) return false;
  Screen& s = p_.screen;
  const uint8_t attr = s.Colour(colour::kNormal);
  s.SetWindow(kWholeScreen);
  s.ClearRows(3, 25);
  s.WriteText("Marriages and children of ", 1, 3, attr);
  s.WriteText("#", 27, 3, attr);
  const std::string n = NumberToText(person);
  s.WriteText(n, 28, 3, s.Colour(colour::kField));
  // A number of three digits fills columns 28 to 30, and the name starts at 29 + 3 = 32, one blank
  // further on.
  s.WriteText(DisplayName(r.name, 50, s.names().capitalsOnScreen, s.names().surnameFirst),
              29 + static_cast<int>(n.size()), 3, s.Colour(colour::kField));
  const MarriagePanel panel =
      p_.marriages.MarriageLines(person, kMarriageRows, p_.dates, s.names());
  int row = 4;
  for (const std::string& line : panel.lines) s.WriteText(line, 1, row++, s.Colour(colour::kPanel));
  hadMarriages_ = !panel.lines.empty();
  firstSpouse_ = panel.firstSpouse;
  // Parent numbers that are not persons in use become 0 here, so Left and Right need no further
  // test.
  father_ = persons.IsPerson(r.father) ? r.father : 0;
  mother_ = persons.IsPerson(r.mother) ? r.mother : 0;
  // An empty history always moves to entry 1, even without raise. The limit keeps the index inside
  // the array.
  if (raise || count_ == 0) count_ = std::min(count_ + 1, kFamilyHistory);
  history_[static_cast<size_t>(count_)] = person;
  ShowChildren(person, row);
  return true;
}

void FamilyDisplay::ShowChildren(int person, int row) {
  Screen& s = p_.screen;
  const std::vector<ChildRow> rows =
      ChildrenTable(p_.persons, person, p_.dates, p_.texts, s.names());
  if (rows.empty()) return;
  s.WriteText(ChildrenTableHeading(), 1, row++, s.Colour(colour::kHighlight));
  const int top = row;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Tested before a child is written, so a page that is exactly full does not ask for a key.
    // With top at 10, rows 10 to 24 take 15 children and the 16th brings the message.
    if (row > 24) {
      s.WriteText("More children to come...press any key.", 21, 25, s.Colour(colour::kNotice));
      uint8_t k = 0;
      p_.keys.WaitAnyKey(k);
      // Clearing from top removes the children and the message but keeps the marriages and the
      // heading.
      s.ClearRows(top, 25);
      row = top;
    }
    s.WriteText(rows[i].line, 1, row++, s.Colour(colour::kPanel));
  }
}

bool FamilyDisplay::ConfirmDeletion(int person) {
  Screen& s = p_.screen;
  ScreenBuffer saved{};
  s.SaveScreen(saved);
  const WindowRect window = s.CurrentWindow();
  count_ = 0;
  father_ = mother_ = 0;
  bool yes = false;
  // A person who cannot be shown is not asked about, and the answer stays no.
  if (Show(person, true)) {
    for (int i = 0; i < 4; ++i) {
      s.machine().Bell();
      s.machine().Delay(5);
    }
    uint8_t key = 0;
    // hadMarriages_ was set by the Show just above, so the question must come after it.
    p_.prompts.Prompt(hadMarriages_ ? "DELETE MARRIAGES AND/OR LINKS TO CHILDREN (Y/N)???"
                                    : "DELETE RECORD (Y/N)???",
                      25, 1, MakeKeySet({'Y', 'N'}), key);
    // 56 blanks from column 25 wipe the question through to column 80.
    s.WriteText(Blanks(56), 25, 1, s.Colour(colour::kNormal));
    yes = key == 'Y';
    if (yes) s.ClearRows(3, 25);
  }
  s.RestoreScreen(saved);
  s.SetWindow(window);
  return yes;
}

}  // namespace kscrib
