/*
 * Recognises a device by comparing the whole path, less one trailing colon and with ASCII letters
 * in upper case, so a directory or an extension prevents a match.
 */
#include "platform/device_names.h"

#include <string>

namespace platform {

DosDevice DeviceOf(std::string_view path) {
  if (!path.empty() && path.back() == ':') path.remove_suffix(1);
  if (path.size() > 4) return DosDevice::kNone;  // no device name is longer
  std::string upper;
  for (char c : path) upper += static_cast<char>((c >= 'a' && c <= 'z') ? c - 32 : c);
  if (upper == "NUL") return DosDevice::kNull;
  if (upper == "LST" || upper == "PRN" || upper == "LPT1") return DosDevice::kPrinter;
  return DosDevice::kNone;
}

}  // namespace platform
