#include "engine/platform/CachedRead.h"

#include <cerrno>
#include <windows.h>

namespace {

HANDLE Native(int fd) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}

} // namespace

// Windows has no read that refuses to wait for the disk: every read may wait, and the readers
// that would only read from memory read as the others do.
ssize_t ReadIfCached(int fd, void* buffer, std::size_t length, std::uint64_t offset) noexcept {
    return ReadAt(fd, buffer, length, offset);
}

ssize_t ReadAt(int fd, void* buffer, std::size_t length, std::uint64_t offset) noexcept {
    const DWORD ask = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
    DWORD got = 0;
    OVERLAPPED at{};
    if (offset != kAtFilePosition) {
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    }
    if (!ReadFile(Native(fd), buffer, ask, &got, offset == kAtFilePosition ? nullptr : &at)) {
        if (GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        errno = EIO;
        return -1;
    }
    return static_cast<ssize_t>(got);
}

bool MoveFilePosition(int fd, std::uint64_t offset) noexcept {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(Native(fd), to, nullptr, FILE_BEGIN) != 0;
}

// The file was opened for sequential reading already.
void AdviseSequential(int) noexcept {}
