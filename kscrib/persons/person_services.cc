/*
 * Answers requests for the forms, Find and delete with a notice: each entry point hands its
 * wording to one shared routine, which shows it and waits for a key, so no person record is read
 * or changed.
 */
#include "kscrib/persons/person_services.h"

namespace kscrib {

namespace {

const char* FormName(PersonForm form) {
  switch (form) {
    case PersonForm::kChildOrder: return "The child order form";
    case PersonForm::kChristening: return "The christening form";
    case PersonForm::kBurial: return "The burial form";
    case PersonForm::kMarriage: return "The marriage form";
    case PersonForm::kParentRecords: return "The parent records form";
    case PersonForm::kTags: return "The tags form";
  }
  return "This form";
}

}  // namespace

void NotBuiltServices::Tell(const std::string& what) {
  Screen& screen = keys_.screen();
  std::string line = " " + what + " is not built yet.";
  // Padding to 80 characters covers what stood further along the row; a longer line would be cut
  // to 80.
  line.resize(80, ' ');
  screen.WriteText(line, 1, 25, screen.Colour(colour::kNotice));
  keys_.WaitForKey();
}

void NotBuiltServices::Open(PersonForm form, PersonRecord&, Key&) { Tell(FormName(form)); }

int NotBuiltServices::Find(Key&) {
  Tell("Find");
  return 0;
}

void NotBuiltServices::DeletePerson(Key&) { Tell("Delete"); }

}  // namespace kscrib
