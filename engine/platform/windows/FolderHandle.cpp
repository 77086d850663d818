#include "engine/platform/FolderHandle.h"

#include "engine/platform/SystemError.h"
#include "engine/platform/windows/NtOpen.h"
#include "engine/platform/windows/WidePath.h"

#include <windows.h>

#include "engine/platform/windows/Win32Extras.h"
#include <winternl.h>

namespace {

// Listing needs FILE_LIST_DIRECTORY; opening below an anchor needs FILE_TRAVERSE.
constexpr ACCESS_MASK kListAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
constexpr ACCESS_MASK kAnchorAccess = FILE_TRAVERSE | FILE_READ_ATTRIBUTES;

HANDLE Native(FolderHandle folder) {
    return reinterpret_cast<HANDLE>(folder.raw);
}

FolderHandle Handle(HANDLE h) {
    return FolderHandle{h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(h)};
}

// A root, by its path: links followed, as the user named it.
FolderHandle OpenPath(const std::string& path, ACCESS_MASK access, int& error) {
    const HANDLE h = CreateFileW(WidePath(path.empty() ? std::string(".") : path).c_str(), access,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = LastSystemError();
        return FolderHandle{};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(h);
        error = ERROR_DIRECTORY;
        return FolderHandle{};
    }
    return Handle(h);
}

// Opened as the reparse point itself, then refused when it is one: a folder that has become
// a link or junction since it was listed is never followed.
FolderHandle OpenBelow(FolderHandle parent, const std::string& relative, ACCESS_MASK access,
                       int& error) {
    const HANDLE h = OpenRelative(Native(parent), WideRelative(relative), access,
                                  FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, error);
    if (h == INVALID_HANDLE_VALUE)
        return FolderHandle{};
    FILE_BASIC_INFO info{};
    if (!GetFileInformationByHandleEx(h, FileBasicInfo, &info, sizeof info)) {
        error = LastSystemError();
        CloseHandle(h);
        return FolderHandle{};
    }
    if ((info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        CloseHandle(h);
        error = ERROR_STOPPED_ON_SYMLINK;
        return FolderHandle{};
    }
    return Handle(h);
}

} // namespace

// Names are opened relative to it; NtCreateFile without a root takes only NT paths, so a path
// goes through CreateFileW instead (ContentFile, FileIdentity).
FolderHandle PathsFolder() noexcept {
    return FolderHandle{0};
}

// One name in UTF-16 is at most 32,767 units; each unit takes at least one byte of UTF-8.
const std::size_t kMostPathPerOpen = 32000;

FolderHandle OpenRootFolder(const std::string& path, int& error) {
    return OpenPath(path, kListAccess, error);
}

FolderHandle OpenChildFolder(FolderHandle parent, const std::string& name, int& error) {
    return OpenBelow(parent, name, kListAccess, error);
}

FolderHandle OpenAnchorFolder(const std::string& path, int& error) {
    return OpenPath(path, kAnchorAccess, error);
}

// One call for the whole path: the last folder is refused when it is a reparse point; the
// ones before it cannot be told apart in a single call (the scan has refused to enter them).
FolderHandle OpenFoldersBelow(FolderHandle at, const std::string& path, int& error) {
    return OpenBelow(at, path, kAnchorAccess, error);
}

void CloseFolder(FolderHandle folder) noexcept {
    if (folder.IsOpen() && folder.raw != 0)
        CloseHandle(Native(folder));
}

int EntryLookError(FolderHandle folder, const std::string& name) {
    int error = 0;
    const HANDLE h = OpenRelative(Native(folder), WideRelative(name), FILE_READ_ATTRIBUTES,
                                  FILE_OPEN_REPARSE_POINT, error);
    if (h == INVALID_HANDLE_VALUE)
        return error;
    CloseHandle(h);
    return 0;
}
