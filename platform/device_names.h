// The DOS device names the programs use as file names: "NUL" (the null device) and "LST:"
// (the printer port), in any case, with or without the colon. They are never files: the null
// device is /dev/null, the printer is the printer port, and neither may be erased or renamed.
#pragma once

#include <string_view>

namespace platform {

enum class DosDevice { kNone, kNull, kPrinter };

DosDevice DeviceOf(std::string_view path);
inline bool IsDosDevice(std::string_view path) { return DeviceOf(path) != DosDevice::kNone; }

}  // namespace platform
