// DOS and run-time error codes as the program tests them, and the one table that maps the
// host's errno values onto them.
#pragma once

#include <string>

namespace platform {

namespace dos {
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kInsufficientMemory = 8;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kSharingViolation = 32;  // the file is locked by another program
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kWriteProtected = 150;
inline constexpr int kDriveNotReady = 152;
inline constexpr int kDeviceWriteFault = 160;
inline constexpr int kDeviceReadFault = 161;
inline constexpr int kHardwareFailure = 162;
}  // namespace dos

// What a file operation was doing when errno was set; read and write faults map differently.
enum class IoOp { kOpen, kRead, kWrite, kOther };

// Maps a host errno onto the DOS code the program tests.
int DosErrorFromErrno(int err, IoOp op);

// What a DOS code means, in words for a message, the number after them: "no such file (DOS
// error 2)", "write fault or disk full (DOS error 101)".
std::string DosErrorText(int code);

}  // namespace platform
