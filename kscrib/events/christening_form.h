// The christening form (rows 8-14, prompts on row 13) and the immigration form (rows 16-25,
// prompts on row 24), each over the person being edited.
//
//   christening                          immigration
//   1 date          10, 9                1 date               13, 17
//   2 state code    45, 9 (label 38, 9)  2 country of origin  54, 17
//   3 county        56, 9                3 place of origin    13, 18
//   4 place line    10, 10               4 destination state  13, 20 (label 6, 20)
//   5 note line     10, 11               5 destination county 24, 20
//                                        6 destination place  13, 21
//                                        7 note line          13, 22
#pragma once

#include "kscrib/events/event_form.h"

namespace kscrib {

class ChristeningForm : public SingleRecordForm {
 public:
  using SingleRecordForm::SingleRecordForm;

 protected:
  Shape FormShape() override;
  int16_t& Reference(PersonRecord& person) override { return person.christening; }
  bool Load(int record, int person) override;
  void Clear() override { record_ = ChristeningRecord{}; }
  void Show() override;
  void EditField(int field, Key& key) override;
  void SetPerson(int person) override { record_.person = static_cast<int16_t>(person); }
  std::vector<std::pair<std::string, int>> Locations() override;
  int Store(int record) override { return p_.records.StoreChristening(record, record_); }
  void Delete(int16_t& reference, int person) override {
    p_.records.DeleteChristening(reference, person);
  }
  void OwnKey(Key& key) override;
  void AfterOpen() override;
  void BeforeClose() override;
  void AfterClose(const PersonRecord& person) override { Mark(person.christening != 0, "C", 2); }

 private:
  ChristeningRecord record_;
};

class ImmigrationForm : public SingleRecordForm {
 public:
  using SingleRecordForm::SingleRecordForm;

 protected:
  Shape FormShape() override;
  int16_t& Reference(PersonRecord& person) override { return person.immigration; }
  bool Load(int record, int person) override;
  void Clear() override { record_ = ImmigrationRecord{}; }
  void Show() override;
  void EditField(int field, Key& key) override;
  void SetPerson(int person) override { record_.person = static_cast<int16_t>(person); }
  std::vector<std::pair<std::string, int>> Locations() override;
  int Store(int record) override { return p_.records.StoreImmigration(record, record_); }
  void Delete(int16_t& reference, int person) override {
    p_.records.DeleteImmigration(reference, person);
  }
  void AfterClose(const PersonRecord& person) override { Mark(person.immigration != 0, "I", 6); }

 private:
  ImmigrationRecord record_;
};

}  // namespace kscrib
