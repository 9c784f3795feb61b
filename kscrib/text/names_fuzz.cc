// Feeds arbitrary bytes as stored names to the name formatters and the name key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kscrib/text/names.h"

// Traps when a formatted name or key exceeds its length limit. The first byte gives the width and
// the rest the name, so an empty input is skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The remainder 0..69 less 5 gives widths -5..64, past both ends of 1..60.
  int width = data[0] % 70 - 5;
  std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
  if (name.size() > 80) name.resize(80);
  for (bool capitals : {false, true}) {
    for (bool surnameFirst : {false, true}) {
      std::string shown = kscrib::DisplayName(name, width, capitals, surnameFirst);
      if (shown.size() > 62) __builtin_trap();
      if (kscrib::NameWithNumber(name, width, capitals, surnameFirst, false, 500).size() > 74) {
        __builtin_trap();
      }
    }
  }
  std::string key = kscrib::NameKey(name);
  if (key.size() > 15) __builtin_trap();
  // A key must match itself over its whole codes: 15 bytes hold 120 / 5 = 24.
  if (!kscrib::NameKeyPrefixMatches(key, static_cast<int>(key.size() * 8 / 5), key)) {
    __builtin_trap();
  }
  kscrib::SortingForm(name);
  kscrib::CemeteryName(name, width);
  kscrib::CemeteryNameFull(name);
  return 0;
}
