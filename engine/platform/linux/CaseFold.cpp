#include "engine/CaseFold.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace {

// Case folding must not depend on the process locale (the window program sets its own), so it
// uses a private C.UTF-8 locale, which carries the full Unicode case tables.
locale_t FoldLocale() {
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

char32_t FoldFallback(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x410 && c <= 0x42F) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

} // namespace

char32_t FoldCase(char32_t c) {
    const locale_t loc = FoldLocale();
    if (loc == static_cast<locale_t>(nullptr))
        return FoldFallback(c);
    const wint_t upper = towupper_l(static_cast<wint_t>(c), loc);
    return static_cast<char32_t>(towlower_l(upper, loc));
}
