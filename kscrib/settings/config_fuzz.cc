// Any KSCRIB.BIN either loads or is refused; a loaded one saves, and loads again to the same
// settings (values out of range were repaired at the first load).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kscrib/settings/settings.h"
#include "platform/posix_files.h"

namespace {
char gPath[] = "/tmp/ks_fuzz_config_XXXXXX";

void RemoveTemp() { unlink(gPath); }

std::string TempPath() {
  static const bool made = [] {
    int fd = mkstemp(gPath);
    if (fd < 0) return false;
    close(fd);
    std::atexit(RemoveTemp);
    return true;
  }();
  return made ? std::string(gPath) : std::string();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = TempPath();
  if (path.empty()) return 0;
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  platform::PosixFileSystem fs;
  kscrib::Settings s(fs, path);
  auto check = [](std::string& dir) {
    if (dir.empty()) dir = "C:\\";
    return false;
  };
  if (s.Load(check).status != kscrib::LoadOutcome::kOk) return 0;
  if (s.SaveSettingsBlock() != 0) __builtin_trap();
  const kscrib::SettingsBlock first = s.block();
  kscrib::Settings again(fs, path);
  if (again.Load(check).status != kscrib::LoadOutcome::kOk) __builtin_trap();
  if (size >= 13 * 128 && !(again.block() == first)) __builtin_trap();
  return 0;
}
