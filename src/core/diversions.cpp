/*
 * Translates C library error numbers into the door's failure codes, in places several to one code.
 */
#include "core/diversions.h"

#include <cerrno>

namespace vellorim {

int FailureCodeForErrno(int error_number) {
  switch (error_number) {
    case ENOENT: return failure_code::kFileNotFound;
    case ENOTDIR: return failure_code::kPathNotFound;
    case EACCES:
    case EPERM: return failure_code::kPermissionDenied;
    case EISDIR: return failure_code::kPathFileAccessError;
    case EMFILE:
    case ENFILE: return failure_code::kTooManyFiles;
    case ENOMEM: return failure_code::kOutOfMemory;
    // An error number without a case of its own, 0 included, counts as a device failure.
    default: return failure_code::kDeviceIoError;
  }
}

}  // namespace vellorim
