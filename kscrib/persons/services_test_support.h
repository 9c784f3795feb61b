// Services of the person screen that do nothing, for tests and benchmarks that wire only some
// of them: no form is offered (its fields are passed over), the panels stay empty, Find finds
// nobody and Delete does nothing; the key of a command stays as it came.
#pragma once

#include <optional>
#include <string>

#include "kscrib/persons/person_services.h"
#include "kscrib/screen/keys.h"

namespace kscrib::testing {

class StandInServices : public EventForms, public FamilyForms, public PersonPanels,
                        public Finding {
 public:
  explicit StandInServices(KeyReader&) {}

  bool Built(PersonForm) override { return false; }
  void Open(PersonForm, PersonRecord&, Key&) override {}
  void Open(PersonForm form, int, PersonRecord& record, Key& key) override {
    Open(form, record, key);
  }
  std::optional<StoredDate> ChristeningDate(int) override { return std::nullopt; }
  bool WillLine(int, std::string&, StoredDate&) override { return false; }
  std::string CemeteryName(int) override { return {}; }
  bool OrdinancesBuilt() override { return false; }
  void EditOrdinanceField(PersonRecord&, int, Key&) override {}
  void EndOrdinances(PersonRecord&) override {}
  bool SaveHistoryNotes(int) override { return false; }
  bool MarriageLines(int, int, int) override { return false; }
  bool Reindex(int, const IndexedFields&, const PersonRecord&) override { return false; }
  std::string FamilyKeyOf(int) override { return {}; }
  void Draw(Panel, int, PersonRecord&) override {}
  int Find(Key&) override { return 0; }
  void DeletePerson(Key&) override {}
  int StepList(BrowseOrder, bool, bool& empty) override {
    empty = true;
    return 0;
  }
  void KeepListInLine(BrowseOrder, int) override {}
  void DrawLocationMarks(int) override {}
};

}  // namespace kscrib::testing
