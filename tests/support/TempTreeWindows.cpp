/*
 * Builds and removes the same kind of test tree with Win32 calls. Where the Linux code walks
 * descriptors, this code turns the root and a relative path into one long-path name with Native,
 * after MakeParents has created the folders on the way for operations that make an entry. Text is
 * UTF-8 in the interface and UTF-16 at the system calls, converted by Wide and Utf8. The root is
 * stored without the long-path prefix, which Native adds on each use. Open files sit in a Handle,
 * so a Check that throws still closes them.
 */
#include "TempTree.h"

#include <random>
#include <stdexcept>
#include <vector>
#include <windows.h>
#include <winioctl.h>

namespace {

// The error code is read here, not at the failing call, so no other system call should come
// between the two.
void Check(bool ok, const std::string& what) {
    if (!ok)
        throw std::runtime_error("TempTree: " + what + " (error " + std::to_string(GetLastError()) +
                                 ")");
}

std::wstring Wide(const std::string& text) {
    // The conversion call treats a length of 0 as an error, so empty text is answered first.
    if (text.empty())
        return {};
    // The first call only measures, the second fills. The length is passed explicitly, so no
    // terminator is counted: "é" is two bytes and gives n = 1.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                        nullptr, nullptr);
    return text;
}

// Removes `path` (a \\?\ path) with everything in it, read-only entries included. A link is
// removed itself, never what it points to.
void RemoveAll(const std::wstring& path) {
    // This reports on a link itself, not on its target, which the reparse point test below relies
    // on.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    // DeleteFileW refuses a read-only file, so the attribute has to go first.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &found,
                                               FindExSearchNameMatch, nullptr, 0);
        if (search != INVALID_HANDLE_VALUE) {
            // As on Linux, names are collected before anything is removed; the search is closed
            // first because an open search handle keeps the folder in use.
            std::vector<std::wstring> names;
            do {
                const std::wstring name = found.cFileName;
                if (name != L"." && name != L"..")
                    names.push_back(name);
            } while (FindNextFileW(search, &found));
            FindClose(search);
            for (const std::wstring& name : names)
                RemoveAll(path + L"\\" + name);
        }
    }
    // A link to a folder carries the directory attribute too and needs RemoveDirectoryW, which
    // removes just the link. A real folder must be empty by now.
    if (folder)
        RemoveDirectoryW(path.c_str());
    else
        DeleteFileW(path.c_str());
}

FILETIME FileTimeOf(std::time_t time) {
    // FILETIME counts 100 ns ticks from 1601, time_t seconds from 1970, so the offset is added in
    // seconds before scaling. Time 0 becomes 116444736000000000 ticks, then split into two 32-bit
    // halves.
    const unsigned long long ticks =
        (static_cast<unsigned long long>(time) + 11644473600ULL) * 10000000ULL;
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

/// Closes a handle at the end of its scope.
struct Handle {
    HANDLE h;
    ~Handle() {
        // Callers wrap the CreateFileW result before checking it, so a failed open arrives here
        // with nothing to close. A copy of a Handle would close the same handle twice.
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};

/// Root + "\\" + rel, with '/' in `rel` as '\\'.
std::string PathBelow(const std::string& root, const std::string& rel) {
    std::string path = root + "\\" + rel;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// The full path of `rel` with the \\?\ prefix, so that any depth works.
std::wstring Native(const std::string& root, const std::string& rel) {
    // The prefix switches off the system's path clean-up, so '/' must already be converted and
    // trailing separators removed: "a/b/" must end in "b". An empty `rel` names the root.
    std::wstring path = L"\\\\?\\" + Wide(rel.empty() ? root : PathBelow(root, rel));
    while (path.back() == L'\\')
        path.pop_back();
    return path;
}

// Creates the folders on the way to `rel`.
void MakeParents(const std::string& root, const std::string& rel) {
    // Each prefix that ends before a '/' is created, so the last component is left out:
    // "a/b/c.txt" creates "a", then "a/b". In "a//b" the second prefix "a/" is trimmed to "a",
    // which already exists.
    for (std::size_t slash = rel.find('/'); slash != std::string::npos;
         slash = rel.find('/', slash + 1)) {
        const std::wstring folder = Native(root, rel.substr(0, slash));
        Check(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS,
              "mkdir " + rel.substr(0, slash));
    }
}

} // namespace

TempTree::TempTree() {
    std::wstring base(MAX_PATH + 1, L'\0');
    // The returned length excludes the terminator, so the resize trims the buffer to the text; a
    // failure returns 0 and leaves it empty for the check.
    base.resize(GetTempPathW(static_cast<DWORD>(base.size()), base.data()));
    Check(!base.empty(), "GetTempPathW");
    if (base.back() != L'\\')
        base += L'\\';
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        const std::wstring folder = base + L"pv-test-" + std::to_wstring(random());
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            root = Utf8(folder);
            return;
        }
        // Only a name already taken leads to another try; other errors fail at once. Attempts
        // count from 0, so the 101st collision gives up.
        Check(attempt < 100 && GetLastError() == ERROR_ALREADY_EXISTS, "CreateDirectoryW");
    }
}

