#include "kscrib/relationship/relationship_screen.h"

#include "kscrib/entry/key_sets.h"
#include "kscrib/relationship/relationship_words.h"
#include "kscrib/screen/names.h"
#include "kscrib/screen/text.h"

namespace kscrib {
namespace {

constexpr char kComparing[] = "COMPARING LINEAGES...";
constexpr int kNameWidth = 60;
// The relationship words stand out from the names around them.
constexpr int kRelationshipColour = colour::kHighlight;

}  // namespace

void RelationshipScreen::ClearFrom(int col, int row) {
  p_.screen.WriteText(Blanks(81 - col), col, row, Attr(colour::kNormal));
}

void RelationshipScreen::Run(uint8_t& key) {
  Screen& s = p_.screen;
  ScreenBuffer saved;
  s.SaveScreen(saved);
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
  if (p_.editor.hooks().showLinkedPerson) {
    p_.editor.hooks().showLinkedPerson(number, 58, 22, row, Attr(colour::kField),
                                     Attr(colour::kField));
  }
  return true;
}

bool RelationshipScreen::CancelWanted() {
  if (!p_.keys.KeyWaiting()) return false;
  const int row = p_.screen.machine().video.CursorRow();
  uint8_t answer = 0;
  p_.prompts.Prompt("Cancel the remainder of this relationship search (Y/N)", 1, row,
                    MakeKeySet({'Y', 'N'}), answer);
  if (answer == 'Y') {
    p_.screen.WriteText("CLEARING MEMORY SPACE ... PLEASE WAIT ...", 1, 5, Attr(colour::kNormal));
    ClearFrom(42, 5);
    return true;
  }
  p_.screen.WriteText(kComparing, 1, 5, Attr(colour::kNormal));
  ClearFrom(22, 5);
  return false;
}

void RelationshipScreen::CompareAndShow(int person1, int person2) {
  p_.screen.WriteText(kComparing, 1, 5, Attr(colour::kNormal));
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
  const NameOptions& o = s.names();
  auto nameWithNumber = [&](int number) {
    return NameWithNumber(p_.nameOf(number), kNameWidth, o.capitalsOnScreen, o.surnameFirst,
                          o.idNumbersSuppressed, number);
  };
  const uint8_t normal = Attr(colour::kNormal);
  s.ClearRows(3, 6);
  const std::string first = nameWithNumber(person1);
  s.WriteText(first, 1, 3, normal);
  s.WriteText(" is the", 1 + static_cast<int>(first.size()), 3, normal);
  int row = 4;
  for (const RelationshipLine& line : lines.lines) {
    const std::string text = RelationshipLineText(line, lines.Numbered());
    const std::string words = line.words.Text();
    const int lead = static_cast<int>(text.size() - words.size());
    s.WriteText(text.substr(0, lead), 1, row, normal);
    s.WriteText(words, 1 + lead, row, Attr(kRelationshipColour));
    ++row;
  }
  s.WriteText("of ", 1, row, normal);
  s.WriteText(nameWithNumber(person2), 4, row, normal);
  s.WriteText(DoubleRules(80), 1, row + 1, normal);
  if (lines.Numbered()) s.WriteText(kMultiplePathsMessage, 1, row + 2, normal);
}

}  // namespace kscrib
