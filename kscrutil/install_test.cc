/*
 * Runs kscrutil command lines against a real temporary directory and compares the files and
 * messages they leave. The fixture gives each test a fresh directory and a file system that can
 * inject faults; Cmd runs one command, and the assertions then read its streams and the bytes on
 * disk. Within a test the steps build on one another: a later install often works on files that an
 * earlier one wrote or the test changed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kscrib/scr_sources/embedded_screens.h"
#include "kscrib/settings/config_defaults.h"
#include "kscrutil/kscrutil.h"
#include "platform/dos_error.h"
#include "platform/headless/headless.h"
#include "platform/posix_files.h"

namespace kscrutil {
namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

class KscrutilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/ks_kscrutil_XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Empties both streams first, so that a check sees only the messages of the latest command.
  int Cmd(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return kscrutil::Run(args, files_, out_, err_);
  }
  Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  // The text of screen row `row` of record `record` of a screens file image.
  static std::string RowOf(const Bytes& scr, int record, int row) {
    // Each cell is a character byte followed by an attribute byte, 160 bytes to a row of 80; rows
    // count from 1. Record 7, row 6 starts at 7 * 4000 + 5 * 160 = 28800, and the attribute of its
    // first column is byte 28801.
    std::string t;
    for (int c = 0; c < 80; ++c)
      t += static_cast<char>(scr[static_cast<size_t>(record * 4000 + (row - 1) * 160 + c * 2)]);
    return t;
  }
  static uint8_t AttrOf(const Bytes& scr, int record, int col, int row) {
    return scr[static_cast<size_t>(record * 4000 + (row - 1) * 160 + (col - 1) * 2 + 1)];
  }

  std::string dir_;
  // files_ is built from host_, so host_ has to be declared before it.
  platform::PosixFileSystem host_;
  platform::headless::FaultFileSystem files_{host_};
  std::ostringstream out_, err_;
};

TEST_F(KscrutilTest, InstallIntoANewDirectory) {
  const std::string target = dir_ + "/a/b";
  ASSERT_EQ(Cmd({"install", target}), 0) << err_.str();
  EXPECT_EQ(Read(target + "/KSCRIB.BIN"),
            kscrib::NewConfigurationImage(kscrib::DefaultColours(),
                                          kscrib::DefaultControlStrings(true)));
  Bytes scr = Read(target + "/KSCRIB.SCR");
  ASSERT_EQ(scr.size(), 12u * 4000);
  EXPECT_EQ(RowOf(scr, 7, 6).substr(0, 7), "Surname");
  EXPECT_EQ(AttrOf(scr, 7, 1, 6), kscrib::DefaultColours()[7]);
  EXPECT_NE(RowOf(scr, 0, 1).find("HELP"), std::string::npos);
  // The templates of the marriage form, the parent-records form and the place search.
  EXPECT_NE(RowOf(scr, 8, 8).find(" MARRIAGE RECORD "), std::string::npos);
  EXPECT_NE(RowOf(scr, 11, 13).find(" PARENT RECORDS "), std::string::npos);
  EXPECT_NE(RowOf(scr, 6, 23).find(" FIND BY PLACE "), std::string::npos);
  EXPECT_NE(out_.str().find("Wrote " + target + "/KSCRIB.BIN"), std::string::npos);

  ASSERT_EQ(Cmd({"install", dir_ + "/plain", "--no-printer-codes"}), 0) << err_.str();
  EXPECT_EQ(Read(dir_ + "/plain/KSCRIB.BIN"),
            kscrib::NewConfigurationImage(kscrib::DefaultColours(),
                                          kscrib::DefaultControlStrings(false)));
}

TEST_F(KscrutilTest, InstallOverAnExistingDirectoryKeepsSettingsAndSnapshots) {
  ASSERT_EQ(Cmd({"install", dir_}), 0) << err_.str();
  // The user's own colours and settings, and two snapshots after the installed records.
  Bytes bin = Read(dir_ + "/KSCRIB.BIN");
  bin[6] = 0x1E;  // colour entry 7
  // Byte 1198 lies in record 9, outside record 0 whose colours install takes; finding it unchanged
  // below shows that the whole file was left alone.
  bin[4 * 128 + 686] = 4;
  Write(dir_ + "/KSCRIB.BIN", bin);
  // The first twelve records are filler that install must overwrite; the two snapshots get a
  // changing pattern, so that shifted bytes would show.
  Bytes scr(14 * 4000, 0x55);
  for (size_t i = 12 * 4000; i < scr.size(); ++i) scr[i] = static_cast<uint8_t>(i * 7);
  Write(dir_ + "/KSCRIB.SCR", scr);

  ASSERT_EQ(Cmd({"install", dir_}), 0) << err_.str();
  EXPECT_EQ(Read(dir_ + "/KSCRIB.BIN"), bin);
  EXPECT_NE(out_.str().find("Kept " + dir_ + "/KSCRIB.BIN as it is"), std::string::npos);
  EXPECT_NE(out_.str().find("kept 2 screen snapshots"), std::string::npos);
  Bytes after = Read(dir_ + "/KSCRIB.SCR");
  ASSERT_EQ(after.size(), scr.size());
  EXPECT_TRUE(std::equal(scr.begin() + 12 * 4000, scr.end(), after.begin() + 12 * 4000));
  EXPECT_EQ(RowOf(after, 7, 6).substr(0, 7), "Surname");
  EXPECT_EQ(AttrOf(after, 7, 1, 6), 0x1E);  // built with the kept file's colours

  // A third snapshot cut short is cut off; the screens and the two whole snapshots stay.
  Bytes cutShort = after;
  cutShort.resize(after.size() + 1500, 0x33);
  Write(dir_ + "/KSCRIB.SCR", cutShort);
  ASSERT_EQ(Cmd({"install", dir_}), 0) << err_.str();
  EXPECT_EQ(Read(dir_ + "/KSCRIB.SCR"), after);
  EXPECT_NE(out_.str().find("Cut off the last 1500 bytes"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("kept 2 screen snapshots"), std::string::npos);
  EXPECT_EQ(Read(dir_ + "/KSCRIB.BIN"), bin);

  // --force resets the configuration but does not drop the snapshots: the screens file still has
  // the size of 14 records.
  ASSERT_EQ(Cmd({"install", "--force", dir_}), 0) << err_.str();
  EXPECT_EQ(Read(dir_ + "/KSCRIB.BIN"),
            kscrib::NewConfigurationImage(kscrib::DefaultColours(),
                                          kscrib::DefaultControlStrings(true)));
  EXPECT_EQ(Read(dir_ + "/KSCRIB.SCR").size(), scr.size());
}

TEST_F(KscrutilTest, BadInputIsReportedAndNothingIsWritten) {
  struct Case {
    const char* what;
    size_t binBytes;
    const char* message;
  } cases[] = {
      {"partial record", 13 * 128 + 3, "not a whole number of 128-byte records"},
      {"too many records", 14 * 128, "has 14 records; a configuration file has at most 13"},
      {"too few records", 2 * 128, "has 2 records; a configuration file has at least 4"},
  };
  // The sizes are 1667 bytes (13 records and 3 bytes), 1792 (14 records) and 256 (2 records). The
  // cases can share a directory because a refused install writes nothing, which the unchanged size
  // of KSCRIB.BIN and the missing KSCRIB.SCR confirm.
  for (const Case& c : cases) {
    Write(dir_ + "/KSCRIB.BIN", Bytes(c.binBytes, 7));
    EXPECT_EQ(Cmd({"install", dir_}), 1) << c.what;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.what << ": " << err_.str();
    EXPECT_EQ(Read(dir_ + "/KSCRIB.BIN").size(), c.binBytes) << c.what;
    EXPECT_FALSE(fs::exists(dir_ + "/KSCRIB.SCR")) << c.what;
  }
  // --force replaces a damaged file.
  EXPECT_EQ(Cmd({"install", dir_, "--force"}), 0) << err_.str();
  EXPECT_EQ(Read(dir_ + "/KSCRIB.BIN").size(), 13u * 128);
}

TEST_F(KscrutilTest, ScreensSourceWithALongLineIsRefused) {
  const std::string src = dir_ + "/src";
  fs::create_directory(src);
  // The built-in sources, written out as files, must install first; this ties the failure further
  // down to the long line.
  for (const kscrib::EmbeddedScreen& e : kscrib::EmbeddedScreenSources())
    std::ofstream(src + "/" + std::string(e.name)) << e.text;
  const std::string target = dir_ + "/inst";
  ASSERT_EQ(Cmd({"install", target, "--screens", src}), 0) << err_.str();

  std::string text(kscrib::EmbeddedScreenSources()[3].text);
  size_t line5 = 0;
  for (int i = 0; i < 4; ++i) line5 = text.find('\n', line5) + 1;
  text.replace(line5, text.find('\n', line5) - line5, std::string(81, 'x'));
  std::ofstream(src + "/record03.scr") << text;
  // Removed so that its absence after the refused install proves no screens were written.
  fs::remove(target + "/KSCRIB.SCR");
  EXPECT_EQ(Cmd({"install", target, "--screens", src}), 1);
  EXPECT_NE(err_.str().find("record03.scr: line 5: 81 characters, at most 80"), std::string::npos)
      << err_.str();
  EXPECT_FALSE(fs::exists(target + "/KSCRIB.SCR"));
}

TEST_F(KscrutilTest, UnwritableDirectoryFailsClearly) {
  // The directory is there and holds no KSCRIB.BIN, so install gets as far as writing a new one
  // before the fault hits.
  files_.FailOpen("KSCRIB.BIN", platform::dos::kAccessDenied);
  EXPECT_EQ(Cmd({"install", dir_}), 1);
  EXPECT_NE(err_.str().find("cannot write " + dir_ + "/KSCRIB.BIN: access denied"),
            std::string::npos)
      << err_.str();
  files_.ClearFaults();
  // A plain file stands where a parent directory is needed, so MakeDirs fails on the host's own
  // file system, without an injected fault.
  Write(dir_ + "/file", Bytes(3, 0));
  EXPECT_EQ(Cmd({"install", dir_ + "/file/sub"}), 1);
  EXPECT_NE(err_.str().find("cannot create the directory"), std::string::npos) << err_.str();
}

TEST_F(KscrutilTest, HelpAndUsage) {
  EXPECT_EQ(Cmd({"--help"}), 0);
  EXPECT_NE(out_.str().find("install [DIR]"), std::string::npos);
  // 2 marks a usage error, apart from the 1 of an install that was tried and failed; install takes
  // at most one directory.
  EXPECT_EQ(Cmd({}), 2);
  EXPECT_EQ(Cmd({"frobnicate"}), 2);
  EXPECT_NE(err_.str().find("unknown command frobnicate"), std::string::npos);
  EXPECT_EQ(Cmd({"install", "--bogus"}), 2);
  EXPECT_EQ(Cmd({"install", "a", "b"}), 2);
}

}  // namespace
}  // namespace kscrutil
