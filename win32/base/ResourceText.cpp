/*
 * Reads texts from the string table and from windows into strings, giving an empty string when
 * there is nothing to read.
 */
#include "ResourceText.h"

#include "settings/platform/windows/WideText.h"

std::wstring LoadResourceText(UINT id) {
    const wchar_t* text = nullptr;
    // A length of 0 asks for a pointer into the resource itself, which is not terminated.
    const int length =
        LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0 || text == nullptr)
        return std::wstring();
    // The explicit length marks the end of the text, as no terminator does.
    return std::wstring(text, static_cast<std::size_t>(length));
}

std::string LoadResourceUtf8(UINT id) {
    return Utf8Text(LoadResourceText(id));
}

std::wstring GetWindowTextString(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return std::wstring();
    // One extra character holds the terminator GetWindowTextW writes; the resize below drops it.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}