TempTree::~TempTree() {
    RemoveAll(Native(root, ""));
}

std::string TempTree::Path(const std::string& rel) const {
    return PathBelow(root, rel);
}

void TempTree::File(const std::string& rel, const std::string& bytes, std::time_t mtime) const {
    MakeParents(root, rel);
    const Handle file{CreateFileW(Native(root, rel).c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES,
                                  0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    Check(file.h != INVALID_HANDLE_VALUE, "create " + rel);
    DWORD written = 0;
    // A write that stores fewer bytes than asked counts as a failure. Empty content needs no
    // write, since CREATE_ALWAYS already left the file empty.
    Check(bytes.empty() || (WriteFile(file.h, bytes.data(), static_cast<DWORD>(bytes.size()),
                                      &written, nullptr) &&
                            written == bytes.size()),
          "write " + rel);
    if (mtime != 0) {
        const FILETIME time = FileTimeOf(mtime);
        Check(SetFileTime(file.h, nullptr, &time, &time), "SetFileTime " + rel);
    }
}

void TempTree::SparseFile(const std::string& rel, std::uint64_t size) const {
    MakeParents(root, rel);
    const Handle file{CreateFileW(Native(root, rel).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    Check(file.h != INVALID_HANDLE_VALUE, "create " + rel);
    DWORD returned = 0;
    // Marked sparse before it grows, so that the new range needs no space. The result is not
    // checked: where marking fails, the size is still set.
    DeviceIoControl(file.h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    Check(SetFilePointerEx(file.h, end, nullptr, FILE_BEGIN) && SetEndOfFile(file.h),
          "size " + rel);
}

void TempTree::Folder(const std::string& rel) const {
    // The added '/' makes the last component count as a parent: "a/b/" creates "a" and "a/b".
    MakeParents(root, rel + "/");
}

void TempTree::Link(const std::string& rel, const std::string& target) const {
    MakeParents(root, rel);
    std::wstring wideTarget = Wide(target);
    for (wchar_t& c : wideTarget)
        if (c == L'/')
            c = L'\\';
    // A link to a folder is a folder link; a relative target counts from the link's folder.
    const bool absolute =
        wideTarget.size() > 1 && (wideTarget[1] == L':' || wideTarget[0] == L'\\');
    std::wstring resolved = wideTarget;
    if (!absolute) {
        const std::wstring link = Native(root, rel);
        // Keeps the link's folder with its final separator and appends the target. This serves the
        // lookup below; the link itself stores the target as given.
        resolved = link.substr(0, link.find_last_of(L'\\') + 1) + wideTarget;
    }
    // A target that does not exist yet yields a file link, so a folder has to be created before
    // the link to it.
    const DWORD attributes = GetFileAttributesW(resolved.c_str());
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    Check(CreateSymbolicLinkW(Native(root, rel).c_str(), wideTarget.c_str(), flags) != 0,
          "symlink " + rel);
    // wine's CreateSymbolicLinkW says it succeeded and makes nothing.
    Check(GetFileAttributesW(Native(root, rel).c_str()) != INVALID_FILE_ATTRIBUTES,
          "symlink " + rel + " not made");
}

void TempTree::HardLink(const std::string& rel, const std::string& existing) const {
    MakeParents(root, rel);
    Check(CreateHardLinkW(Native(root, rel).c_str(), Native(root, existing).c_str(), nullptr) != 0,
          "hard link " + rel);
}

void TempTree::Fifo(const std::string& rel) const {
    Check(false, "no FIFOs on Windows: " + rel);
}

void TempTree::Chmod(const std::string& rel, unsigned mode) const {
    const std::wstring path = Native(root, rel);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    Check(attributes != INVALID_FILE_ATTRIBUTES, "attributes " + rel);
    // Only the owner write bit matters: 0444 sets the read-only attribute, 0644 clears it.
    const DWORD changed = (mode & 0200) != 0 ? attributes & ~FILE_ATTRIBUTE_READONLY
                                             : attributes | FILE_ATTRIBUTE_READONLY;
    Check(SetFileAttributesW(path.c_str(), changed), "SetFileAttributesW " + rel);
}

void TempTree::Time(const std::string& rel, std::time_t mtime) const {
    // Backup semantics are required to open a folder, and the reparse point flag opens a link
    // instead of its target. Asking only for attribute access also works on read-only files.
    const Handle entry{
        CreateFileW(Native(root, rel).c_str(), FILE_WRITE_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
    Check(entry.h != INVALID_HANDLE_VALUE, "open " + rel);
    const FILETIME time = FileTimeOf(mtime);
    Check(SetFileTime(entry.h, nullptr, &time, &time), "SetFileTime " + rel);
}
