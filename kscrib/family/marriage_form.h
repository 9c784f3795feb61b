// The marriage form over rows 8-17 of the person screen (Alt-M, or by itself from the edit
// form): the current person's marriage records in date order with E)dit, N)ext, P)revious,
// A)dd, D)elete and Q)uit.
//
// Layout (column, row), labels from the marriage template (record 8, rows 8-17):
//   husband (14,9), wife (14,10), date (14,11), second date (46,11), kind (14,12),
//   state label (39,12) and state (46,12), county (57,12), place (14,13), remark (14,14);
//   the prompt at (4,16); the "M" mark at (8,5).
#pragma once

#include <cstdint>

#include "kscrib/family/family_form_parts.h"

namespace kscrib {

class MarriageForm {
 public:
  explicit MarriageForm(const FamilyFormParts& parts) : p_(parts) {}

  // Runs the form for person current (record being edited). Enter comes back as Down, the
  // other moving keys of the person form as they are, any other way out as the no-op code.
  // True when a record was added, changed or deleted.
  bool Run(int current, const PersonRecord& person, uint8_t& key);

 private:
  void DrawTemplate();
  void Show(const MarriageRecord& m);
  // The record as the form shows it: the current person on the husband side or the wife
  // side by the sexes.
  MarriageRecord Oriented(const MarriageRecord& m);
  // Edits the nine fields of m; the ditto of both spouses is the person record's spouse.
  void EditFields(MarriageRecord& m);
  void EditDate(StoredDate& date, int col, uint8_t& key);
  void ReleaseReplaced(const MarriageRecord& before, const MarriageRecord& after);
  void Edit();
  void Add();
  void Delete();

  FamilyFormParts p_;
  int current_ = 0;
  PersonRecord person_;
  int shown_ = 0;  // the MARRY.DAT record shown, 0 for none
  bool changed_ = false;
};

}  // namespace kscrib
