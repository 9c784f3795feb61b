// The family forms and Find as the services the person screen is wired to: the marriage,
// parent-records, child-order and tags forms, the marriages panel, the child keys kept with
// the parent records, Find with its result lists for browse orders 2 and 3, and the idle
// work that grows and sorts those lists.
#pragma once

#include <cstdint>
#include <functional>

#include "kscrib/family/child_order_form.h"
#include "kscrib/family/family_form_parts.h"
#include "kscrib/family/find_dialogue.h"
#include "kscrib/family/marriage_form.h"
#include "kscrib/family/parent_records_form.h"
#include "kscrib/family/search_lists.h"

namespace kscrib {

class FamilyServices : public FamilyForms, public Finding {
 public:
  // formOpen is told when a family form opens and closes (the dispatcher then keeps the
  // Alt keys of the forms to the form); notBuilt answers for Delete.
  FamilyServices(const FamilyFormParts& parts, SearchLists& lists, NotBuiltServices& notBuilt,
                 std::function<void(bool)> formOpen = nullptr)
      : p_(parts),
        lists_(lists),
        notBuilt_(notBuilt),
        formOpen_(std::move(formOpen)),
        childOrder_(parts),
        find_(parts, lists) {}

  // FamilyForms.
  bool Built(PersonForm form) override;
  void Open(PersonForm form, int person, PersonRecord& record, uint8_t& key) override;
  bool MarriageLines(int person, int row, int n) override;
  bool Reindex(int person, const IndexedFields& before, const PersonRecord& after) override;
  std::string FamilyKeyOf(int child) override { return p_.parents.FamilyKeyOf(child); }

  // Finding.
  int Find(uint8_t& key) override { return find_.Find(key); }
  void DeletePerson(uint8_t& key) override { notBuilt_.DeletePerson(key); }
  int StepList(BrowseOrder order, bool forward, bool& empty) override;
  void KeepListInLine(BrowseOrder order, int shown) override;
  void DrawLocationMarks(int shown) override;

  // One step of the idle work of the key wait: the given-name scan, the location search,
  // the location sort. True when it did some work.
  bool IdleStep();

 private:
  FamilyFormParts p_;
  SearchLists& lists_;
  NotBuiltServices& notBuilt_;
  std::function<void(bool)> formOpen_;
  ChildOrderForm childOrder_;
  FindDialogue find_;
};

}  // namespace kscrib
