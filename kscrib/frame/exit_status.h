// The exit status of every way KSCRIB ends: the one table (the README repeats it).
//
//   how the run ends                                     status   a POSIX shell sees
//   normal end (Q, a refused change of configuration)        0        0
//   too few files can be opened (the FILES=32 screen)        0        0
//   orderly abort (a missing KSCRIB.BIN or KSCRIB.SCR,    2000      208
//     a declined database creation ...)
//   fatal I/O error (the I/O error screen)                 its DOS error code: 100 read
//                                                          fault, 101 write fault or full
//                                                          disk, 5 access denied, 150 ...
//   run-time error (the ERROR # screen)                    its number: 100 damaged file,
//                                                          101 disk full, 203 no memory ...
//   an end signal (SIGHUP, SIGINT, SIGQUIT, SIGTERM,    128 + the signal number: 129, 130,
//     a terminal that hangs up): the orderly close       131, 143
#pragma once

#include "kscrib/storage/fatal.h"
#include "platform/dos_error.h"

namespace kscrib {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitOrderlyAbort = 2000;  // a POSIX shell sees 2000 % 256 = 208
inline constexpr int kExitSignalBase = 128;     // plus the signal number, as a shell reports it

// An error code as an exit status that a shell never reads as success.
constexpr int ErrorExitStatus(int code) {
  return code > 0 && code % 256 != 0 ? code : platform::dos::kDiskReadError;
}
inline int ExitStatusOf(const FatalIoError& e) { return ErrorExitStatus(e.code); }
inline int ExitStatusOf(const RunTimeError& e) { return ErrorExitStatus(e.code); }

}  // namespace kscrib
