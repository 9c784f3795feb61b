/*
 * Shows a person's ordinances and edits them in memory: Load fills record_, EditField changes it
 * and Save stores it under the person's reference. Load must come first, because it also clears
 * what the previous person left in record_.
 */
#include "kscrib/events/ordinance_fields.h"

#include <algorithm>

namespace kscrib {

void OrdinanceFields::Show(const PersonRecord& person) {
  OrdinanceRecord r;
  if (person.ordinances == 0 || !p_.records.ReadOrdinances(person.ordinances, r)) return;
  for (int i = 0; i < kOrdinances; ++i) {
    ShowDate(r.ordinances[i].date, 28, 19 + i);
    std::string code = r.ordinances[i].code;
    code.resize(kMaxOrdinanceCode, ' ');
    Write(code, 62, 19 + i);
  }
}

void OrdinanceFields::Load(PersonRecord& person) {
  record_ = OrdinanceRecord{};
  if (person.ordinances != 0 && !p_.records.ReadOrdinances(person.ordinances, record_)) {
    person.ordinances = 0;  // a reference beyond the file counts as none
  }
}

void OrdinanceFields::EditField(int field, Key& key) {
  // Even offsets are dates and odd ones codes: field 26 has offset 5, so i is 2 and the code
  // stands on row 21.
  field = std::clamp(field, kFirstOrdinanceField, kLastOrdinanceField);
  const int i = (field - kFirstOrdinanceField) / 2;
  Ordinance& o = record_.ordinances[i];
  if ((field - kFirstOrdinanceField) % 2 == 0) {
    EditDate(o.date, dittos().ordinanceDateDitto, 28, 19 + i, key);
  } else {
    EditText(o.code, dittos().ordinanceCodeDitto, kMaxOrdinanceCode, 62, 19 + i, key);
  }
}

void OrdinanceFields::Save(PersonRecord& person) {
  p_.records.StoreOrdinances(person.ordinances, record_);
}

}  // namespace kscrib
