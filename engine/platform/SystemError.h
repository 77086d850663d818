#pragma once

#include <string>

// Errors of the operating system as the engine carries them: a plain int holding the system's
// own code (an errno on Linux, a Win32 error code on Windows), classified and worded here, so
// that the layers above never look at a code themselves.

/// The error of the last failed system call on this thread.
int LastSystemError() noexcept;
/// The system's own text for `error`, in UTF-8 ("Permission denied", ...).
std::string SystemErrorText(int error);

/// The entry was removed, or replaced by a file or a link, since its folder was listed: not a
/// read failure.
bool IsGoneError(int error) noexcept;
/// Nothing exists under the name (a missing root gives an empty side).
bool IsNotFoundError(int error) noexcept;
/// Access was refused.
bool IsAccessError(int error) noexcept;
/// The process has run out of descriptors or handles.
bool IsOutOfHandlesError(int error) noexcept;

/// The code of a read that failed without the system saying why.
int IoErrorCode() noexcept;
/// The code of a handle that is not open.
int BadHandleCode() noexcept;
