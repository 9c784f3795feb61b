/*
 * Checks the choice of start directory and the messages about it against real files in a temporary
 * tree. The fixture builds the tree and makes its cwd the process's current directory, since the
 * search begins there. Each test then places the configuration files it needs and compares the
 * result, the text written or the directory the process ends up in.
 */
#include "kscrib/frame/start_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/posix_files.h"

namespace kscrib {
namespace {

namespace fs = std::filesystem;

// A temporary tree: cwd/ (the directory kscrib is started in), env/ ($KSCRIB_HOME) and
// home/KinScribe/; each holds a KSCRIB.BIN only where a test puts one.
class StartDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array and
    // not a string literal.
    char tmpl[] = "/tmp/ks_start_XXXXXX";
    root_ = mkdtemp(tmpl);
    for (const char* d : {"/cwd", "/env", "/home/KinScribe"}) fs::create_directories(root_ + d);
    // The current directory belongs to the whole process, so it is noted here for TearDown to put
    // back.
    before_ = fs::current_path();
    fs::current_path(root_ + "/cwd");
  }
  void TearDown() override {
    // Leaves the tree before deleting it, so that later tests do not run in a removed directory.
    fs::current_path(before_);
    fs::remove_all(root_);
  }
  // One byte of content is enough, because the search asks only whether the file exists.
  void Install(const std::string& dir, const char* name = "KSCRIB.BIN") {
    std::ofstream(root_ + dir + "/" + name) << "x";
  }
  std::string Env() const { return root_ + "/env"; }
  std::string Home() const { return root_ + "/home"; }

  std::string root_;
  fs::path before_;
  platform::PosixFileSystem files_;
};

TEST_F(StartDirectoryTest, ChoosesTheFirstDirectoryHoldingKscribBin) {
  struct Case {
    const char* label;
    std::vector<std::string> installed;
    bool env, home;  // whether $KSCRIB_HOME and $HOME are set
    StartDirectory::Source source;
    std::string path, hint;  // relative to the tree
  };
  // The rows go down the order of preference, then cover the hints when no file is found. In the
  // fourth row env/ holds the file but its variable is unset, so the home directory must win.
  const Case cases[] = {
      {"current first", {"/cwd", "/env", "/home/KinScribe"}, true, true, StartDirectory::kCurrent, "", ""},
      {"KSCRIB_HOME before ~", {"/env", "/home/KinScribe"}, true, true, StartDirectory::kKscribHome, "/env", ""},
      {"~/KinScribe", {"/home/KinScribe"}, true, true, StartDirectory::kUserHome, "/home/KinScribe", ""},
      {"KSCRIB_HOME unset", {"/env", "/home/KinScribe"}, false, true, StartDirectory::kUserHome, "/home/KinScribe", ""},
      {"none: install into KSCRIB_HOME", {}, true, true, StartDirectory::kNone, "", "/env"},
      {"none: install into ~/KinScribe", {}, false, true, StartDirectory::kNone, "", "/home/KinScribe"},
      {"nothing set", {}, false, false, StartDirectory::kNone, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one tree, so files left by the previous case are removed first; fs::remove
    // on a missing file is no error.
    for (const char* d : {"/cwd", "/env", "/home/KinScribe"}) fs::remove(root_ + d + "/KSCRIB.BIN");
    for (const std::string& d : c.installed) Install(d);
    // Named strings keep the c_str() pointers valid through the call.
    const std::string env = Env(), home = Home();
    StartDirectory s = FindStartDirectory(files_, c.env ? env.c_str() : nullptr,
                                          c.home ? home.c_str() : nullptr);
    EXPECT_EQ(s.source, c.source);
    // Empty stays empty here, as adding the root would turn it into the tree's own path.
    EXPECT_EQ(s.path, c.path.empty() ? "" : root_ + c.path);
    EXPECT_EQ(s.installHint, c.hint.empty() ? "" : root_ + c.hint);
  }
}

TEST_F(StartDirectoryTest, FindsKscribBinWhateverItsCaseAndIgnoresAnEmptyKscribHome) {
  Install("/home/KinScribe", "kscrib.bin");
  // The empty string must count as unset, and the lower-case file must still be found.
  StartDirectory s = FindStartDirectory(files_, "", Home().c_str());
  EXPECT_EQ(s.source, StartDirectory::kUserHome);
}

TEST_F(StartDirectoryTest, ChangesIntoTheDirectoryAndSaysWhichItUses) {
  Install("/env");
  std::ostringstream err;
  EnterStartDirectory(files_, Env().c_str(), Home().c_str(), err);
  EXPECT_EQ(fs::current_path(), fs::path(Env()));
  EXPECT_EQ(err.str(), "kscrib: no KSCRIB.BIN here; starting in " + Env() + " ($KSCRIB_HOME)\n");
}

TEST_F(StartDirectoryTest, WithoutKscribBinItNamesTheDirectoryToInstallAndStays) {
  std::ostringstream err;
  // Both variables are set but no file is installed, so the message lists three places while the
  // hint names the first variable's directory.
  EnterStartDirectory(files_, Env().c_str(), Home().c_str(), err);
  EXPECT_EQ(fs::current_path(), fs::path(root_ + "/cwd"));
  EXPECT_EQ(err.str(), "kscrib: no KSCRIB.BIN in the current directory, " + Env() + " or " +
                           Home() + "/KinScribe.\nRun  kscrutil install " + Env() +
                           "  to prepare the start directory, then start kscrib again.\n");
}

TEST_F(StartDirectoryTest, StartedWhereKscribBinIsItSaysNothing) {
  Install("/cwd");
  // A second installed directory shows that the current one wins without a message.
  Install("/env");
  std::ostringstream err;
  EnterStartDirectory(files_, Env().c_str(), Home().c_str(), err);
  EXPECT_EQ(fs::current_path(), fs::path(root_ + "/cwd"));
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace kscrib
