/*
 * Converts names and paths between the engine's WTF-8 and the UTF-16 of the Windows calls. Decode
 * and AppendUtf8 handle one code point each; WideFromUtf8 and Utf8FromWide loop over them and deal
 * with surrogate pairs. WidePath builds on WideRelative, which builds on WideFromUtf8, so slashes
 * are already backslashes when prefixes are compared.
 */
#include "engine/platform/windows/WidePath.h"

#include <windows.h>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Decodes one WTF-8 sequence at `at`; sets `length` to the bytes it takes. Surrogates encoded
// on their own (ED A0..BF xx) are let through, so that they reach the system as they came.
char32_t Decode(const std::string& s, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    // Stays 1 on every failure, so decoding resumes at the very next byte: E2 82 41 gives U+FFFD
    // twice, then "A".
    length = 1;
    if (lead < 0x80)
        return lead;
    std::size_t need = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        need = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 3;
        cp = lead & 0x07;
    } else {
        return kReplacement;
    }
    // The last byte needed is at `at + need`; a sequence cut off by the end of the text must not
    // be read past it.
    if (at + need >= s.size())
        return kReplacement;
    for (std::size_t i = 1; i <= need; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // C0 AF would decode to 2F, a slash, but two-byte forms start at 80, so it is refused and
    // cannot turn into a separator.
    if (cp < kLeast[need] || cp > 0x10FFFF)
        return kReplacement; // an overlong form or past Unicode
    length = need + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

} // namespace

std::wstring WideFromUtf8(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        const char32_t cp = Decode(text, at, length);
        at += length;
        // Beyond 16 bits a pair is needed: U+1F600 leaves F600, whose upper ten bits give D83D and
        // lower ten DE00.
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(cp));
        }
    }
    return out;
}

std::string Utf8FromWide(const wchar_t* text, std::size_t size) {
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const char32_t unit = static_cast<char16_t>(text[i]);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < size) {
            const char32_t next = static_cast<char16_t>(text[i + 1]);
            if (next >= 0xDC00 && next < 0xE000) {
                // The reverse of the split in WideFromUtf8: D83D DE00 becomes U+1F600 and is
                // written as F0 9F 98 80. The extra increment skips the low half.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, unit); // an unpaired surrogate keeps its own three bytes
    }
    return out;
}

std::wstring WideRelative(const std::string& path) {
    std::wstring wide = WideFromUtf8(path);
    for (wchar_t& c : wide) {
        if (c == L'/')
            c = L'\\';
    }
    return wide;
}

// The full form comes from the system (".." and "." resolved as the plain calls would), then
// takes the prefix, under which the system no longer resolves anything.
std::wstring WidePath(const std::string& path) {
    std::wstring wide = WideRelative(path);
    if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0)
        return wide; // already a long or device path
    // With no buffer the call returns the size including the terminating null, and on success the
    // second call returns the length without it: 5, then 4 for C:\a. A result of `need` or more
    // means the path grew in between, and the buffer is not used.
    const DWORD need = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (need != 0) {
        std::wstring full(need, L'\0');
        const DWORD got = GetFullPathNameW(wide.c_str(), need, full.data(), nullptr);
        if (got != 0 && got < need) {
            full.resize(got);
            wide = std::move(full);
        }
    }
    // \\server\share becomes \\?\UNC\server\share: the two leading backslashes are dropped because
    // the prefix supplies its own.
    if (wide.size() >= 2 && IsSeparator(wide[0]) && IsSeparator(wide[1]))
        return L"\\\\?\\UNC\\" + wide.substr(2);
    return L"\\\\?\\" + wide;
}
