#include "kscrib/relationship/relationship_screen.h"

#include "kscrib/entry/key_sets.h"
#include "kscrib/relationship/relationship_words.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {
namespace {

constexpr char kComparing[] = "COMPARING LINEAGES...";
// The relationship words stand out from the names around them.
constexpr int kRelationshipColour = colour::kHighlight;

}  // namespace

void RelationshipScreen::ClearFrom(int col, int row) {
  // The width runs through column 80: from column 22 it asks for 59 blanks.
  p_.screen.WriteText(Blanks(81 - col), col, row, Attr(colour::kNormal));
}

void RelationshipScreen::Run(uint8_t& key) {
  Screen& s = p_.screen;
  ScreenBuffer saved;
  s.SaveScreen(saved);
  // Taken before the window is set to the whole screen, so that the caller's window can be put
  // back at the end.
  const WindowRect window = s.CurrentWindow();
  s.SetWindow(kWholeScreen);
  s.ClearRows(1, 25);
  s.WriteText("<<< BLOOD RELATIONSHIP SCREEN >>>", 1, 1, Attr(colour::kTitle));
  s.WriteText(DoubleRules(80), 1, 2, Attr(colour::kNormal));

  const KeySet allowed = PersonSelectionSet() + MakeKeySet({'D'});
  const KeySet hot = HotKeySet();
  const KeySet leave = LeaveKeys();
  for (;;) {
    do {
      p_.prompts.Prompt("Select :  P)ersonal relationship,  Q)uit", 35, 1, allowed, key);
      if (key == code::kExtended) {
        p_.prompts.PassOn(key);
      } else if (hot[key] && key != code::kF10) {
        p_.prompts.DispatchWithScreen(key);
      }
    } while (key != 'P' && !leave[key]);
    if (leave[key]) break;
    s.ClearRows(3, 25);
    int person1 = 0, person2 = 0;
    // The second person is asked for only when the first is in use.
    if (SelectPerson("Select first ", 3, person1) && SelectPerson("Select other ", 4, person2)) {
      uint8_t answer = 0;
      p_.prompts.Prompt("Find the relationship between these two persons (Y/N)", 1, 5,
                        MakeKeySet({'Y', 'N'}), answer);
      if (answer == 'Y') {
        CompareAndShow(person1, person2);
      } else {
        s.ClearRows(3, 6);
      }
    } else {
      s.ClearRows(3, 6);
    }
    p_.keys.EmptyKeyboard(key);
  }
  s.RestoreScreen(saved);
  s.SetWindow(window);
  key = code::kNoOp;
}

bool RelationshipScreen::SelectPerson(const char* label, int row, int& number) {
  p_.screen.WriteText(label, 1, row, Attr(colour::kNormal));
  uint8_t key = 0;
  number = 0;
  p_.editor.PersonNumberPrompt(number, 22, row, key);
  if (!p_.pedigree.Links(number).InUse()) return false;
  // The hook may be unset; the person then counts as selected without the name being shown.
  if (p_.editor.hooks().showLinkedPerson) {
    p_.editor.hooks().showLinkedPerson(number, 58, 22, row, Attr(colour::kField),
                                     Attr(colour::kField));
  }
  return true;
}

bool RelationshipScreen::CancelWanted() {
  // Without a waiting key this returns at once and leaves the screen alone, so a search runs on
  // undisturbed.
  if (!p_.keys.KeyWaiting()) return false;
  const int row = p_.screen.machine().video.CursorRow();
  uint8_t answer = 0;
  p_.prompts.Prompt("Cancel the remainder of this relationship search (Y/N)", 1, row,
                    MakeKeySet({'Y', 'N'}), answer);
  if (answer == 'Y') {
    // This notice stays up until the comparison returns kCancelled and CompareAndShow clears the
    // rows.
    p_.screen.WriteText("CLEARING MEMORY SPACE ... PLEASE WAIT ...", 1, 5, Attr(colour::kNormal));
    ClearFrom(42, 5);
    return true;
  }
  // After N the progress text goes back on row 5 and the search continues.
  p_.screen.WriteText(kComparing, 1, 5, Attr(colour::kNormal));
  ClearFrom(22, 5);
  return false;
}

void RelationshipScreen::CompareAndShow(int person1, int person2) {
  p_.screen.WriteText(kComparing, 1, 5, Attr(colour::kNormal));
  // The progress text is 21 characters long, so the rest of the row starts at column 22. The
  // message for no relationship goes there too, right behind the text.
  ClearFrom(22, 5);
  const LineageResult result =
      CompareLineages(p_.pedigree, p_.sort, person1, person2, [this] { return CancelWanted(); });
  switch (result.outcome) {
    case LineageOutcome::kFound:
      ShowResult(result, person1, person2);
      return;
    case LineageOutcome::kNoRelationship:
      p_.screen.WriteText(kNoBloodRelationship, 22, 5, Attr(colour::kNormal));
      return;
    case LineageOutcome::kCancelled:
      p_.screen.ClearRows(3, 25);
      return;
    case LineageOutcome::kSortFailed:
      return;
  }
}

void RelationshipScreen::ShowResult(const LineageResult& result, int person1, int person2) {
  Screen& s = p_.screen;
  const PersonLinks links1 = p_.pedigree.Links(person1), links2 = p_.pedigree.Links(person2);
  const RelationshipLines lines = NameRelationships(result.entries, links1, links2);
  const uint8_t normal = Attr(colour::kNormal);
  // Removes the selection rows and the progress text, since the result starts on row 3.
  s.ClearRows(3, 6);
  int row = 3;
  for (const RelationshipResultRow& r :
       RelationshipResultRows(lines, person1, person2, p_.nameOf, s.names())) {
    // npos means the row has no relationship words, so it is written in one colour.
    if (r.wordsFrom == std::string::npos) {
      s.WriteText(r.text, 1, row, normal);
    } else {
      // wordsFrom counts from 0 and columns from 1: with 10, the lead fills columns 1 to 10 and
      // the words start in column 11.
      const int lead = static_cast<int>(r.wordsFrom);
      s.WriteText(r.text.substr(0, r.wordsFrom), 1, row, normal);
      s.WriteText(r.text.substr(r.wordsFrom), 1 + lead, row, Attr(kRelationshipColour));
    }
    ++row;
  }
}

}  // namespace kscrib
