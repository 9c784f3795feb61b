// The three ways the program ends early. Every layer throws these; only the frame catches
// them.
#pragma once

#include <string>
#include <utility>

namespace kscrib {

// A DOS error on a database file: the frame shows the I/O error screen and ends.
struct FatalIoError {
  int code = 0;
  std::string file;  // the name as opened, path included
  int record = 0;    // 0 for operations on the whole file

  FatalIoError() = default;
  FatalIoError(int c, std::string f, int r) : code(c), file(std::move(f)), record(r) {}
  std::string what() const {
    return "I/O error " + std::to_string(code) + " on " + file + " record " +
           std::to_string(record);
  }
};

// A run-time error (100-209): the frame shows the ERROR # screen and the abort clean-up.
struct RunTimeError {
  int code = 0;

  RunTimeError() = default;
  explicit RunTimeError(int c) : code(c) {}
  std::string what() const { return "run-time error " + std::to_string(code); }
};

// Run-time error 100: a data or index file has been damaged.
inline constexpr int kDamagedFile = 100;

// The orderly abort: the frame ends the program with exit code 2000.
struct OrderlyAbort {};

}  // namespace kscrib
