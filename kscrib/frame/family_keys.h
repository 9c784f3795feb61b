// Alt-M, Alt-P, Alt-O and Alt-T: the family forms over the person being edited.
#pragma once

#include "kscrib/frame/active_database.h"
#include "kscrib/frame/hot_key_dispatcher.h"

namespace kscrib {

// Binds the four keys in the dispatcher. Each opens its form over the person screen of the
// open database (the dispatcher lets them through only while a person is edited and no
// other form is open); without an open database the key does nothing.
void BindFamilyKeys(HotKeyDispatcher& dispatcher, ActiveDatabase& database);

}  // namespace kscrib
