/*
 * Shows and edits a single will or estate record. Load, SetPerson, Show and the field editors all
 * work on record_, and Locations derives the person's location entry from its current content, so
 * it must be asked again after an edit of the state or county.
 */
#include "kscrib/events/will_form.h"

#include "kscrib/persons/location_key.h"
#include "kscrib/text/text.h"

namespace kscrib {

// All labels are six characters wide, so a new one fully covers the old.
std::string WillKindLabel(uint8_t kind) {
  return kind == kWill ? "Will  " : kind == kEstate ? "Estate" : "      ";
}

std::string WillRowLabel(uint8_t kind) {
  return kind == kWill ? " Will/Prbt" : kind == kEstate ? "    Estate" : "  Will/Est";
}

SingleRecordForm::Shape WillForm::FormShape() {
  // A row of 80 cells at two bytes each takes 160 bytes, so the template starts at row 18.
  return Shape{18, 25, p_.screen.Buf(Buffer::kEventTemplates).data() + 17 * 160, 24, 7, 19, 22,
               "Delete this Will/Estate Record (Y/N)"};
}

bool WillForm::Load(int record, int person) { return p_.records.ReadWill(record, person, record_); }

void WillForm::SetPerson(int person) {
  record_.person = static_cast<int16_t>(person);
  // Both dates of the form share this copy, so editing them leaves the settings' deathDateDitto
  // alone.
  dateDitto_ = dittos().deathDateDitto;
}

void WillForm::Show() {
  ShowDate(record_.date, 13, 19);
  ShowDate(record_.probate, 49, 19);
  Write(WillKindLabel(record_.kind), 13, 20);
  ShowState(record_.state, 31, 20);
  ShowLine(kCountyPool, record_.county, 49, 20);
  ShowLine(kLinePool, record_.place, 13, 21);
  ShowLine(kLinePool, record_.note, 13, 22);
}

void WillForm::EditKind(uint8_t& key) {
  while (true) {
    std::string text = record_.kind == kWill ? "W" : record_.kind == kEstate ? "E" : "";
    EditText(text, dittos().willTypeDitto, 1, 13, 20, key);
    text = UpperCase(text);
    if (text.empty() || text == "W" || text == "E") {
      record_.kind = text == "W" ? kWill : text == "E" ? kEstate : kWillNotStated;
      break;
    }
    // A letter such as "x" never reaches record_; the next pass starts again from the kind still
    // held there.
    p_.screen.sound().ErrorBeep();
  }
  Write(WillKindLabel(record_.kind), 13, 20);
}

void WillForm::EditField(int field, uint8_t& key) {
  SettingsBlock& d = dittos();
  switch (field) {
    case 1: EditDate(record_.date, dateDitto_, 13, 19, key); break;
    case 2: EditDate(record_.probate, dateDitto_, 49, 19, key); break;
    case 3: EditKind(key); break;
    case 4:
      EditState(record_.state, d.deathStateDitto, 31, 20, key);
      ShowDitto(d.deathStateDitto, 48, 3, 3);
      break;
    case 5:
      EditLine(kCountyPool, record_.county, d.deathCountyDitto, 49, 20, key);
      ShowDitto(d.deathCountyDitto, 59, 3, 20);
      break;
    case 6:
      EditLine(kLinePool, record_.place, d.deathPlaceDitto, 13, 21, key);
      ShowDitto(d.deathPlaceDitto, 48, 4, 32);
      break;
    default: EditLine(kLinePool, record_.note, d.willTextDitto, 13, 22, key); break;
  }
}

std::vector<std::pair<std::string, int>> WillForm::Locations() {
  return {{EventRecords::LocationOf(record_), location_bit::kWill}};
}

}  // namespace kscrib
