#include "engine/platform/FolderCursor.h"

#include "engine/MaskList.h"
#include "engine/platform/SystemError.h"
#include "engine/platform/windows/FileTime.h"
#include "engine/platform/windows/NtOpen.h"
#include "engine/platform/windows/WidePath.h"

#include <cstddef>
#include <windows.h>
#include <winternl.h>
// windows.h names FindNextFile as a macro; the cursor's own operation keeps its name.
#undef FindNextFile

namespace {

bool IsDots(const wchar_t* n, std::size_t length) {
    return (length == 1 && n[0] == L'.') || (length == 2 && n[0] == L'.' && n[1] == L'.');
}

HANDLE Native(FolderHandle folder) {
    return reinterpret_cast<HANDLE>(folder.raw);
}

} // namespace

void CFolderCursor::Clear() noexcept {
    folder = FolderHandle{};
    entries.clear();
    subfolders.clear();
    next = current = 0;
    statusLoaded = false;
}

// One call gives a buffer of entries with their attributes, size and times: no entry needs a
// call of its own unless it is a reparse point.
int CFolderCursor::List(FolderHandle folder_, const CMaskList& mask, bool withSubfolders) {
    Clear();
    folder = folder_;
    // Every entry lies on the folder's volume (a mount point below it is a reparse point).
    BY_HANDLE_FILE_INFORMATION self{};
    volume = GetFileInformationByHandle(Native(folder), &self) != 0 ? self.dwVolumeSerialNumber : 0;
    thread_local std::vector<unsigned char> buffer(std::size_t{1} << 16);
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    for (;;) {
        if (!GetFileInformationByHandleEx(Native(folder), kind, buffer.data(),
                                          static_cast<DWORD>(buffer.size()))) {
            const DWORD error = GetLastError();
            return error == ERROR_NO_MORE_FILES ? 0 : static_cast<int>(error);
        }
        kind = FileIdBothDirectoryInfo;
        for (std::size_t at = 0;;) {
            const auto* e = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data() + at);
            const std::size_t units = e->FileNameLength / sizeof(wchar_t);
            if (!IsDots(e->FileName, units)) {
                std::string name = Utf8FromWide(e->FileName, units);
                const DWORD attributes = e->FileAttributes;
                const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                if (withSubfolders && isFolder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
                    subfolders.push_back(name);
                if (mask.Matches(name))
                    entries.push_back(Entry{std::move(name), attributes,
                                            static_cast<std::uint64_t>(e->EndOfFile.QuadPart),
                                            SecondsSince1970(e->LastWriteTime.QuadPart),
                                            static_cast<std::uint64_t>(e->FileId.QuadPart)});
            }
            if (e->NextEntryOffset == 0)
                break;
            at += e->NextEntryOffset;
        }
    }
}

bool CFolderCursor::FindNextFile() {
    if (next >= entries.size())
        return false;
    current = next++;
    statusLoaded = false;
    return next < entries.size();
}

bool CFolderCursor::IsDirectory() {
    LoadStatus();
    return isDirectory;
}

bool CFolderCursor::IsLink() {
    return (entries[current].attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool CFolderCursor::IsDanglingLink() {
    LoadStatus();
    return isDangling;
}

bool CFolderCursor::IsRegular() {
    LoadStatus();
    return isRegular;
}

const std::string& CFolderCursor::GetFileName() const {
    return entries[current].name;
}

int CFolderCursor::StatError() {
    LoadStatus();
    return statError;
}

std::uint64_t CFolderCursor::GetLength() {
    LoadStatus();
    return length;
}

std::time_t CFolderCursor::GetLastWriteTime() {
    LoadStatus();
    return lastWrite;
}

FileIdentity CFolderCursor::GetIdentity() {
    LoadStatus();
    return identity;
}

// A reparse point (symbolic link, junction) counts as what it points to, found by opening it
// and letting the system follow it; one that leads nowhere keeps its own data, as a dangling
// link does on Linux.
void CFolderCursor::LoadStatus() {
    if (statusLoaded)
        return;
    statusLoaded = true;
    const Entry& e = entries[current];
    statError = folder.IsOpen() ? 0 : BadHandleCode();
    DWORD attributes = e.attributes;
    std::uint64_t size = e.size;
    std::int64_t written = e.lastWrite;
    identity = FileIdentity{volume, e.fileId};
    isLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    bool dangling = false;
    if (isLink && statError == 0) {
        int error = 0;
        const HANDLE h =
            OpenRelative(Native(folder), WideRelative(e.name), FILE_READ_ATTRIBUTES, 0, error);
        BY_HANDLE_FILE_INFORMATION info{};
        if (h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info)) {
            attributes = info.dwFileAttributes;
            identity = FileIdentity{info.dwVolumeSerialNumber,
                                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                                        info.nFileIndexLow};
            size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
            written = SecondsSince1970(static_cast<std::int64_t>(
                (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                info.ftLastWriteTime.dwLowDateTime));
        } else {
            dangling = true; // neither a folder nor a regular file, as a dangling link on Linux
        }
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    isDangling = dangling;
    isDirectory = !dangling && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    isRegular = !dangling && !isDirectory && (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
    length = isDirectory ? 0 : size;
    lastWrite = static_cast<std::time_t>(written);
}
