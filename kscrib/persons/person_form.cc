// The person edit form: preparation, the fields in their order with the moving keys, the
// new-surname highlight, and the end of the form that writes and re-indexes the record.
#include <algorithm>

#include "kscrib/persons/location_key.h"
#include "kscrib/persons/person_screen.h"
#include "kscrib/text/names.h"
#include "kscrib/text/text.h"
#include "platform/keyboard.h"

namespace kscrib {

namespace {


const char kAltPrompt[] =
    "ALT : B)urial, C)hrn, H)ist, I)mmgrt, M)arr, P)arent, O)rder, S)rce, T)ag, W)ill";

KeySet FieldExits() {
  return MakeKeySet({code::kEnter, code::kUp, code::kDown, code::kPgUp, code::kPgDn, code::kF10});
}

// Keep this in step with FieldExits. EditFields takes a key that is not listed here, when a pop-up
// returns it, as no direction and goes on with the key that led into the pop-up.
bool IsMovingKey(Key c) {
  return c == code::kEnter || c == code::kUp || c == code::kDown || c == code::kPgUp ||
         c == code::kPgDn || c == code::kF10;
}

std::string NumberText(int n) { return n == 0 ? std::string() : NumberToText(n); }

}  // namespace

// The record is on file as soon as persons_.Add returns, and the form then edits it like one that
// was there before. While adding_ is set, EditPerson takes the person as having no index keys yet,
// so the end of the form has none to remove. The notice of a linked record stays on row 5 until
// the surname field is left.
bool PersonScreen::AddPerson() {
  const AddResult added = persons_.Add();
  if (added.number == 0) {
    TellRefusal(added.refusal);
    return false;
  }
  ShowPerson(added.number);
  browser_.SetOrder(Order());
  browser_.KeepInLine(added.number);
  linkedMarriage_ = added.linkedMarriage;
  if (added.linkedRecord) {
    linkedNotice_ = true;
    screen_.WriteText(" LINKED RECORD ", 3, 5, Attr(colour::kNotice));
  }
  adding_ = true;
  EditPerson();
  adding_ = false;
  browser_.KeepInLine(added.number);  // the name key exists only now
  justAdded_ = true;
  return true;
}

// Why an Add was refused, on row 25 until a key.
void PersonScreen::TellRefusal(AddRefusal refusal) {
  std::string line = refusal == AddRefusal::kFull
                         ? " THE DATABASE HOLDS " + NumberToText(kMaxPersons) +
                               " PERSONS, AS MANY AS IT CAN: NO PERSON CAN BE ADDED."
                         : " TOO LITTLE DISK SPACE IS LEFT TO ADD A PERSON: FREE SOME SPACE FIRST.";
  screen_.WriteText(Padded(line, 80), 1, 25, Attr(colour::kNotice));
  screen_.sound().ErrorBeep();
  keys_.WaitForKey();
}

// A pop-up needs both its option switched on and its form built. EditFields passes over a pop-up
// for which this is false, and the default case makes it false for ordinary fields.
bool PersonScreen::PopupOn(int field) const {
  switch (field) {
    case kFieldChildOrder:
      return settings_.options().childOrderFormAuto && services_.family.Built(PersonForm::kChildOrder);
    case kFieldChristening:
      return settings_.options().christeningFormAuto && services_.events.Built(PersonForm::kChristening);
    case kFieldBurial:
      return settings_.options().burialFormAuto && services_.events.Built(PersonForm::kBurial);
    case kFieldMarriage:
      return settings_.options().marriageFormAuto && services_.family.Built(PersonForm::kMarriage);
    default: return false;
  }
}

// Copies the record into the texts that the fields edit and notes the state before editing, which
// EndForm compares with the result. It then runs the fields until one of them ends the form. A
// person must be on the screen, as current_ and record_ are used throughout.
void PersonScreen::EditPerson() {
  if (current_ == 0) return;
  Tell(true);  // the Alt commands of the event forms work from here on
  // Preparation.
  screen_.WriteText(std::string(kAltPrompt) + Blanks(80 - static_cast<int>(sizeof kAltPrompt) + 1),
                    1, 25, Attr(colour::kNormal));
  DrawModeLabel(adding_ ? DoubleRules(1) + " Add" : std::string(" Edit"));
  const auto editText = [&](const StoredDate& d) {
    return FormatDate(d, DateMode::kEdit, dateSettings_, textDates_);
  };
  birthText_ = editText(record_.birthDate);
  deathText_ = editText(record_.deathDate);
  // An empty date leaves the ditto of an earlier person in place, so it can still be repeated
  // here.
  if (!birthText_.empty()) dittos_.birthDateDitto = birthText_;
  if (!deathText_.empty()) dittos_.deathDateDitto = deathText_;
  birthTextRecord_ = TextRecordOf(record_.birthDate);
  deathTextRecord_ = TextRecordOf(record_.deathDate);
  surname_ = SurnameForEdit(record_.name);
  given_ = GivenNamesForEdit(record_.name);
  sex_ = record_.sex == kSexMale ? "M" : record_.sex == kSexFemale ? "F" : "";
  // The location keys must be taken before a field can change the state or county: EndForm moves a
  // location entry when its key differs from the one kept here.
  birthLocation_ = LocationKey(record_.birthState, record_.birthCounty);
  deathLocation_ = LocationKey(record_.deathState, record_.deathCounty);
  // Reindex takes out the keys of before_ and puts in those of the finished record. Setting this
  // later, after an edit, would leave the old keys in the indexes.
  before_ = adding_ ? IndexedFields{} : IndexedFields::Of(record_);
  lastLookedUp_.clear();
  if (pendingAlt_ != code::kNoOp) {
    Key alt = pendingAlt_;
    // Cleared before the dispatch, so that the command is not carried out again by the next edit.
    pendingAlt_ = code::kNoOp;
    services_.entry.DispatchHotKey(alt);
  }

  // The fields.
  const bool ordinances = PanelSetting() == static_cast<int>(Panel::kOrdinances) &&
                          services_.events.OrdinancesBuilt();
  if (ordinances) services_.events.LoadOrdinances(record_);
  Key code = code::kEnter;
  field_ = kFieldSurname;
  try {
    EditFields(code, ordinances);
  } catch (const platform::StopRequested&) {
    // The run is being ended by a signal: the form ends as F10 would end it, so that what
    // was typed is kept, and the orderly close goes on.
    EndForm();
    throw;
  }
  EndForm();
}

// Runs the fields until MoveField gives 0. The key that ended one field decides the next, and code
// carries it from step to step, also through the pop-ups, which have places of their own in the
// order.
void PersonScreen::EditFields(Key& code, bool ordinances) {
  while (field_ != 0) {
    const FormShape shape{record_.father != 0, ordinances};
    if (IsPopupField(field_) && !PopupOn(field_)) {
      // A pop-up that is off is passed in the direction of travel. code itself stays as it was, so
      // several of them in a row are passed the same way, and the field after them sees the key
      // that was really pressed.
      const int dir = TravelDirection(code);
      field_ = MoveField(field_, dir < 0 ? code::kUp : code::kDown, shape);
      continue;
    }
    if (IsPopupField(field_)) {
      const Key ledIn = code;
      Popup(field_, code);
      if (!IsMovingKey(code)) code = ledIn;
      if (code == code::kEnter) code = code::kDown;  // Enter never ends the form on a pop-up
    } else {
      EditField(field_, code);
    }
    // The shape is built again because the field just left may have been the father, and the order
    // of the fields depends on whether there is one.
    field_ = MoveField(field_, code, FormShape{record_.father != 0, ordinances});
  }
}

// Each form gets code by reference and may leave in it the key that closed it. What is redrawn
// afterwards depends on the form: the child order form needs its mark alone, the others their
// marks and rows.
void PersonScreen::Popup(int field, Key& code) {
  switch (field) {
    case kFieldChildOrder:
      services_.family.Open(PersonForm::kChildOrder, current_, record_, code);
      DrawChildMark();
      break;
    case kFieldChristening:
      services_.events.Open(PersonForm::kChristening, record_, code);
      AfterEventForm();
      break;
    case kFieldBurial:
      services_.events.Open(PersonForm::kBurial, record_, code);
      AfterEventForm();
      break;
    case kFieldMarriage:
      services_.family.Open(PersonForm::kMarriage, current_, record_, code);
      AfterFamilyForm();
      break;
    default:
      break;
  }
}

void PersonScreen::AfterEventForm() {
  DrawMarks();
  // The rows of the event being edited are left alone, because DrawEvent writes them as the browse
  // shows them, over the field in use. The test relies on the field numbers from date to place
  // being consecutive.
  const bool birthRows = field_ >= kFieldBirthDate && field_ <= kFieldBirthPlace;
  const bool deathRows = field_ >= kFieldDeathDate && field_ <= kFieldDeathPlace;
  if (!birthRows) DrawEvent(true);
  if (!deathRows) DrawEvent(false);
}

// Opens the editor for one field and returns the key that left it in code. The text line fields
// edit the reference in record_ directly, so they need no copy to be stored at the end of the
// form.
void PersonScreen::EditField(int field, Key& code) {
  const KeySet exits = FieldExits();
  switch (field) {
    case kFieldSurname: EditName(true, code); break;
    case kFieldSex: EditSex(code); break;
    case kFieldGivenNames: EditName(false, code); break;
    case kFieldBirthDate: EditDate(true, code); break;
    case kFieldBirthState: EditState(true, code); break;
    case kFieldBirthCounty:
      services_.lines.EditTextLine(TextPool::kCounties, record_.birthCounty, dittos_.placeCountyDitto, 57,
                             8, exits, code);
      break;
    case kFieldBirthPlace:
      services_.lines.EditTextLine(TextPool::kLines, record_.birthPlace, dittos_.placeDitto, 13, 9,
                             exits, code);
      break;
    case kFieldDeathDate: EditDate(false, code); break;
    case kFieldDeathState: EditState(false, code); break;
    case kFieldDeathCounty:
      services_.lines.EditTextLine(TextPool::kCounties, record_.deathCounty, dittos_.deathCountyDitto, 57,
                             10, exits, code);
      break;
    case kFieldDeathPlace:
      services_.lines.EditTextLine(TextPool::kLines, record_.deathPlace, dittos_.deathPlaceDitto, 13, 11,
                             exits, code);
      break;
    case kFieldOccupation:
      services_.lines.EditTextLine(TextPool::kLines, record_.occupation, dittos_.occupationDitto, 13, 13,
                             exits, code);
      break;
    case kFieldFather:
    case kFieldMother:
    case kFieldSpouse:
      EditLinked(field, code);
      break;
    case kFieldNote:
      services_.lines.EditTextLine(TextPool::kLines, record_.note, dittos_.noteDitto, 13, 17, exits, code);
      break;
    default:
      if (field >= kFieldFirstOrdinance && services_.events.OrdinancesBuilt()) {
        services_.events.EditOrdinanceField(record_, field, code);
      }
      break;
  }
}

void PersonScreen::EditName(bool surname, Key& code) {
  std::string& text = surname ? surname_ : given_;
  const std::string& other = surname ? given_ : surname_;
  // Surname, separator and given names fit in 60 characters.
  const int room = std::max(0, kMaxNameLength - 1 - static_cast<int>(other.size()));
  const std::string before = text;
  const int row = surname ? 6 : 7;
  services_.entry.EditField(text, surname ? dittos_.surnameDitto : dittos_.givenNamesDitto,
                      std::max(1, room), 13, row, FieldExits(), code, false);
  if (static_cast<int>(text.size()) > room) {
    text.resize(static_cast<size_t>(room));
    screen_.sound().ErrorBeep();
  }
  // The name is put together after each half, so that a pop-up opened later in the form finds it
  // in record_.
  record_.name = ComposeName(surname_, given_);

  std::string shown = text.empty() ? std::string("???") : text;
  if (surname && screen_.names().capitalsOnScreen) shown = UpperCase(shown);
  // Padded to the full 59 characters to cover what is left of a longer text. The question marks
  // are for the screen alone; text stays empty.
  shown.resize(kMaxNameLength - 1, ' ');
  screen_.WriteText(shown, 13, row, Attr(colour::kField));
  if (!surname) return;

  // Returning to the field without a change does not search again.
  if (text != before && text != lastLookedUp_ && !text.empty()) CheckNewSurname();
  if (linkedNotice_) {
    // The notice gives way to the frame, with the marriage mark of a leftover marriage.
    linkedNotice_ = false;
    screen_.WriteText(DoubleRules(15), 3, 5, Attr(colour::kNormal));
    if (linkedMarriage_) screen_.WriteText("M", 8, 5, Attr(colour::kNormal));
  }
}

// Highlights a surname that no person in the index has yet.
void PersonScreen::CheckNewSurname() {
  lastLookedUp_ = surname_;
  // The separator ends the probe, so that "Berg" is not found in "Bergman". At most 24 characters
  // are compared, which leaves the separator out for surnames of 24 characters or more.
  const std::string probeName = WithoutParticle(surname_) + kNameSeparator;
  const int chars = std::min<int>(static_cast<int>(probeName.size()), 24);
  const std::string probe = NameKey(probeName);
  std::string key = probe;
  int data = 0;
  KeyIndex& names = persons_.files().names;
  bool ok = names.Search(data, key);
  bool known = false;
  while (ok && NameKeyPrefixMatches(probe, chars, key)) {
    // The person's own key does not make the surname known: the index holds the name from before
    // this edit until EndForm.
    if (data != current_) {
      known = true;
      break;
    }
    ok = names.Next(data, key);
  }
  // The search moved the position that browsing by name uses. After an Add, AddPerson sets it
  // again with KeepInLine.
  names.ClearPosition();
  if (!known) {
    screen_.PaintAttributes(static_cast<int>(surname_.size()), 13, 6, Attr(colour::kHighlight));
  }
}

// Edits a copy, so a wrong letter is dropped: after "M" is overtyped with "Q" there is a beep and
// the field opens with "M" again. Small letters are accepted and an empty field means not given.
void PersonScreen::EditSex(Key& code) {
  while (true) {
    std::string text = sex_;
    services_.entry.EditField(text, dittos_.sexDitto, 1, 79, 6, FieldExits(), code, false);
    text = UpperCase(text);
    if (text.empty() || text == "M" || text == "F") {
      sex_ = text;
      break;
    }
    screen_.sound().ErrorBeep();
  }
  record_.sex = sex_ == "M" ? kSexMale : sex_ == "F" ? kSexFemale : kSexNotGiven;
  screen_.WriteText(sex_.empty() ? " " : sex_, 79, 6, Attr(colour::kField));
}

void PersonScreen::EditDate(bool birth, Key& code) {
  const int row = birth ? 8 : 10;
  // The browse may have put a christening or will in this row in place of an empty date, so the
  // label is written again.
  screen_.WriteText(birth ? "Birth Date" : "Death Date", 1, row, Attr(7));
  std::string& ditto = birth ? dittos_.birthDateDitto : dittos_.deathDateDitto;
  // The date editor has no part for a ditto in its callback; the lambda adds the one of the date
  // being edited.
  DateFieldEditor editor(
      screen_, textDates_, dateSettings_,
      [&](std::string& text, int max, int col, int r, const KeySet& exits, Key& key) {
        services_.entry.EditField(text, ditto, max, col, r, exits, key, false);
      });
  editor.EditDateField(birth ? birthText_ : deathText_, birth ? record_.birthDate : record_.deathDate,
                       birth ? birthTextRecord_ : deathTextRecord_, 13, row, code, FieldExits());
}

void PersonScreen::EditState(bool birth, Key& code) {
  const int row = birth ? 8 : 10;
  std::string& state = birth ? record_.birthState : record_.deathState;
  std::string text = state;
  services_.entry.EditField(text, birth ? dittos_.placeStateDitto : dittos_.deathStateDitto, kMaxStateLength, 46,
                      row, FieldExits(), code, false);
  // Normalised before drawing, so that "xx" is kept as "X" and the row is drawn for a country.
  state = NormaliseStateCode(text);
  DrawState(state, row);
}

// Edits the number of the father, mother or spouse, then redraws the row and any panel that
// depends on it. number and dittoNumber refer to the fields themselves, so assigning to them
// changes record_ and dittos_.
void PersonScreen::EditLinked(int field, Key& code) {
  const int row = field == kFieldFather ? 14 : field == kFieldMother ? 15 : 16;
  int16_t& number = field == kFieldFather   ? record_.father
                    : field == kFieldMother ? record_.mother
                                            : record_.spouse;
  uint16_t& dittoNumber = field == kFieldFather   ? dittos_.fatherDitto
                     : field == kFieldMother ? dittos_.motherDitto
                                             : dittos_.spouseDitto;
  const int before = number;
  // The row showed the linked person; it is cleared to column 80 so that the number is edited
  // alone. DrawLinkedPerson fills it again, which is why it comes before the return for an
  // unchanged value.
  screen_.WriteText(Blanks(81 - 13), 13, row, Attr(colour::kNormal));
  std::string text = NumberText(number);
  std::string ditto = NumberText(dittoNumber);
  const int width = std::min(persons_.NumberWidth(), 3);
  services_.entry.EditField(text, ditto, width, 13, row, FieldExits(), code, true);
  int value = static_cast<int>(IntegerValue(text));
  // Three digits allow up to 999, so a number such as 600 is taken as no person.
  if (value > kMaxPersons) value = 0;
  if (value == current_) value = 0;  // a person is not his own parent or spouse
  int dittoValue = static_cast<int>(IntegerValue(ditto));
  dittoNumber = static_cast<uint16_t>(dittoValue > kMaxPersons ? 0 : dittoValue);
  number = static_cast<int16_t>(value);
  DrawLinkedPerson(value, row);
  if (value == before) return;

  const bool grandparents = PanelSetting() == static_cast<int>(Panel::kGrandparents);
  if (field == kFieldFather && grandparents) {
    GrandparentRows(value, 19, "Father's father", "Father's mother");
  } else if (field == kFieldMother && grandparents) {
    GrandparentRows(value, 21, "Mother's father", "Mother's mother");
  } else if (field == kFieldSpouse) {
    // This is the start of the children's keys: both numbers for the children of the couple, the
    // person's alone for those with any partner.
    spouseKey_ = PersonKey(current_);
    if (value != 0) spouseKey_ += PersonKey(value);
    if (PanelSetting() == static_cast<int>(Panel::kChildren)) {
      // Puts the saved cells back over rows 19 to 23, and the rule on row 24, before the panel is
      // drawn, so that no line of a longer list of children remains.
      screen_.PutCells(screen_.strips().rows11to15.data(), Screen::Offset(1, 19), 5 * 80);
      screen_.WriteText(DoubleRules(80), 1, 24, Attr(colour::kNormal));
      ChildrenPanel(spouseKey_, 0);
    }
  }
}

// The end of the form, the one place where a person edit ends (whichever key ended it): the
// dittos are kept, the other subsystems' parts of the form finished, the record written and
// re-indexed. What the form changed is complete on the files only here.
void PersonScreen::EndForm() {
  // When a stop request ends the form, field_ still names the field that was open.
  field_ = 0;
  record_.name = ComposeName(surname_, given_);
  dittos_.surnameDitto = surname_;
  dittos_.givenNamesDitto = given_;
  dittos_.lastEditedName = record_.name;
  // The next person edited can take this one as spouse with the ditto: after person 12, the spouse
  // field offers 12.
  dittos_.spouseDitto = static_cast<uint16_t>(current_);
  record_.status = 0;
  if (PanelSetting() == static_cast<int>(Panel::kOrdinances) && services_.events.OrdinancesBuilt()) {
    // Must come before the write below, as the ordinances are finished into record_.
    services_.events.EndOrdinances(record_);
  }
  // SaveHistoryNotes stands first in the condition so that the notes are saved whichever panel is
  // showing.
  if (services_.events.SaveHistoryNotes(current_) &&
      PanelSetting() == static_cast<int>(Panel::kHistoryPeek)) {
    services_.panels.Draw(Panel::kHistoryPeek, current_, record_);
  }
  screen_.WriteText((record_.flags & person_flag::kHistoryNote) ? "H" : DoubleRules(1), 4,
                    5, Attr(colour::kNormal));
  WriteBrowsePrompt();
  persons_.Write(current_, record_);

  const std::string birth = LocationKey(record_.birthState, record_.birthCounty);
  const std::string death = LocationKey(record_.deathState, record_.deathCounty);
  // An entry carries a bit for each kind of event, birth 1 and death 2, so the two are moved
  // separately. A person who was born and died in one place keeps the death entry there when the
  // birth place changes.
  if (birth != birthLocation_) {
    persons_.MoveLocationBit(birthLocation_, birth, current_, location_bit::kBirth);
  }
  if (death != deathLocation_) {
    persons_.MoveLocationBit(deathLocation_, death, current_, location_bit::kDeath);
  }
  // The family code gets the first chance to update the indexes; when it returns false, Persons
  // does it from the same two sets of fields. Without one of them the keys would still be those of
  // before_.
  if (!services_.family.Reindex(current_, before_, record_)) {
    persons_.Reindex(current_, before_, record_);
  }
  // The birth and death rows as the browse shows them (a christening or will in place of an
  // empty date).
  DrawEvent(true);
  DrawEvent(false);
  DrawModeLabel(" Find");
  DrawDittos();
  Tell(false);
}

}  // namespace kscrib
