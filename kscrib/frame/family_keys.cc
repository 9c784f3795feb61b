/*
 * Binds one handler per family form, and each passes its key on to the person screen of the open
 * database.
 */
#include "kscrib/frame/family_keys.h"

namespace kscrib {

void BindFamilyKeys(HotKeyDispatcher& dispatcher, ActiveDatabase& database) {
  struct FamilyKey {
    Key code;
    PersonForm form;
  };
  for (const FamilyKey k : {FamilyKey{code::kAltM, PersonForm::kMarriage},
                      FamilyKey{code::kAltP, PersonForm::kParentRecords},
                      FamilyKey{code::kAltO, PersonForm::kChildOrder},
                      FamilyKey{code::kAltT, PersonForm::kTags}}) {
    dispatcher.Bind(k.code, [&database, form = k.form](Key& code) {
      // Looked up at each press, since the binding holds only a reference to database, which must
      // outlive it.
      if (database.parts() == nullptr) {
        code = code::kNoOp;
        return;
      }
      database.parts()->personScreen().OpenFamilyForm(form, code);
    });
  }
}

}  // namespace kscrib
