// The exit status of every kscrutil command: the one table (the README repeats it).
//
//   how the command ends                                                  status
//   done: installed, no fault found, recovered, imported, exported, printed,
//     checked without an error, published                                       0
//   failed, the reason on standard error: the installation, a fault or a
//     missing file found, a refused or failed recovery, import or export, a
//     damaged database, an unknown or deleted person, an unwritable output,
//     a check that found an error, a site that could not be written             1
//   a usage error: an unknown command, kind or option, a missing value, a
//     wrong count of arguments                                                  2
#pragma once

namespace kscrutil {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kUsageError = 2;

}  // namespace kscrutil
