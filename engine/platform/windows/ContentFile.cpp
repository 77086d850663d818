#include "engine/platform/ContentFile.h"

#include "engine/platform/SystemError.h"
#include "engine/platform/windows/NtOpen.h"
#include "engine/platform/windows/WidePath.h"

#include <cstring>
#include <windows.h>
#include <winternl.h>

namespace {

HANDLE Native(std::intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

} // namespace

CContentFile::CContentFile(unsigned char* buffer, std::size_t size) noexcept
    : block(buffer), capacity(size) {}

CContentFile::~CContentFile() {
    if (file != -1)
        CloseHandle(Native(file));
}

// Every kind of sharing is granted, as Linux never locks: a file fails to open only when the
// program holding it open shares nothing (ERROR_SHARING_VIOLATION). A link to a file is opened
// as its target. Only a disk file that is not a folder is read (GetFileType refuses pipes,
// consoles and devices), and a folder under the name counts as not a regular file, as on
// Linux; the open itself cannot act on a device, since a name below a folder never reaches one.
bool CContentFile::Open(FolderHandle folder, const char* name, bool /*knownRegular*/) {
    HANDLE h = INVALID_HANDLE_VALUE;
    if (folder == PathsFolder()) {
        h = CreateFileW(WidePath(name).c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            error = LastSystemError();
    } else {
        h = OpenRelative(reinterpret_cast<HANDLE>(folder.raw), WideRelative(name), GENERIC_READ,
                         FILE_SEQUENTIAL_ONLY, error);
    }
    if (h == INVALID_HANDLE_VALUE)
        return false;
    file = reinterpret_cast<std::intptr_t>(h);
    // The size and the folder flag alone: GetFileInformationByHandle would also ask for the
    // volume's serial number, which wine answers through its mount manager, a round trip to
    // another process for every file read.
    FILE_STANDARD_INFO info{};
    if (GetFileType(h) != FILE_TYPE_DISK ||
        !GetFileInformationByHandleEx(h, FileStandardInfo, &info, sizeof info) || info.Directory) {
        error = kNotRegularFile;
        return false;
    }
    sizeAtOpen = static_cast<std::uint64_t>(info.EndOfFile.QuadPart);
    return true;
}

bool CContentFile::Open(const std::string& path, bool knownRegular) {
    return Open(PathsFolder(), path.c_str(), knownRegular);
}

// As on Linux: a short read that reaches the size the file had when opened is its end.
bool CContentFile::Read() {
    while (fill < capacity && !atEnd) {
        const std::size_t room = capacity - fill;
        const DWORD ask = room > 0x40000000 ? 0x40000000 : static_cast<DWORD>(room);
        DWORD got = 0;
        if (!ReadFile(Native(file), block + fill, ask, &got, nullptr)) {
            error = LastSystemError();
            return false;
        }
        offset += got;
        atEnd = got == 0 || (got < room && sizeAtOpen > 0 && offset >= sizeAtOpen);
        fill += got;
    }
    return true;
}

bool CContentFile::SkipTo(std::uint64_t bytes) noexcept {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(bytes);
    if (!SetFilePointerEx(Native(file), to, nullptr, FILE_BEGIN)) {
        error = LastSystemError();
        return false;
    }
    offset = bytes;
    fill = 0;
    position = 0;
    atEnd = false;
    return true;
}

void CContentFile::Carry() noexcept {
    const std::size_t rest = fill - position;
    if (rest > 0 && position > 0)
        std::memmove(block, block + position, rest);
    fill = rest;
    position = 0;
}
