/*
 * Turns a host errno into a DOS code and a DOS code into words. The errno lookup scans one
 * constant table and picks a column by the kind of operation, with a default per kind for values
 * the table lacks. The wording is a separate switch over the codes, so a new code needs an entry
 * there too if it is to have words. Neither function keeps state or reads errno itself; the caller
 * passes it in.
 */
#include "platform/dos_error.h"

#include <cerrno>

namespace platform {

namespace {
// One errno with its three outcomes. The rows are filled by position, so the order of the fields
// matters: swapping two would still compile, as all are int.
struct ErrnoRow {
  int err;
  int open;   // code when opening, creating or naming a file
  int read;   // code when reading
  int write;  // code when writing, truncating or committing
};

// The single errno table of the program.
constexpr ErrnoRow kErrnoTable[] = {
    {ENOENT, dos::kFileNotFound, dos::kDiskReadError, dos::kDiskWriteError},
    {ENOTDIR, dos::kPathNotFound, dos::kDiskReadError, dos::kDiskWriteError},
    {ENAMETOOLONG, dos::kPathNotFound, dos::kPathNotFound, dos::kPathNotFound},
    {ELOOP, dos::kPathNotFound, dos::kPathNotFound, dos::kPathNotFound},
    {EMFILE, dos::kTooManyOpenFiles, dos::kTooManyOpenFiles, dos::kTooManyOpenFiles},
    {ENFILE, dos::kTooManyOpenFiles, dos::kTooManyOpenFiles, dos::kTooManyOpenFiles},
    {EACCES, dos::kAccessDenied, dos::kAccessDenied, dos::kAccessDenied},
    {EPERM, dos::kAccessDenied, dos::kAccessDenied, dos::kAccessDenied},
    {EEXIST, dos::kAccessDenied, dos::kAccessDenied, dos::kAccessDenied},
    {EISDIR, dos::kAccessDenied, dos::kAccessDenied, dos::kAccessDenied},
    {ENOTEMPTY, dos::kAccessDenied, dos::kAccessDenied, dos::kAccessDenied},
    {EBUSY, dos::kAccessDenied, dos::kAccessDenied, dos::kAccessDenied},
    {ETXTBSY, dos::kAccessDenied, dos::kAccessDenied, dos::kAccessDenied},
    {EROFS, dos::kWriteProtected, dos::kDiskReadError, dos::kWriteProtected},
    {EBADF, dos::kInvalidHandle, dos::kInvalidHandle, dos::kInvalidHandle},
    {ENOMEM, dos::kInsufficientMemory, dos::kInsufficientMemory, dos::kInsufficientMemory},
    {EXDEV, dos::kNotSameDevice, dos::kNotSameDevice, dos::kNotSameDevice},
    {ENOSPC, dos::kDiskWriteError, dos::kDiskReadError, dos::kDiskWriteError},
    {EDQUOT, dos::kDiskWriteError, dos::kDiskReadError, dos::kDiskWriteError},
    {EFBIG, dos::kDiskWriteError, dos::kDiskReadError, dos::kDiskWriteError},
    {EIO, dos::kHardwareFailure, dos::kDiskReadError, dos::kDiskWriteError},
    {ENXIO, dos::kDriveNotReady, dos::kDeviceReadFault, dos::kDeviceWriteFault},
    {ENODEV, dos::kDriveNotReady, dos::kDeviceReadFault, dos::kDeviceWriteFault},
};
}  // namespace

// The first row with a matching err decides. ENOSPC gives 101 for kWrite but 100 for kRead; EROFS
// gives 150 for kOpen and kWrite. An err of 0 has no row and still yields an error code, so call
// this only after a failure.
int DosErrorFromErrno(int err, IoOp op) {
  for (const ErrnoRow& row : kErrnoTable) {
    if (row.err != err) continue;
    switch (op) {
      case IoOp::kRead: return row.read;
      case IoOp::kWrite: return row.write;
      // kOpen and kOther share the open column.
      default: return row.open;
    }
  }
  // Reached when no row matches, so an unlisted errno still gives a nonzero code: 100 for a read,
  // 101 for a write, 5 for the rest.
  switch (op) {
    case IoOp::kRead: return dos::kDiskReadError;
    case IoOp::kWrite: return dos::kDiskWriteError;
    default: return dos::kAccessDenied;
  }
}

// Codes 6 and 103 get the same words; only the number in the text tells them apart.
std::string DosErrorText(int code) {
  const char* words = nullptr;
  switch (code) {
    case dos::kFileNotFound: words = "no such file"; break;
    case dos::kPathNotFound: words = "no such directory"; break;
    case dos::kTooManyOpenFiles: words = "too many open files"; break;
    case dos::kAccessDenied: words = "access denied"; break;
    case dos::kInvalidHandle: words = "file not open"; break;
    case dos::kInsufficientMemory: words = "out of memory"; break;
    case dos::kInvalidDrive: words = "no such drive"; break;
    case dos::kNotSameDevice: words = "not on the same file system"; break;
    case dos::kSharingViolation: words = "locked by another program"; break;
    case dos::kDiskReadError: words = "read fault"; break;
    case dos::kDiskWriteError: words = "write fault or disk full"; break;
    case dos::kFileNotOpen: words = "file not open"; break;
    case dos::kWriteProtected: words = "write-protected"; break;
    case dos::kDriveNotReady: words = "device not ready"; break;
    case dos::kDeviceWriteFault: words = "device write fault"; break;
    case dos::kDeviceReadFault: words = "device read fault"; break;
    case dos::kHardwareFailure: words = "hardware failure"; break;
    default: break;
  }
  const std::string number = "DOS error " + std::to_string(code);
  // words stays null for a code without a case, and a std::string must not be built from null.
  // Such a code gives the number alone: 0 becomes "DOS error 0".
  return words ? std::string(words) + " (" + number + ")" : number;
}

}  // namespace platform
