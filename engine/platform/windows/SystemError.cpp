/*
 * Captures Win32 error codes as ints, turns them into text and sorts them into the classes callers
 * act on, so that code elsewhere need not name Windows codes. The predicates are plain comparisons
 * and may overlap: a missing file is both gone and not found.
 */
#include "engine/platform/SystemError.h"

#include "engine/platform/windows/WidePath.h"

#include <windows.h>

#include "engine/platform/windows/Win32Extras.h"

// Call it straight after the failed call, before a CloseHandle can change the thread's last error.
// Zero is replaced, since callers such as EntryLookError return 0 for success.
int LastSystemError() noexcept {
    const DWORD error = GetLastError();
    return error != 0 ? static_cast<int>(error) : ERROR_READ_FAULT;
}

// The system's own message, in the user's language, without its final line end.
std::string SystemErrorText(int error) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in `text`, hence the cast and the
    // LocalFree below. Inserts such as %1 stay as they are, because no arguments are passed.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length != 0 && text != nullptr)
        message = Utf8FromWide(text, length);
    if (text != nullptr)
        LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    // A code without a system text still gives something to show, such as "error 681".
    if (message.empty())
        message = "error " + std::to_string(static_cast<unsigned>(error));
    return message;
}

// ERROR_STOPPED_ON_SYMLINK: a folder that has become a reparse point since it was listed.
bool IsGoneError(int error) noexcept {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_DIRECTORY || error == ERROR_STOPPED_ON_SYMLINK;
}

bool IsNotFoundError(int error) noexcept {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool IsAccessError(int error) noexcept {
    return error == ERROR_ACCESS_DENIED;
}

bool IsOutOfHandlesError(int error) noexcept {
    return error == ERROR_TOO_MANY_OPEN_FILES || error == ERROR_NO_SYSTEM_RESOURCES;
}

int IoErrorCode() noexcept {
    return ERROR_READ_FAULT;
}

int BadHandleCode() noexcept {
    return ERROR_INVALID_HANDLE;
}
