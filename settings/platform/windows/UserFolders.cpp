#include "settings/platform/UserFolders.h"

#include "settings/platform/PathParts.h"
#include "settings/platform/ProfileFile.h"
#include "settings/platform/windows/WideText.h"

#include <map>
#include <shlobj.h>
#include <vector>
#include <windows.h>

namespace {

constexpr const char* kFolderName = "Pairview";

/// A variable that holds a full path ("C:\...", "\\server\..."), or empty.
std::string FullPathVariable(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    if (value == nullptr)
        return {};
    const std::string text = value;
    const bool drive = text.size() >= 3 && text[1] == ':' && (text[2] == '\\' || text[2] == '/');
    const bool unc = text.size() >= 3 && (text[0] == '\\' || text[0] == '/') &&
                     (text[1] == '\\' || text[1] == '/');
    return drive || unc ? text : std::string();
}

/// The user's known folder (AppData\Roaming, AppData\Local) when the variable is not set.
std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK)
        folder = Utf8Text(path);
    CoTaskMemFree(path);
    return folder;
}

std::string UserFolder(const EnvironmentLookup& environment, const char* variable,
                       REFKNOWNFOLDERID id) {
    std::string base = FullPathVariable(environment, variable);
    if (base.empty())
        base = KnownFolder(id);
    if (base.empty())
        base = "C:\\";
    return JoinSettingsPath(base, kFolderName);
}

} // namespace

const char* ProcessEnvironment(const char* name) {
    // The C runtime's getenv speaks the ANSI code page: the wide variables, kept as UTF-8 for
    // the life of the process (the settings are read on one thread only).
    static std::map<std::string, std::string> values;
    const wchar_t* value = _wgetenv(WideText(name).c_str());
    if (value == nullptr)
        return nullptr;
    std::string& kept = values[name];
    kept = Utf8Text(value);
    return kept.c_str();
}

std::string UserSettingsFolder(const EnvironmentLookup& environment) {
    return UserFolder(environment, "APPDATA", FOLDERID_RoamingAppData);
}

std::string UserStateFolder(const EnvironmentLookup& environment) {
    return UserFolder(environment, "LOCALAPPDATA", FOLDERID_LocalAppData);
}

std::string CanonicalFolder(const std::string& path) {
    const std::wstring wide = WideText(path);
    std::wstring full(32768, L'\0');
    const DWORD n =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size())
        return path;
    full.resize(n);
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
        full.pop_back();
    // Names differ only in letter case on Windows' file systems as a rule.
    CharLowerBuffW(full.data(), static_cast<DWORD>(full.size()));
    return Utf8Text(full);
}

bool FolderIsWritable(const std::string& folder) {
    // A folder's read-only attribute says nothing about writing in it, and its access list is
    // the system's to judge: making a file there (gone again when closed) is the one sure test.
    const DWORD attributes = GetFileAttributesW(WidePath(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    const std::wstring probe =
        WidePath(JoinSettingsPath(folder, ".pairview-probe-" + ProfileCopySuffix()));
    const HANDLE file = CreateFileW(
        probe.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool MakeFolders(const std::string& folder) {
    std::vector<std::string> missing;
    std::string at = folder;
    while (GetFileAttributesW(WidePath(at).c_str()) == INVALID_FILE_ATTRIBUTES) {
        missing.push_back(at);
        const std::string parent = SettingsFolderOf(at);
        if (parent == at || parent == ".")
            break;
        at = parent;
    }
    // A new folder inherits its parent's access list: the user's profile is private already.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (!CreateDirectoryW(WidePath(*it).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    const DWORD attributes = GetFileAttributesW(WidePath(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
