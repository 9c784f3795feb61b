/*
 * Runs the shared option handling for a made-up program that takes only /D, and compares the
 * status and the exact text on both streams.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/version.h"

namespace platform {
namespace {

const ProgramInfo kInfo{"prog", "B.03", "Usage: prog [/D]\n"};

bool TakesD(const std::string& a) { return a == "/D"; }

TEST(CommandLineTest, AnswersHelpVersionAndUnknownOptions) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> status;
    std::string out, err;
  };
  // Built from kBuildVersion, so a new build number does not break the expected text.
  const std::string version = std::string("prog B.03 (KinScribe ") + kBuildVersion + ")\n";
  const Case cases[] = {
      {{}, std::nullopt, "", ""},
      {{"/D"}, std::nullopt, "", ""},
      {{"--help"}, 0, "Usage: prog [/D]\n", ""},
      {{"-h"}, 0, "Usage: prog [/D]\n", ""},
      {{"/D", "--version"}, 0, version, ""},
      {{"--verbose"}, 64, "", "prog: unknown option '--verbose'\nUsage: prog [/D]\n"},
      {{"data"}, 64, "", "prog: unknown option 'data'\nUsage: prog [/D]\n"},
      // The first argument decides: usage errors are not hidden behind a later --help.
      {{"-x", "--help"}, 64, "", "prog: unknown option '-x'\nUsage: prog [/D]\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    // 64 is just the status handed in, to show that a refused argument returns it unchanged. The
    // argument count helps to find a failing case.
    EXPECT_EQ(StandardOptions(c.args, kInfo, TakesD, 64, out, err), c.status) << c.args.size();
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
}

TEST(CommandLineTest, VersionLineWithoutProgramVersion) {
  // An empty version must drop its separating space too, leaving one space before the parenthesis.
  EXPECT_EQ(VersionLine({"kskeys", "", ""}), std::string("kskeys (KinScribe ") + kBuildVersion + ")");
}

}  // namespace
}  // namespace platform
