/*
 * Sorts and words errno values. LastSystemError must be asked right after the failing call, before
 * another one overwrites errno.
 */
#include "engine/platform/SystemError.h"

#include <cerrno>
#include <cstring>

int LastSystemError() noexcept {
    // Callers take 0 as success, so a failure that left errno at 0 becomes EIO.
    return errno != 0 ? errno : EIO;
}

std::string SystemErrorText(int error) {
    return std::strerror(error);
}

bool IsGoneError(int error) noexcept {
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

bool IsNotFoundError(int error) noexcept {
    return error == ENOENT;
}

bool IsAccessError(int error) noexcept {
    return error == EACCES;
}

bool IsOutOfHandlesError(int error) noexcept {
    return error == EMFILE || error == ENFILE;
}

int IoErrorCode() noexcept {
    return EIO;
}

int BadHandleCode() noexcept {
    return EBADF;
}
