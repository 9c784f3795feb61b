// Alt-F7: the relationship screen over the open database.
#pragma once

#include <cstdint>

#include "kscrib/entry/line_editor.h"
#include "kscrib/entry/prompts.h"
#include "kscrib/frame/active_database.h"
#include "kscrib/screen/keys.h"

namespace kscrib {

// Runs the relationship screen; the code becomes the no-op code. Without an open database
// the key does nothing.
void RunRelationshipScreen(ActiveDatabase& database, platform::FileSystem& files,
                           KeyReader& keys, LineEditor& editor, Prompts& prompts, Key& code);

}  // namespace kscrib
