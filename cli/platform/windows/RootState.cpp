/*
 * Decides from one attribute query whether a root path is a folder, something else, missing or out
 * of reach. The path is trimmed of trailing separators, widened to UTF-16 and looked up; when the
 * lookup fails, the error code picks the kind, and just the last case carries the system's text.
 */
#include "cli/platform/RootState.h"

#include <windows.h>

namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty())
        return {};
    // The first call only measures. With an explicit length no terminator is counted, so n fits
    // the string exactly.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

/// The system's text for `error`, in UTF-8, without its line end.
std::string ErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When the system has no text for the code, n is 0 and the text is built from the number, for
    // example "error 99999".
    std::wstring wide = n != 0 ? std::wstring(text, n) : L"error " + std::to_wstring(error);
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ' ||
                             wide.back() == L'.'))
        wide.pop_back();
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

} // namespace

RootState StateOfRoot(const std::string& root) {
    // Without its trailing separator: "C:\file.txt\" would only say the path is bad.
    std::string path = root;
    // A drive root keeps its separator: "C:\" stays, because "C:" alone means the current folder
    // of that drive. "C:\dir\\" becomes "C:\dir".
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/') &&
           !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return {(attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? RootState::Kind::Folder
                                                             : RootState::Kind::NotAFolder,
                {}};
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME || error == ERROR_INVALID_DRIVE)
        return {RootState::Kind::Missing, {}};
    if (error == ERROR_DIRECTORY)
        return {RootState::Kind::NotAFolder, {}};
    return {RootState::Kind::Unreachable, ErrorText(error)};
}
