/*
 * Runs the burial form for one person: it loads the burial and its cemetery into edit_, then
 * offers a menu until a leaving key. Run handles the menu, RunEditor walks the numbered fields,
 * and CemeterySearch finds or names the cemetery when none is set. Editing works on edit_ and on
 * the split names surname_ and given_; the burial itself is written only when RunEditor reaches
 * StoreBurial. The dittos in the settings block are shared with other forms and change along the
 * way.
 */
#include "kscrib/events/burial_form.h"

#include <algorithm>

#include "kscrib/entry/key_sets.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"

namespace kscrib {

namespace {

// Field numbers run from 1 to 12 without 10, which is the person line that is only shown.
constexpr int kLastField = 12;

// The question marks are for display only; the edited name itself stays empty.
std::string Shown(const std::string& part) { return part.empty() ? std::string("???") : part; }

}  // namespace

void BurialForm::Run(PersonRecord& person, int number, uint8_t& key, OpenedBy by) {
  // The key that opened the form is kept because key is reused by the menu, and HandBack needs
  // both.
  const uint8_t ledIn = key;
  OpenRows(11, 25, p_.screen.Buf(Buffer::kBurialTemplate).data());
  edit_ = BurialEdit{};
  if (p_.records.ReadBurial(person.burial, number, edit_.burial, &edit_.cemetery)) {
    edit_.cemeteryNumber = edit_.burial.cemetery;
    edit_.cemeteryLocation = EventRecords::LocationOf(edit_.cemetery);
    dittos().cemeteryDitto = edit_.cemetery.name;
    ShowLastCemetery();
    Write(edit_.cemetery.name, 18, 12);
    ShowCemetery();
  } else {
    person.burial = 0;  // a reference that is no burial of this person counts as none
    edit_.burial.person = static_cast<int16_t>(number);
    edit_.newBurial = true;
  }
  // The stored name is split for fields 6 and 7 and joined again by TombstoneName just before
  // storing.
  surname_ = SurnameForEdit(edit_.burial.name);
  given_ = GivenNamesForEdit(edit_.burial.name);
  ShowTombstone(number);

  while (true) {
    // Worked out anew on each pass, because storing a first burial is expected to turn the Add
    // menu into the Edit menu.
    const bool exists = person.burial != 0;
    const KeySet own = exists ? MakeKeySet({'E', 'D', 'C', 'Q', code::kEnter})
                              : MakeKeySet({'A', 'Q', code::kEnter});
    p_.prompts.Prompt(exists ? "Select : E)dit data,  D)elete entry,  C)emetery name,  Q)uit"
                             : "Select :   A)dd burial record,     Q)uit",
                      4, 24, own + MakeKeySet({code::kExtended, code::kEsc}) + HotKeySet(), key);
    if (key == code::kExtended) {
      p_.prompts.PassOn(key);
    } else if (HotKeySet()[key] && key != code::kF10) {
      p_.prompts.PassOn(key);
      p_.editor.ShowInsertIndicator();
    }
    // Adding and editing share one branch; exists still tells them apart.
    if (key == 'A') key = 'E';
    if (key == 'E') {
      if (exists) {
        Blank(2, 24, 78);
      } else {
        Write("Enter cemetery data ... <CR> to EXIT" + Blanks(20), 4, 24);
      }
      if (!RunEditor(person, number)) {
        // An empty cemetery name closes the whole form, whereas a finished edit returns to the
        // menu.
        key = 'Q';
        break;
      }
    } else if (key == 'D' && exists) {
      if (YesNo("Delete this burial record (Y/N)", 4, 24)) {
        p_.records.DeleteBurial(person.burial, number);
        key = 'Q';
        break;
      }
    } else if (key == 'C' && exists) {
      Rename();
    } else if (key == code::kAltB) {
      PopupSetting("The BURIAL Records entry form will pop up ", "    Press a key ...",
                   code::kAltB, AutoForm::kBurial, key);
    } else if (key == 'Q' || key == code::kEsc || key == code::kF10 || key == code::kEnter ||
               key == code::kUp || key == code::kDown) {
      break;
    }
  }
  CloseRows();
  std::string cemetery = person.burial != 0 ? CemeteryNameFull(dittos().cemeteryDitto) : "";
  // Cuts or pads to 50 characters, so a removed burial leaves blanks over the old name.
  cemetery.resize(50, ' ');
  p_.screen.WriteText(cemetery, 13, 12, Attr(colour::kField));
  key = HandBack(key == code::kEnter ? code::kDown : key, by, ledIn);
}

bool BurialForm::RunEditor(PersonRecord& person, int number) {
  SettingsBlock& d = dittos();
  // The tombstone fields get private copies of these dittos, so entries made here do not alter the
  // ones in the settings block. State, county and place below use the shared ones directly.
  surnameDitto_ = d.surnameDitto;
  givenDitto_ = d.givenNamesDitto;
  birthDitto_ = d.birthDateDitto;
  deathDitto_ = d.deathDateDitto;
  const bool noCemetery = edit_.cemeteryNumber == 0 && !edit_.newCemetery;
  // Fixed for the whole run: when it is 1, Up from field 2 opens the cemetery search again, even
  // after a cemetery was accepted.
  const int first = noCemetery ? 1 : 2;
  if (noCemetery) RedrawTemplate(11, 15);
  int field = first;
  uint8_t key = code::kEnter;
  while (true) {
    if (field == 1) {
      const Search found = CemeterySearch(key);
      if (found == Search::kAbandoned) return false;
      // An accepted cemetery already has its place data, so editing goes on at the tombstone; a
      // new one starts at its state code.
      field = found == Search::kAccepted ? 6 : 2;
      continue;
    }
    EditField(field, key);
    // F10 leaves the fields but still stores the burial, as Enter on the last field does.
    if (key == code::kF10) break;
    int next = field;
    switch (key) {
      case code::kUp: next = field <= first ? kLastField : field - 1; break;
      // From field 9 this goes to 6, the first tombstone field, and from 6 to the first field of
      // the form.
      case code::kPgUp: next = field > 6 ? 6 : first; break;
      case code::kPgDn: next = field < 5 ? 6 : kLastField; break;
      default: next = field >= kLastField ? first : field + 1; break;  // Enter, Down
    }
    // Steps over the missing field: Up from 11 gives 9, Enter from 9 gives 11. Left at 10,
    // EditField would take its default branch and edit the tombstone note.
    if (next == 10) next = key == code::kUp ? 9 : 11;
    // Must come before field is advanced, since next has already wrapped to the first field here.
    // Down on field 12 does wrap.
    if (key == code::kEnter && field == kLastField) break;
    field = next;
  }
  edit_.burial.name = TombstoneName(surname_, given_);
  p_.records.StoreBurial(edit_, person.burial, number);
  ShowLastCemetery();
  return true;
}

// Offers each cemetery that matches the typed name, then offers to add the name as new. If all of
// this is refused, it asks for another name; only an empty name gives up.
BurialForm::Search BurialForm::CemeterySearch(uint8_t& key) {
  SettingsBlock& d = dittos();
  while (true) {
    std::string typed;
    std::string ditto = d.cemeteryDitto;  // a name typed is not the last cemetery yet
    EditText(typed, ditto, kMaxCemeteryName, 18, 12, key);
    if (typed.empty()) return Search::kAbandoned;
    for (int found : p_.records.CemeteriesMatching(typed)) {
      CemeteryRecord c;
      if (!p_.records.ReadCemetery(found, c)) continue;
      RedrawTemplate(11, 15);
      // The candidate is copied in before it is accepted because ShowCemetery draws from edit_.
      // The number is set only on acceptance.
      edit_.cemetery = c;
      Write(c.name, 18, 12);
      ShowCemetery();
      if (YesNo("Accept this cemetery (Y/N)", 4, 24)) {
        Write("Enter tombstone data" + Blanks(20), 4, 24);
        d.cemeteryDitto = c.name;
        ShowLastCemetery();
        edit_.cemeteryNumber = found;
        edit_.cemeteryLocation = EventRecords::LocationOf(c);
        // An earlier visit to the search in the same run may have set this to true.
        edit_.newCemetery = false;
        return Search::kAccepted;
      }
    }
    RedrawTemplate(11, 15);
    Write(typed, 18, 12);
    if (YesNo("Add this new cemetery (Y/N)", 4, 24)) {
      // Starts from a blank record, so no state, county or place of a refused candidate carries
      // over to the new cemetery.
      edit_.cemetery = CemeteryRecord{};
      edit_.cemetery.name = typed;
      edit_.cemeteryNumber = 0;
      edit_.cemeteryLocation.clear();
      edit_.newCemetery = true;
      d.cemeteryDitto = typed;
      ShowLastCemetery();
      return Search::kNew;
    }
  }
}

void BurialForm::EditField(int field, uint8_t& key) {
  SettingsBlock& d = dittos();
  switch (field) {
    case 2:
      EditState(edit_.cemetery.state, d.deathStateDitto, 11, 13, key);
      ShowDitto(d.deathStateDitto, 48, 3, 3);
      break;
    case 3:
      EditLine(kCountyPool, edit_.cemetery.county, d.deathCountyDitto, 29, 13, key);
      ShowDitto(d.deathCountyDitto, 59, 3, 20);
      break;
    case 4:
      EditLine(kLinePool, edit_.cemetery.place, d.deathPlaceDitto, 18, 14, key);
      ShowDitto(d.deathPlaceDitto, 48, 4, 32);
      break;
    case 5: EditLine(kLinePool, edit_.cemetery.note, d.willTextDitto, 18, 15, key); break;
    case 6:
      EditText(surname_, surnameDitto_, kMaxTombstoneName, 18, 17, key);
      ShowSurname();
      break;
    case 7:
      EditText(given_, givenDitto_, kMaxTombstoneName, 18, 18, key);
      ShowGiven();
      break;
    case 8: EditDate(edit_.burial.birth, birthDitto_, 18, 19, key); break;
    case 9: EditDate(edit_.burial.death, deathDitto_, 52, 19, key); break;
    case 11: EditLine(kLinePool, edit_.burial.inscription, d.burialTextDitto, 18, 21, key); break;
    default: EditLine(kLinePool, edit_.burial.note, d.burialTextDitto, 18, 22, key); break;
  }
}

// Changes the cemetery record shared by its burials, hence two questions, either of which can stop
// it. Once the editor is open an empty name is refused and asked for again.
void BurialForm::Rename() {
  if (!YesNo("Do you REALLY want to alter this cemetery name (Y/N)", 4, 24)) return;
  if (!YesNo("ALL BURIALS FOR THIS CEMETERY will use this new name. Continue (Y/N)", 4, 24)) {
    return;
  }
  std::string name = edit_.cemetery.name;
  uint8_t key = 0;
  while (true) {
    // A fresh copy for each attempt, so the shared ditto changes only after the rename has
    // succeeded.
    std::string ditto = dittos().cemeteryDitto;
    EditText(name, ditto, kMaxCemeteryName, 18, 12, key);
    if (!name.empty()) break;
    p_.screen.sound().ErrorBeep();
    Write("The Cemetery MUST have SOME name. Cemeteries may NOT be deleted.        ", 4, 24);
  }
  // An unchanged name skips the write, and a failed rename leaves both edit_ and the ditto as they
  // were.
  if (name != edit_.cemetery.name && p_.records.RenameCemetery(edit_.cemeteryNumber, name)) {
    edit_.cemetery.name = name;
    dittos().cemeteryDitto = name;
    ShowLastCemetery();
  }
}

void BurialForm::ShowCemetery() {
  ShowState(edit_.cemetery.state, 11, 13);
  ShowLine(kCountyPool, edit_.cemetery.county, 29, 13);
  ShowLine(kLinePool, edit_.cemetery.place, 18, 14);
  ShowLine(kLinePool, edit_.cemetery.note, 18, 15);
}

void BurialForm::ShowSurname() {
  std::string shown = Shown(surname_);
  if (!surname_.empty() && p_.screen.names().capitalsOnScreen) shown = UpperCase(shown);
  ShowDitto(shown, 18, 17, kMaxTombstoneName);
  // A surname not found among the persons is highlighted. This comes after ShowDitto because it
  // recolours cells already written.
  if (!surname_.empty() && !KnownSurname(surname_)) {
    p_.screen.PaintAttributes(static_cast<int>(surname_.size()), 18, 17, Attr(colour::kHighlight));
  }
}

// True when some person's name in Person.IXN begins with the surname and the separator.
bool BurialForm::KnownSurname(const std::string& surname) {
  // The separator closes the surname, so "Smith" is not taken as known merely because a "Smithson"
  // exists.
  const std::string probeName = WithoutParticle(surname) + kNameSeparator;
  // At most 24 characters are compared; a surname that long fills them all and its separator no
  // longer counts.
  const int chars = std::min<int>(static_cast<int>(probeName.size()), 24);
  const std::string probe = NameKey(probeName);
  KeyIndex& names = p_.records.persons().files().names;
  std::string key = probe;
  int data = 0;
  // Finding a key is not enough: it may belong to a cemetery, since the index holds those too, or
  // begin with another name.
  const bool known = names.Search(data, key) && !IsCemeteryKey(key) &&
                     NameKeyPrefixMatches(probe, chars, key);
  // The index belongs to the shared person files, so the position left by this search is dropped.
  names.ClearPosition();
  return known;
}

void BurialForm::ShowGiven() { ShowDitto(Shown(given_), 18, 18, kMaxTombstoneName); }

void BurialForm::ShowTombstone(int number) {
  // A new burial has no name yet, so the template's own text stays in the two name fields.
  if (edit_.burial.name.find(kNameSeparator) != std::string::npos) {
    ShowSurname();
    ShowGiven();
  }
  ShowDate(edit_.burial.birth, 18, 19);
  ShowDate(edit_.burial.death, 52, 19);
  Persons& persons = p_.records.persons();
  const std::string n = NumberToText(number);
  ShowDitto(n + " " +
                DisplayName(persons.NameOf(number), 49, p_.screen.names().capitalsOnScreen,
                            p_.screen.names().surnameFirst),
            18, 20, 50 + static_cast<int>(n.size()));
  ShowLine(kLinePool, edit_.burial.inscription, 18, 21);
  ShowLine(kLinePool, edit_.burial.note, 18, 22);
}

void BurialForm::ShowLastCemetery() { ShowDitto(dittos().cemeteryDitto, 48, 2, 33); }

}  // namespace kscrib
