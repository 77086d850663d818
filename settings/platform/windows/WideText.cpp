#include "settings/platform/windows/WideText.h"

#include <utility>
#include <windows.h>

std::wstring WideText(std::string_view text) {
    // A length of 0 is an error for MultiByteToWideChar, so empty text never reaches it.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
    return wide;
}

std::wstring WidePath(std::string_view path) {
    std::wstring wide = WideText(path);
    // Three characters are required, so "C:name", which is relative to the drive's current folder,
    // stays as given.
    const bool drive = wide.size() >= 3 && wide[1] == L':' && (wide[2] == L'\\' || wide[2] == L'/');
    const bool unc = wide.size() >= 3 && (wide[0] == L'\\' || wide[0] == L'/') &&
                     (wide[1] == L'\\' || wide[1] == L'/') && wide[2] != L'?' && wide[2] != L'.';
    if (!drive && !unc)
        return wide; // relative, or already a device path: as given
    // One backslash between parts: \\?\ takes the path literally.
    std::wstring clean = wide.substr(0, 2);
    // "C:/a//b" becomes "C:\a\b" here. The first two characters are copied unchanged, which keeps
    // the leading pair of a server path.
    for (std::size_t i = 2; i < wide.size(); ++i) {
        const wchar_t c = wide[i] == L'/' ? L'\\' : wide[i];
        if (c != L'\\' || clean.back() != L'\\')
            clean.push_back(c);
    }
    wide = std::move(clean);
    // "." and ".." are not resolved after \\?\: only paths without them get it.
    if (wide.find(L"\\.\\") != std::wstring::npos || wide.find(L"\\..\\") != std::wstring::npos ||
        wide.ends_with(L"\\.") || wide.ends_with(L"\\.."))
        return wide;
    // "\\server\share" drops its two leading separators and becomes "\\?\UNC\server\share".
    return unc ? L"\\\\?\\UNC\\" + wide.substr(2) : L"\\\\?\\" + wide;
}

std::string Utf8Text(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), n, nullptr, nullptr);
    return utf8;
}
