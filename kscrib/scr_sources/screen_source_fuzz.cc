// Any text given as a screens source is either refused with a message or builds a record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kscrib/scr_sources/screen_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kscrib::ScreenSource src;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (kscrib::ParseScreenSource(text, &src).empty()) {
    kscrib::ColourTable colours{};
    for (int e = 1; e <= kscrib::kColourEntryCount; ++e) colours[e] = static_cast<uint8_t>(e);
    kscrib::ScreenRecord rec = kscrib::BuildScreenRecord(src, colours);
    for (int i = 1; i < kscrib::kScreenRecordSize; i += 2) {
      if (rec[i] < 1 || rec[i] > 18) __builtin_trap();
    }
  }
  return 0;
}
