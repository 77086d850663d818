#include "engine/CaseFold.h"

#include <windows.h>

namespace {

// One code point as UTF-16 (one unit, or a surrogate pair); returns the units used.
int ToUnits(char32_t c, wchar_t (&units)[2]) {
    if (c < 0x10000) {
        units[0] = static_cast<wchar_t>(c);
        return 1;
    }
    const char32_t v = c - 0x10000;
    units[0] = static_cast<wchar_t>(0xD800 + (v >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
    return 2;
}

char32_t FromUnits(const wchar_t* units, int count, char32_t fallback) {
    if (count == 1)
        return static_cast<char16_t>(units[0]);
    if (count == 2)
        return 0x10000 + ((static_cast<char16_t>(units[0]) - 0xD800u) << 10) +
               (static_cast<char16_t>(units[1]) - 0xDC00u);
    return fallback; // a mapping that changes the length is not a fold of one letter
}

// CharUpperBuffW and CharLowerBuffW map in place, one unit for one unit, by the system's
// own case table (the same whatever the user's language).
char32_t Map(char32_t c, bool upper) {
    wchar_t units[2] = {};
    const int n = ToUnits(c, units);
    const DWORD mapped = upper ? CharUpperBuffW(units, static_cast<DWORD>(n))
                               : CharLowerBuffW(units, static_cast<DWORD>(n));
    return FromUnits(units, static_cast<int>(mapped), c);
}

} // namespace

char32_t FoldCase(char32_t c) {
    if (c >= 0xD800 && c < 0xE000)
        return c; // a lone surrogate has no case
    return Map(Map(c, true), false);
}
