// The parent-records form over rows 18-25 of the person screen (Alt-P): the further parent
// records of the current person with E)dit, N)ext, P)revious, A)dd, D)elete and Q)uit.
//
// Layout (column, row), labels from the parent-records template (record 11, rows 13-20):
//   father (17,19), mother (17,20), child number (17,21), note (17,22); the prompt at
//   (4,24); the "P" mark at (10,5).
#pragma once

#include <cstdint>

#include "kscrib/family/family_form_parts.h"

namespace kscrib {

class ParentRecordsForm {
 public:
  explicit ParentRecordsForm(const FamilyFormParts& parts) : p_(parts) {}

  // Runs the form for person current; person's "has parent records" flag follows the
  // records when it closes. Enter comes back as Down, Up and Down as they are, any other
  // way out as the no-op code.
  void Run(int current, PersonRecord& person, uint8_t& key);

 private:
  void DrawTemplate();
  void Show(const ParentRecord& r);
  void ShowFirst();
  void EditFields(ParentRecord& r);
  void Edit();
  void Add();
  void Delete();
  void Mark();

  FamilyFormParts p_;
  int current_ = 0;
  int shown_ = 0;  // the CHRISTEN.DAT record shown, 0 for none
  std::string noteDitto_;
};

}  // namespace kscrib
