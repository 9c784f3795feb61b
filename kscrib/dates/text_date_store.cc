/*
 * Frees a text date's record, testing the mark first because other dates' bytes hold no record
 * number.
 */
#include "kscrib/dates/text_date_store.h"

namespace kscrib {

void ReleaseTextDate(const StoredDate& date, TextDateStore& texts) {
  if (date.IsTextDate() && texts.ValidRecord(date.TextRecord())) {
    texts.DeleteText(date.TextRecord());
  }
}

}  // namespace kscrib
