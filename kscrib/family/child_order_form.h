// The two small family pop-ups of the person edit form: the child order form (Alt-O, or by
// itself from the edit form) over rows 6-8 and the tags form (Alt-T) over rows 8-13.
#pragma once

#include <cstdint>

#include "kscrib/family/family_form_parts.h"

namespace kscrib {

class ChildOrderForm {
 public:
  explicit ChildOrderForm(const FamilyFormParts& parts) : p_(parts) {}

  // Edits the child number of person (63 when not given). popup tells that the edit form's
  // field opened it: any exit key then hands back ledIn so that travel goes on; opened by
  // Alt-O the key becomes the no-op code. Enter comes back as Down.
  void Run(PersonRecord& person, bool popup, uint8_t& key);

  // The ditto of the next child without a number: one past the number entered last.
  int NextChildNumber() const { return next_; }

 private:
  FamilyFormParts p_;
  int next_ = 0;
};

// Sets and clears the father, mother and spouse "uncertain" flags of person; the key
// becomes the no-op code.
void TagsForm(const FamilyFormParts& p, PersonRecord& person, uint8_t& key);

}  // namespace kscrib
