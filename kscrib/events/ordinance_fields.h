// The ordinance fields 21-28 of the person edit form while the person screen shows the
// ordinances panel (rows 19-22): for each of the four ordinances the date at column 28 and
// the code (3 characters) at column 62. The record is read when the edit starts and stored
// (or deleted, when all eight fields are empty) when it ends.
#pragma once

#include "kscrib/events/event_form.h"

namespace kscrib {

inline constexpr int kFirstOrdinanceField = 21;
inline constexpr int kLastOrdinanceField = 28;

class OrdinanceFields : protected EventFormKit {
 public:
  explicit OrdinanceFields(const EventFormParts& parts) : EventFormKit(parts) {}

  // The panel: the person's ordinance record on rows 19-22 (nothing without one).
  void Show(const PersonRecord& person);
  void Load(PersonRecord& person);
  void EditField(int field, Key& key);
  void Save(PersonRecord& person);

 private:
  OrdinanceRecord record_;
};

}  // namespace kscrib
