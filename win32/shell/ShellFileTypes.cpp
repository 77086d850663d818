#include "ShellFileTypes.h"

#include "settings/platform/windows/WideText.h"

#include <shellapi.h>

#include <cwctype>

namespace {

// Extensions whose files each show an icon of their own.
constexpr const wchar_t* kOwnIconExtensions[] = {L".exe", L".lnk", L".ico", L".cur", L".ani"};

// The kind's key: "\\" for folders (no file name holds one), else the lower-case extension with
// its dot, or an empty key for a name without one.
std::wstring KindKey(const std::wstring& name, bool isFolder) {
    if (isFolder)
        return L"\\";
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos || dot == 0)
        return std::wstring();
    std::wstring key = name.substr(dot);
    for (wchar_t& c : key)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return key;
}

} // namespace

const ShellFileType& CShellFileTypes::Lookup(const std::string& name, bool isFolder) {
    const std::wstring wide = WideText(name);
    const std::wstring key = KindKey(wide, isFolder);
    const auto found = m_kinds.find(key);
    if (found != m_kinds.end())
        return found->second;
    // Asked by name and attributes only: the file itself is not opened.
    SHFILEINFOW info{};
    const std::wstring probe = isFolder ? L"folder" : (key.empty() ? L"file" : L"file" + key);
    ShellFileType type;
    if (SHGetFileInfoW(probe.c_str(), isFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL,
                       &info, sizeof info,
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_TYPENAME)) {
        type.icon = info.iIcon;
        type.typeName = Utf8Text(info.szTypeName);
    }
    return m_kinds.emplace(key, std::move(type)).first->second;
}

bool CShellFileTypes::HasOwnIcon(const std::string& name) {
    const std::wstring key = KindKey(WideText(name), false);
    for (const wchar_t* extension : kOwnIconExtensions) {
        if (key == extension)
            return true;
    }
    return false;
}

int CShellFileTypes::IconOfFile(const std::string& path) {
    // The shell's calls take paths of up to MAX_PATH characters only.
    const std::wstring wide = WideText(path);
    if (wide.size() >= MAX_PATH)
        return -1;
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(wide.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX))
        return -1;
    return info.iIcon;
}

HIMAGELIST SystemImageList(bool small) {
    SHFILEINFOW info{};
    const DWORD_PTR list =
        SHGetFileInfoW(L"", 0, &info, sizeof info,
                       SHGFI_SYSICONINDEX | (small ? SHGFI_SMALLICON : SHGFI_LARGEICON));
    return reinterpret_cast<HIMAGELIST>(list);
}
