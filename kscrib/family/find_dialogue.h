// The Find command of the person screen: by person number, by name, by a piece of the
// given names ("?" as the surname) and by place (both names empty). Each way sets the
// browse order; the person found is handed back to the screen, which shows it.
//
// Fields (column, row): the number (45,5) after " Find" (31,5), the surname (13,6), the
// given names or the given-name search text (13,7); the place search over rows 8-10 (its
// template is record 6, rows 23-25): state (13,9), county (24,9), state label (6,9).
#pragma once

#include <cstdint>
#include <functional>

#include "kscrib/family/family_form_parts.h"
#include "kscrib/family/search_lists.h"

namespace kscrib {

class FindDialogue {
 public:
  FindDialogue(const FamilyFormParts& parts, SearchLists& lists) : p_(parts), lists_(lists) {}

  // The whole Find: the person found, or 0 (nothing shown; the key the no-op code). On
  // success the key becomes "F".
  int Find(uint8_t& key);

 private:
  int ByName();
  int ByGivenNames();
  int ByPlace();
  void SetOrder(BrowseOrder order);

  FamilyFormParts p_;
  SearchLists& lists_;
};

}  // namespace kscrib
