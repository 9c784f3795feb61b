/*
 * Routes the four family keys through one handler that asks for the open database at each press,
 * so the bindings stay good when another database is opened.
 */
#include "kscrib/frame/family_keys.h"

namespace kscrib {

void BindFamilyKeys(HotKeyDispatcher& dispatcher, ActiveDatabase& database) {
  struct Key {
    uint8_t code;
    PersonForm form;
  };
  for (const Key k : {Key{code::kAltM, PersonForm::kMarriage},
                      Key{code::kAltP, PersonForm::kParentRecords},
                      Key{code::kAltO, PersonForm::kChildOrder},
                      Key{code::kAltT, PersonForm::kTags}}) {
    // The form is copied because k ends with its loop turn.
    dispatcher.Bind(k.code, [&database, form = k.form](uint8_t& code) {
      if (database.parts() == nullptr) {
        code = code::kNoOp;
        return;
      }
      database.parts()->personScreen().OpenFamilyForm(form, code);
    });
  }
}

}  // namespace kscrib
