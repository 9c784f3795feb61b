/*
 * Runs the Find prompts and turns what is typed into a person number, 0 meaning that nothing was
 * found. Find asks for a number first and falls to ByName, which in turn falls to ByGivenNames or
 * ByPlace depending on what the name fields hold. Each route records its browse order before it
 * searches, and the two list searches also fill the shared lists that browsing uses later.
 */
#include "kscrib/family/find_dialogue.h"

#include <algorithm>

#include "kscrib/persons/location_key.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {


KeySet NameExits() { return MakeKeySet({code::kEnter, code::kF10}); }

// Digits of a number, for the width of the number field.
int Digits(int n) {
  // Starting at 1 gives 0 to 9 one digit; 250 is divided twice, to 25 and 2, and gives 3.
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

}  // namespace

void FindDialogue::SetOrder(BrowseOrder order) {
  p_.settings.run().browseOrder = static_cast<int>(order);
}

int FindDialogue::Find(uint8_t& key) {
  // Set first so that every return without a person leaves the no-op code behind.
  key = code::kNoOp;
  if (p_.persons.UsedPersons() <= 0) return 0;
  const uint8_t normal = p_.screen.Colour(colour::kNormal);
  p_.screen.WriteText(" Find", 31, 5, normal);
  p_.screen.WriteText(DoubleRules(12), 69, 5, normal);

  // The highest number is one below the record count: 121 records give 120, so three columns. The
  // width is never below 1 or above 3.
  const int width = std::min(Digits(std::max(1, p_.persons.RecordCount() - 1)), 3);
  int found = 0;
  for (;;) {
    int number = 0, ditto = 0;
    uint8_t k = 0;
    p_.editor.EditNumber(number, ditto, width, 45, 5, NameExits(), k);
    const FindByNumberOutcome outcome = FindByNumber(p_.persons, number);
    if (outcome == FindByNumberOutcome::kAskAgain) {
      p_.screen.sound().ErrorBeep();
      continue;
    }
    if (outcome == FindByNumberOutcome::kByName) {
      found = ByName();
      break;
    }
    // Reached only for a number that was accepted or deleted; ByName sets its own order.
    SetOrder(BrowseOrder::kByNumber);
    if (outcome == FindByNumberOutcome::kDeleted) {
      p_.screen.sound().ErrorBeep();
      p_.screen.WriteText(DeletedPersonMessage(number), 13, 6, p_.screen.Colour(colour::kNotice));
      // The message stays until the next key, which the person screen then reads.
      p_.keys.WaitForKey();
      return 0;
    }
    found = number;
    break;
  }
  if (found != 0) key = 'F';
  return found;
}

int FindDialogue::ByName() {
  SetOrder(BrowseOrder::kByName);
  const uint8_t field = p_.screen.Colour(colour::kField);
  p_.screen.WriteText(Blanks(kMaxNameLength), 13, 6, field);
  p_.screen.WriteText(Blanks(kMaxNameLength), 13, 7, field);
  std::string surname, given, noDitto;
  uint8_t k = 0;
  p_.editor.EditField(surname, noDitto, kMaxNameLength, 13, 6, NameExits(), k);
  if (AsksForGivenNames(surname)) return ByGivenNames();
  // Only Enter goes on to the given names; F10 in the surname field searches with the surname
  // alone.
  if (k == code::kEnter) {
    std::string ditto;
    p_.editor.EditField(given, ditto, kMaxNameLength, 13, 7, NameExits(), k);
  }
  if (surname.empty() && given.empty()) return ByPlace();
  const FoundByName found = FindByName(p_.persons, surname, given);
  if (found.beep) p_.screen.sound().ErrorBeep();
  return found.person;
}

int FindDialogue::ByGivenNames() {
  SetOrder(BrowseOrder::kByGivenName);
  GivenNameSearch& search = lists_.givenNames;
  std::string text, ditto = search.LastText();
  uint8_t k = 0;
  p_.editor.EditField(text, ditto, kMaxNameLength, 13, 7, NameExits(), k);
  if (text.empty()) return 0;
  // A key pressed during the first scan abandons the search.
  const GivenNameSearch::Start start =
      search.StartSearch(text, [this] { return p_.keys.KeyWaiting(); });
  if (start.abandoned) p_.screen.sound().ErrorBeep();
  return start.person;
}

int FindDialogue::ByPlace() {
  SetOrder(BrowseOrder::kByLocation);
  std::string state, county;
  {
    // The inner block ends the life of saved before the place search starts.
    SavedRows saved(p_.screen, 8, 10);
    const ScreenBuffer& t = p_.screen.Buf(Buffer::kFamilyGroupTemplate);
    // Three rows of 80 cells, template rows 23 to 25, land on screen rows 8 to 10.
    p_.screen.PutCells(t.data() + Screen::Offset(1, 23), Screen::Offset(1, 8), 3 * 80);
    SettingsBlock& dittos = p_.settings.block();
    uint8_t k = code::kEnter;
    int field = 1;
    while (field != 0) {
      if (field == 1) {
        p_.editor.EditField(state, dittos.placeStateDitto, kMaxStateLength, 13, 9,
                            FormFieldExits(), k);
        // Normalised each time the field is left, so the label and the later search use the same
        // form of the code.
        state = NormaliseStateCode(state);
        p_.screen.WriteText(StateLabelText(state), 6, 9, p_.screen.Colour(7));
        if (StateShownAfterLabel(state)) {
          std::string shown = state;
          // Exactly two cells are written: a one-letter code gets a blank, which clears what was
          // typed there.
          shown.resize(2, ' ');
          p_.screen.WriteText(shown, 13, 9, p_.screen.Colour(colour::kField));
        }
      } else {
        p_.editor.EditField(county, dittos.placeCountyDitto, 20, 24, 9, FormFieldExits(), k);
      }
      field = NextFormField(field, 2, k);
    }
  }
  // The state is required, so a county typed alone finds nobody.
  if (state.empty()) return 0;
  return lists_.locations.PlaceSearch(state, county);
}

}  // namespace kscrib
