// The screens sources of records 0-11, built into the program that installs them so that it
// works from any directory.
#pragma once

#include <string_view>
#include <vector>

namespace kscrib {

struct EmbeddedScreen {
  std::string_view name;  // the source's file name, e.g. "record07.scr"
  std::string_view text;  // its UTF-8 text
};

// In record order, one per record 0-11.
const std::vector<EmbeddedScreen>& EmbeddedScreenSources();

}  // namespace kscrib
