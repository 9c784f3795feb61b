/*
 * Checks the name matching by itself, then that PosixFileSystem refuses to erase, rename, create
 * or open for writing a path that names a device.
 */
#include "platform/device_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dos_error.h"
#include "platform/posix_files.h"

namespace platform {
namespace {

TEST(DeviceNames, NulAndTheListDeviceInAnyCase) {
  // Longer names that merely contain a device name, such as NULL or 8JUL46.PRN, must count as
  // ordinary files.
  struct Case {
    const char* name;
    DosDevice device;
  } cases[] = {
      {"NUL", DosDevice::kNull},     {"nul", DosDevice::kNull},  {"Nul:", DosDevice::kNull},
      {"LST:", DosDevice::kPrinter}, {"lst", DosDevice::kPrinter}, {"PRN", DosDevice::kPrinter},
      {"NULL", DosDevice::kNone},    {"/data/NUL.TXT", DosDevice::kNone},
      {"8JUL46.PRN", DosDevice::kNone}, {"", DosDevice::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceOf(c.name), c.device) << c.name;
}

TEST(DeviceNames, TheFileLayerNeverErasesRenamesOrCreatesThem) {
  // Were the refusal missing, a run as root would remove the system's null device.
  if (geteuid() == 0) GTEST_SKIP() << "not run as root";
  // mkdtemp writes the final name over the X characters, so this has to be a writable array.
  char tmpl[] = "/tmp/ks_dev_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  PosixFileSystem fs;
  // The names below are relative, so the test stops here if the scratch directory cannot be
  // entered.
  ASSERT_EQ(fs.ChangeDir(dir), dos::kOk);
  EXPECT_EQ(fs.Erase("nul"), dos::kAccessDenied);
  EXPECT_EQ(fs.Rename("NUL", dir + "/ABORT.OPF"), dos::kAccessDenied);
  // The device is refused as the target as well as the source.
  EXPECT_EQ(fs.Rename(dir + "/X", "Nul"), dos::kAccessDenied);
  FileHandle h = kNoHandle;
  EXPECT_EQ(fs.Create("LST:", &h), dos::kAccessDenied);
  EXPECT_EQ(fs.Open("lst:", Access::kWrite, &h), dos::kAccessDenied);
  EXPECT_FALSE(std::filesystem::exists(dir + "/LST:"));
  struct stat st{};
  // The null device must still exist and still be a character device, not a plain file put in its
  // place.
  EXPECT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  fs.ChangeDir("/");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
