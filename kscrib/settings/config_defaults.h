// The values a configuration starts from: the settings block before the file is read, and the
// contents of a new KSCRIB.BIN as the installation utility writes it.
#pragma once

#include <cstdint>
#include <vector>

#include "kscrib/settings/config_layout.h"

namespace kscrib {

// The block before the file is read: all zero except the name last edited (the separator
// alone), surname capitals on screen and printer, a blank date separator, 60 and 80 lines per
// page and alert year 1500.
SettingsBlock DefaultSettingsBlock();
// Records 4-12 as a fresh area: zeros with the default block encoded over them.
std::vector<uint8_t> DefaultSettingsArea();

// Colours for a dark terminal: light text on black, white-on-blue message boxes, and a
// reverse-video highlight for status rows.
ColourTable DefaultColours();

// Control strings for an Epson ESC/P printer (elite pitch for normal lines, condensed for the
// wide charts, bold and underline as the two emphases), or, with escp off, none at all but
// the "|" of printed vertical lines.
ControlStrings DefaultControlStrings(bool escp);
// Normal 95 columns with margin 5, compressed 131 with margin 4, 60 and 80 lines per page.
PrinterGeometry DefaultGeometry();

// A complete 13-record file (1664 bytes) with these values, no data directory, no researcher
// text and the default settings block.
std::vector<uint8_t> NewConfigurationImage(const ColourTable& colours,
                                           const ControlStrings& controls);

}  // namespace kscrib
