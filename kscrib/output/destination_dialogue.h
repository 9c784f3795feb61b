// The Ctrl-P dialogue that chooses the output destination, and the EXTRA PRINTER OPTIONS
// screen (line width, margin and attempts per character).
#pragma once

#include <cstdint>
#include <string>

#include "kscrib/output/background_printing.h"
#include "kscrib/output/output_channel.h"

namespace kscrib {

// Each Ctrl-P advances the destination (printer, background job, document file, printer
// file, trash can, printer again ...); any other key takes the one shown. Background printing
// that runs or waits to start is offered for cancelling first. The code becomes the no-op code.
void DestinationDialogue(OutputChannel& channel, BackgroundPrinting& background, KeyReader& keys,
                         const std::string& todayStem, Key& code);

// Tab selects a line, + and - change its value, any other key leaves. Width and margin are
// written to KSCRIB.BIN; the attempts last for this run.
void ExtraPrinterOptions(KeyReader& keys, Settings& settings, Key& code);

// Width and margin as the screen leaves them: a width less than 80 columns wider than its
// margin becomes margin + 80 while below 80, otherwise the margin becomes width - 80.
void FitWidthToMargin(int& width, int& margin);

}  // namespace kscrib
