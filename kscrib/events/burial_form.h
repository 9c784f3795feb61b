// The burial form (rows 11-25, prompts on row 24) over the person being edited: the
// cemetery, chosen by name from those already entered or added, and the tombstone.
//
//   1 cemetery name search 18, 12      6 tombstone surname      18, 17
//   2 state code 18, 13 (label 11, 13) 7 tombstone given names  18, 18
//   3 county 29, 13                    8 date of birth          18, 19
//   4 place line 18, 14                9 date of death          52, 19
//   5 cemetery note line 18, 15        - person number and name 18, 20 (shown only)
//                                      11 inscription 18, 21   12 tombstone note 18, 22
#pragma once

#include "kscrib/events/event_form.h"

namespace kscrib {

class Persons;

class BurialForm : protected EventFormKit {
 public:
  explicit BurialForm(const EventFormParts& parts) : EventFormKit(parts) {}

  void Run(PersonRecord& person, int number, Key& key, OpenedBy by);

 private:
  enum class Search { kAbandoned, kAccepted, kNew };
  // False when the cemetery search was given an empty name: nothing is stored.
  bool RunEditor(PersonRecord& person, int number);
  Search CemeterySearch(Key& key);
  void EditField(int field, Key& key);
  void Rename();
  void ShowCemetery();
  void ShowTombstone(int number);
  void ShowSurname();
  bool KnownSurname(const std::string& surname);
  void ShowGiven();
  void ShowLastCemetery();

  BurialEdit edit_;
  std::string surname_, given_;
  std::string surnameDitto_, givenDitto_, birthDitto_, deathDitto_;
};

}  // namespace kscrib
