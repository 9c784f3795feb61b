/*
 * Works out the next field from the field number, key and form shape alone; MoveField may land on
 * a shut pop-up, and TravelDirection gives the way to pass over it.
 */
#include "kscrib/persons/form_moves.h"

#include "kscrib/screen/keys.h"

namespace kscrib {

int MoveField(int field, Key key, const FormShape& shape) {
  const int last = shape.LastField();
  const int lower = shape.ordinances ? kFieldFirstOrdinance : kFieldSpouse;
  switch (key) {
    case code::kF10:
      return 0;
    case code::kEnter:
      return field >= last ? 0 : field + 1;
    case code::kDown:
      return field >= last ? 1 : field + 1;
    case code::kUp:
      return field <= 1 ? last : field - 1;
    case code::kPgDn:
      if (field <= kFieldBurial) return shape.fatherSet ? lower : kFieldFather;
      // Without the ordinances lower is 18, so PgDn on 19 or 20 moves back.
      if (field <= kFieldNote) return lower;
      return kFieldLastOrdinance;
    case code::kPgUp:
      // From 21 itself PgUp goes on to 1; 22-28 stop at 21.
      return field < kFieldFirstOrdinance + 1 ? 1 : kFieldFirstOrdinance;
    default:
      return field;
  }
}

int TravelDirection(Key key) {
  switch (key) {
    case code::kEnter:
    case code::kDown:
      return 1;
    case code::kUp:
      return -1;
    default:
      return 0;
  }
}

}  // namespace kscrib
