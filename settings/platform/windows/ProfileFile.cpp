#include "settings/platform/ProfileFile.h"

#include "settings/TextJoin.h"
#include "settings/platform/PathParts.h"
#include "settings/platform/UserFolders.h"
#include "settings/platform/windows/WideText.h"

#include <algorithm>
#include <windows.h>

namespace {

// Files larger than this are not read (and so never rewritten): a settings file is a few MB at
// most, even with a long ignore list.
constexpr ULONGLONG kMaxFileSize = 64 * 1024 * 1024;

// The attributes a replacement takes over from the file it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

/// Closes a handle at the end of its scope.
class Handle {
public:
    explicit Handle(HANDLE h) : m_h(h) {}
    ~Handle() {
        if (Valid())
            CloseHandle(m_h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE && m_h != nullptr; }
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h;
};

bool IsMissingError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

FileStamp StampOf(const BY_HANDLE_FILE_INFORMATION& info) {
    const auto join = [](DWORD high, DWORD low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    FileStamp stamp;
    stamp.volume = info.dwVolumeSerialNumber;
    stamp.id = join(info.nFileIndexHigh, info.nFileIndexLow);
    stamp.size = join(info.nFileSizeHigh, info.nFileSizeLow);
    // 100 ns steps: the stamp only needs to change when the time does.
    stamp.mtimeNs = static_cast<long long>(
        join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
    return stamp;
}

/// Opens an existing entry for its attributes only; every sharing mode is allowed, so that
/// neither side stops the other.
HANDLE OpenForAttributes(const std::string& path) {
    return CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool ReadExactly(HANDLE file, std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD got = 0;
        // A short read before the size is a failure, never the end: a half-read file must never
        // be taken for the whole and written back.
        if (!ReadFile(file, bytes.data() + done, want, &got, nullptr) || got == 0)
            return false;
        done += got;
    }
    return true;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data() + done, want, &wrote, nullptr) || wrote == 0)
            return false;
        done += wrote;
    }
    return true;
}

/// Marks an open file for deletion when its last handle closes.
void DeleteOnClose(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

/// Creates the copy the new content goes to, under a new random name beside the target.
/// Its sharing mode is the lock of a running write: no other handle may read or write it
/// while it is open (the clean-up of other processes opens with read access and so passes it
/// by); only the rename to the target (delete access) is shared. A killed process's handles
/// close with it, which frees the copy for the next clean-up.
HANDLE CreateCopy(const std::string& folder, const std::string& prefix, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = JoinSettingsPath(folder, JoinText({prefix, ProfileCopySuffix()}));
        const HANDLE file =
            CreateFileW(WidePath(name).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    name.clear();
    return INVALID_HANDLE_VALUE;
}

/// Moves the complete copy over the target in one step. Another program that has the target
/// open for a moment without sharing its deletion (a virus scanner, a backup) makes the move
/// fail: it is tried again a few times before the write counts as failed.
bool MoveOver(const std::string& copy, const std::string& target) {
    const std::wstring from = WidePath(copy);
    const std::wstring to = WidePath(target);
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        if (attempt == 4 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
                             error != ERROR_LOCK_VIOLATION))
            return false;
        Sleep(20);
    }
}

} // namespace

ProfileFileState ProfileFileStateOf(const std::string& path) {
    ProfileFileState state;
    const Handle file(OpenForAttributes(path));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.Valid()) {
        state.kind = IsMissingError(GetLastError()) ? ProfileFileState::Kind::Missing
                                                    : ProfileFileState::Kind::Unknown;
        return state;
    }
    if (!GetFileInformationByHandle(file.Get(), &info)) {
        state.kind = ProfileFileState::Kind::Unknown;
        return state;
    }
    const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    state.kind = !folder && GetFileType(file.Get()) == FILE_TYPE_DISK
                     ? ProfileFileState::Kind::File
                     : ProfileFileState::Kind::Other;
    state.writable = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
    state.mode = info.dwFileAttributes;
    return state;
}

bool ProfileFolderIsWritable(const std::string& folder) {
    return FolderIsWritable(folder);
}

bool ProfileFileStamp(const std::string& path, FileStamp& stamp) {
    const Handle file(OpenForAttributes(path));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info))
        return false;
    stamp = StampOf(info);
    return true;
}

std::string ResolveProfileTarget(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return path;
    // A symbolic link to the file: the file it leads to is the one replaced.
    const Handle file(OpenForAttributes(path));
    if (!file.Valid())
        return path;
    std::wstring final(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(file.Get(), final.data(),
                                              static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    if (n == 0 || n >= final.size())
        return path;
    final.resize(n);
    if (final.starts_with(L"\\\\?\\UNC\\"))
        final = L"\\\\" + final.substr(8);
    else if (final.starts_with(L"\\\\?\\"))
        final = final.substr(4);
    return Utf8Text(final);
}

ProfileRead ReadProfileFile(const std::string& path, std::string& bytes, FileStamp& stamp) {
    bytes.clear();
    // Every sharing mode: the store never stops another program's access, nor its own writes.
    const Handle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid())
        return IsMissingError(GetLastError()) ? ProfileRead::Missing : ProfileRead::Unusable;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.Get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.Get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return ProfileRead::Unusable;
    const FileStamp found = StampOf(info);
    if (found.size > kMaxFileSize)
        return ProfileRead::Unusable;
    bytes.resize(static_cast<std::size_t>(found.size));
    if (!ReadExactly(file.Get(), bytes)) {
        bytes.clear();
        return ProfileRead::Unusable;
    }
    stamp = found;
    return ProfileRead::Loaded;
}

bool ReplaceProfileFile(const std::string& target, const std::string& bytes,
                        const ProfileFileState& old, FileStamp& stamp) {
    std::string name;
    const Handle copy(CreateCopy(SettingsFolderOf(target), ProfileCopyPrefix(target), name));
    if (!copy.Valid())
        return false;
    bool ok = true;
    if (old.kind == ProfileFileState::Kind::File && (old.mode & kKeptAttributes) != 0) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = old.mode & kKeptAttributes;
        ok = SetFileInformationByHandle(copy.Get(), FileBasicInfo, &basic, sizeof basic) != 0;
    }
    ok =
        ok && WriteAll(copy.Get(), bytes) && FlushFileBuffers(copy.Get()) && MoveOver(name, target);
    BY_HANDLE_FILE_INFORMATION info{};
    if (ok && GetFileInformationByHandle(copy.Get(), &info))
        stamp = StampOf(info);
    if (!ok)
        DeleteOnClose(copy.Get());
    return ok;
}

void RemoveLeftoverProfileCopies(const std::string& target) {
    const std::string folder = SettingsFolderOf(target);
    const std::string prefix = ProfileCopyPrefix(target);
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW(WidePath(JoinSettingsPath(folder, JoinText({prefix, "*"}))).c_str(),
                         FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string entry = Utf8Text(found.cFileName);
        if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0 ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
                0)
            continue;
        // A copy a running write holds refuses read access (see CreateCopy); one left by a
        // killed write opens, and goes when this handle closes.
        const Handle copy(CreateFileW(
            WidePath(JoinSettingsPath(folder, entry)).c_str(), GENERIC_READ | DELETE,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        (void)copy;
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void SetProfileNamedTempFiles(bool) {
    // Always named on Windows.
}
