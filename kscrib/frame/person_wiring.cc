/*
 * Passes the person screen's field editing, state changes and text lines on to the shared editor,
 * contexts and pools.
 */
#include "kscrib/frame/person_wiring.h"

namespace kscrib {

void FramePersonEntry::EditField(std::string& text, std::string& ditto, int max, int col,
                                 int row, const KeySet& exits, Key& key, bool numeric) {
  // Taken from Persons anew at every field, so a changed width is in the entry context before the
  // edit starts.
  entry_.personNumberWidth = persons_.NumberWidth();
  editor_.EditField(text, ditto, max, col, row, exits, key, numeric);
}

void FramePersonEntry::StateChanged(int current, bool editing) {
  entry_.currentPerson = current;
  // Person 0 means that none is shown.
  entry_.personBrowsed = current != 0;
  context_.personEdited = editing;
}

std::string PoolTextLines::LineText(TextPool pool, uint16_t ref) {
  return pools_.LineText(pool == TextPool::kCounties ? counties_ : lines_, ref);
}

void PoolTextLines::EditTextLine(TextPool pool, uint16_t& ref, std::string& ditto, int col,
                                 int row, const KeySet& exits, Key& key,
                                 EmptiedLine emptied) {
  // One flag picks both the record file and the pool constant, which have to belong together.
  const bool county = pool == TextPool::kCounties;
  fields_.EditTextLineField(county ? counties_ : lines_, county ? kCountyPool : kLinePool, ref,
                           ditto, col, row, exits, key, emptied == EmptiedLine::kRelease);
}

}  // namespace kscrib
