// The one family of exceptions: the three ways the program ends early. Every layer throws
// these; only the frame catches them, and the exit status of each comes from one table
// (kscrib/frame/exit_status.h). Every other expected outcome is a value.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace kscrib {

// The base of the family: the program is ending before its normal end.
class ProgramEnd : public std::exception {
 public:
  const char* what() const noexcept override { return message_.c_str(); }

 protected:
  explicit ProgramEnd(std::string message) : message_(std::move(message)) {}

 private:
  std::string message_;
};

// A DOS error on a database file: the frame shows the I/O error screen and ends. A plain
// error record: the fields are what the screen shows.
class FatalIoError : public ProgramEnd {
 public:
  FatalIoError() : FatalIoError(0, std::string(), 0) {}
  FatalIoError(int c, std::string f, int r)
      : ProgramEnd("I/O error " + std::to_string(c) + " on " + f + " record " +
                   std::to_string(r)),
        code(c), file(std::move(f)), record(r) {}

  int code;
  std::string file;  // the name as opened, path included
  int record;        // 0 for operations on the whole file
};

// A run-time error (100-209): the frame shows the ERROR # screen and the abort clean-up.
class RunTimeError : public ProgramEnd {
 public:
  RunTimeError() : RunTimeError(0) {}
  explicit RunTimeError(int c) : ProgramEnd("run-time error " + std::to_string(c)), code(c) {}
  // A damaged file: its name goes to the ERROR # screen.
  RunTimeError(int c, std::string f)
      : ProgramEnd("run-time error " + std::to_string(c) + " in " + f), code(c), file(std::move(f)) {}

  int code;
  std::string file;  // the damaged file, path included; empty when no file is to blame
};

// Run-time error 100: a data or index file has been damaged.
inline constexpr int kDamagedFile = 100;
// Run-time error 203: memory is exhausted.
inline constexpr int kHeapOverflow = 203;

// The orderly abort: the frame ends the program with exit code 2000.
class OrderlyAbort : public ProgramEnd {
 public:
  OrderlyAbort() : ProgramEnd("orderly abort") {}
};

}  // namespace kscrib
