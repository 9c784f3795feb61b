// Alt-F7: the relationship screen over the open database.
#pragma once

#include <cstdint>

namespace kscrib {

class Frame;

// Runs the relationship screen; the code becomes the no-op code.
void RunRelationshipScreen(Frame& frame, uint8_t& code);

}  // namespace kscrib
