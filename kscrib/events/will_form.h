// The will form (rows 18-25, prompts on row 24) over the person being edited:
//   1 date 13, 19    2 probate date 49, 19    3 kind W, E or empty 13, 20 (label 6 wide)
//   4 state code 38, 20 (label 31, 20)        5 county 49, 20
//   6 place line 13, 21                       7 note line 13, 22
#pragma once

#include "kscrib/events/event_form.h"

namespace kscrib {

// The six-character label of a will's kind on the form, and the person screen's row-10
// label of a will shown in place of a death date.
std::string WillKindLabel(uint8_t kind);
std::string WillRowLabel(uint8_t kind);

class WillForm : public SingleRecordForm {
 public:
  using SingleRecordForm::SingleRecordForm;

 protected:
  Shape FormShape() override;
  int16_t& Reference(PersonRecord& person) override { return person.will; }
  bool Load(int record, int person) override;
  void Clear() override { record_ = WillRecord{}; }
  void Show() override;
  void EditField(int field, Key& key) override;
  void SetPerson(int person) override;
  std::vector<std::pair<std::string, int>> Locations() override;
  int Store(int record) override { return p_.records.StoreWill(record, record_); }
  void Delete(int16_t& reference, int person) override { p_.records.DeleteWill(reference, person); }
  void AfterClose(const PersonRecord& person) override { Mark(person.will != 0, "W/E", 14); }

 private:
  void EditKind(Key& key);

  WillRecord record_;
  std::string dateDitto_;  // a copy of the person screen's death-date ditto
};

}  // namespace kscrib
