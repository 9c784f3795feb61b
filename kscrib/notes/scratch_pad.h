// The scratch pad (Alt-F1): 24 lines of free notes kept as records 1 to 24 of MACROS.DAT and
// edited full screen; the frame writes them to the day's text file at the end of the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kscrib/entry/line_editor.h"
#include "kscrib/storage/record_file.h"

namespace kscrib {

inline constexpr int kScratchPadLines = 24;
inline constexpr int kScratchPadWidth = 79;

// Line n (1..24) of the pad; "" for a record the file lacks.
std::string ScratchPadLine(RecordFile& macros, int n);
void WriteScratchPadLine(RecordFile& macros, int n, const std::string& text);

// Runs the pad over the screen; the code becomes the no-op code.
void ScratchPad(KeyReader& keys, LineEditor& editor, EntryContext& entry, RecordFile& macros,
                uint8_t& code);

}  // namespace kscrib
