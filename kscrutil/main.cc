// KSCRUTIL: the installation utility.
#include <iostream>
#include <string>
#include <vector>

#include "kscrutil/kscrutil.h"
#include "platform/posix_files.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  platform::PosixFileSystem fs;
  return kscrutil::Run(args, fs, std::cout, std::cerr);
}
