#include "engine/platform/FolderIdentity.h"

#include "engine/platform/windows/WidePath.h"

#include <windows.h>

namespace {

// The identity of the folder at `path` (volume serial and file index); unknown when it cannot
// be opened.
bool IdentityOfFolder(const std::wstring& path, FileIdentity& identity) {
    const HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool got = GetFileInformationByHandle(h, &info) != 0 &&
                     (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CloseHandle(h);
    if (got)
        identity = FileIdentity{info.dwVolumeSerialNumber,
                                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                                    info.nFileIndexLow};
    return got;
}

} // namespace

// The parents come from the folder's final path as the system resolves it (links and junctions
// seen through), cut one name at a time: Windows opens no ".." relative to a handle.
std::vector<FileIdentity> FolderAncestry(const std::string& path) {
    std::vector<FileIdentity> chain;
    const std::wstring wide = WidePath(path.empty() ? std::string(".") : path);
    const HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return chain;
    std::wstring final(32768, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()), 0);
    CloseHandle(h);
    if (length == 0 || length >= final.size())
        return chain;
    final.resize(length);
    // The root stays whole: \\?\C:\ or \\?\UNC\server\share\.
    std::size_t top = 7;
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        const std::size_t share = final.find(L'\\', 8);
        const std::size_t end =
            share == std::wstring::npos ? std::wstring::npos : final.find(L'\\', share + 1);
        top = end == std::wstring::npos ? final.size() : end + 1;
    }
    for (std::wstring at = final;;) {
        FileIdentity identity;
        if (!IdentityOfFolder(at, identity))
            break;
        chain.push_back(identity);
        if (at.size() <= top)
            break;
        const std::size_t cut = at.rfind(L'\\', at.size() - 2);
        at = cut == std::wstring::npos || cut + 1 <= top ? final.substr(0, top) : at.substr(0, cut);
    }
    return chain;
}
