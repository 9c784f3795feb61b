// KSCRUTIL: the installation utility.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "kscrutil/kscrutil.h"
#include "platform/posix_files.h"

int main(int argc, char** argv) {
  // A write past the file-size limit fails with an error that is reported, instead of
  // killing the program part way through a file.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  platform::PosixFileSystem fs;
  return kscrutil::Run(args, fs, std::cout, std::cerr);
}
