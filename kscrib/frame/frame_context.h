// The state of the screen shown, as the hot-key dispatcher needs to know it.
#pragma once

namespace kscrib {

// The screen a key was typed on, as the dispatcher needs to know it.
struct FrameContext {
  bool statusScreenShown = false;
  bool personScreenShown = false;
  bool personEdited = false;
  bool eventFormOpen = false;
  bool ancestorDisplayActive = false;
  bool readOnly = false;
  bool locked = false;
};

}  // namespace kscrib
