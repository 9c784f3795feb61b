/*
 * Supplies the parts in which the christening and immigration forms differ: layout, loading,
 * display, field editing and the places a record refers to. Both work on record_, which Load
 * fills, Show draws and EditField changes. The shared sequence that calls these methods lies in
 * SingleRecordForm. Both forms use the same state, county and place dittos, so a place entered in
 * one can be offered in the other.
 */
#include "kscrib/events/christening_form.h"

#include "kscrib/persons/location_key.h"

namespace kscrib {

// ---- christening ----

SingleRecordForm::Shape ChristeningForm::FormShape() {
  // The 5 agrees with the fields of EditField, and 9 and 11 with the first and last rows they
  // stand on; a change to the fields has to be carried over here.
  return Shape{8, 14, p_.screen.Buf(Buffer::kEventTemplates).data(), 13, 5, 9, 11,
               "Delete this Christening Record (Y/N)"};
}

bool ChristeningForm::Load(int record, int person) {
  return p_.records.ReadChristening(record, person, record_);
}

void ChristeningForm::AfterOpen() {
  // While a christening form is open, row 25 is the status row.
  p_.screen.PaintAttributes(80, 1, 25, Attr(colour::kStatusRow));
}

void ChristeningForm::Show() {
  ShowDate(record_.date, 10, 9);
  ShowState(record_.state, 38, 9);
  // County text comes from its own pool. Show and EditField have to name the same pool for a
  // field, or the value would be looked up among the wrong texts.
  ShowLine(kCountyPool, record_.county, 56, 9);
  ShowLine(kLinePool, record_.place, 10, 10);
  ShowLine(kLinePool, record_.note, 10, 11);
}

void ChristeningForm::EditField(int field, Key& key) {
  SettingsBlock& d = dittos();
  switch (field) {
    case 1: EditDate(record_.date, d.birthDateDitto, 10, 9, key); break;
    case 2:
      EditState(record_.state, d.placeStateDitto, 38, 9, key);
      // Rows 3 and 4 lie above the form and show the current dittos, so they are redrawn after
      // each edit that can change one.
      ShowDitto(d.placeStateDitto, 10, 3, 3);
      break;
    case 3:
      EditLine(kCountyPool, record_.county, d.placeCountyDitto, 56, 9, key);
      ShowDitto(d.placeCountyDitto, 21, 3, 20);
      break;
    case 4:
      EditLine(kLinePool, record_.place, d.placeDitto, 10, 10, key);
      ShowDitto(d.placeDitto, 10, 4, 32);
      break;
    default: EditLine(kLinePool, record_.note, d.christeningTextDitto, 10, 11, key); break;
  }
}

std::vector<std::pair<std::string, int>> ChristeningForm::Locations() {
  return {{EventRecords::LocationOf(record_), location_bit::kChristening}};
}

void ChristeningForm::OwnKey(Key& key) {
  if (key == code::kAltC) {
    PopupSetting("The CHRISTENING Records entry form will pop up ", " Press a key...",
                 code::kAltC, AutoForm::kChristening, key);
  }
  // Every key ends as the no-op code, including whatever PopupSetting left in it, so the caller
  // has nothing further to act on.
  key = code::kNoOp;
}

void ChristeningForm::BeforeClose() {
  // Undoes the colouring from AfterOpen; the two must cover the same 80 cells of row 25.
  p_.screen.PaintAttributes(80, 1, 25, Attr(colour::kTitle));
}

// ---- immigration ----

SingleRecordForm::Shape ImmigrationForm::FormShape() {
  // Here 7 agrees with the number of fields, and 17 and 22 with their first and last rows.
  return Shape{16, 25, p_.screen.strips().rows1to10.data(), 24, 7, 17, 22,
               "Delete this Immigration Record (Y/N)"};
}

bool ImmigrationForm::Load(int record, int person) {
  return p_.records.ReadImmigration(record, person, record_);
}

void ImmigrationForm::Show() {
  ShowDate(record_.date, 13, 17);
  ShowLine(kCountyPool, record_.originCountry, 54, 17);
  ShowLine(kLinePool, record_.originPlace, 13, 18);
  ShowState(record_.state, 6, 20);
  ShowLine(kCountyPool, record_.county, 24, 20);
  ShowLine(kLinePool, record_.place, 13, 21);
  ShowLine(kLinePool, record_.note, 13, 22);
}

void ImmigrationForm::EditField(int field, Key& key) {
  SettingsBlock& d = dittos();
  switch (field) {
    case 1: EditDate(record_.date, d.immigrationDateDitto, 13, 17, key); break;
    // The origin fields have dittos of their own, which are not shown at the top. Only the
    // destination fields from 4 to 6 use the shared place dittos.
    case 2: EditLine(kCountyPool, record_.originCountry, d.immigrationCountyDitto, 54, 17, key); break;
    case 3: EditLine(kLinePool, record_.originPlace, d.immigrationPlaceDitto, 13, 18, key); break;
    case 4:
      EditState(record_.state, d.placeStateDitto, 6, 20, key);
      ShowDitto(d.placeStateDitto, 10, 3, 3);
      break;
    case 5:
      EditLine(kCountyPool, record_.county, d.placeCountyDitto, 24, 20, key);
      ShowDitto(d.placeCountyDitto, 21, 3, 20);
      break;
    case 6:
      EditLine(kLinePool, record_.place, d.placeDitto, 13, 21, key);
      ShowDitto(d.placeDitto, 10, 4, 32);
      break;
    default: EditLine(kLinePool, record_.note, d.immigrationTextDitto, 13, 22, key); break;
  }
}

std::vector<std::pair<std::string, int>> ImmigrationForm::Locations() {
  // One record refers to two places, each paired with its own bit, so destination and origin stay
  // distinguishable.
  return {{EventRecords::DestinationOf(record_), location_bit::kDestination},
          {EventRecords::OriginOf(record_), location_bit::kOrigin}};
}

}  // namespace kscrib
