// The order of the person form's fields and where each moving key leads.
//
//   1 surname        6 birth state     11 death state    16 father      21-28 ordinances
//   2 sex            7 birth county    12 death county   17 mother            (panel 5 only:
//   3 given names    8 birth place     13 death place    18 spouse             date, code
//   4 child order *  9 christening *   14 burial *       19 marriage *         four times)
//   5 birth date    10 death date      15 occupation     20 note
//
// Fields marked * are pop-ups that open only when their setting is on; otherwise the form
// passes over them in the direction of travel.
#pragma once

#include <cstdint>

#include "kscrib/screen/command_codes.h"

namespace kscrib {

inline constexpr int kFieldSurname = 1, kFieldSex = 2, kFieldGivenNames = 3,
                     kFieldChildOrder = 4, kFieldBirthDate = 5, kFieldBirthState = 6,
                     kFieldBirthCounty = 7, kFieldBirthPlace = 8, kFieldChristening = 9,
                     kFieldDeathDate = 10, kFieldDeathState = 11, kFieldDeathCounty = 12,
                     kFieldDeathPlace = 13, kFieldBurial = 14, kFieldOccupation = 15,
                     kFieldFather = 16, kFieldMother = 17, kFieldSpouse = 18,
                     kFieldMarriage = 19, kFieldNote = 20, kFieldFirstOrdinance = 21,
                     kFieldLastOrdinance = 28;

inline bool IsPopupField(int field) {
  return field == kFieldChildOrder || field == kFieldChristening || field == kFieldBurial ||
         field == kFieldMarriage;
}

struct FormShape {
  bool fatherSet = false;   // PgDn from the upper fields goes to the father when not set
  bool ordinances = false;  // the ordinances panel adds fields 21-28
  int LastField() const { return ordinances ? kFieldLastOrdinance : kFieldNote; }
};

// The field a key leads to from field; 0 ends the form (F10 anywhere, Enter on the last
// field). Keys that do not move (any other code) give the same field back.
int MoveField(int field, Key key, const FormShape& shape);

// The direction a key travels in, for passing over pop-ups: +1, -1 or 0 for a jump.
int TravelDirection(Key key);

}  // namespace kscrib
