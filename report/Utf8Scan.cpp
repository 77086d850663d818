/*
 * Checks and decodes one UTF-8 sequence at a time. Utf8SequenceLength tests the lead byte, the
 * room left and the continuation bytes before it calls Utf8CodePoint, which checks nothing itself
 * and so needs a length found this way.
 */
#include "Utf8Scan.h"

namespace {

bool IsContinuation(unsigned char c) noexcept {
    return (c & 0xC0) == 0x80;
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) noexcept {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t least = 0;
    // C0 and C1 are left out, as they could only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[at + i])))
            return 0;
    }
    const char32_t cp = Utf8CodePoint(text, at, length);
    // E0 80 80 decodes to 0, below the 0x800 where three-byte forms begin, so it is refused as
    // overlong.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

char32_t Utf8CodePoint(std::string_view text, std::size_t at, std::size_t length) noexcept {
    const auto c = static_cast<unsigned char>(text[at]);
    if (length == 1)
        return c;
    static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t cp = c & kLeadMask[length];
    // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
    for (std::size_t i = 1; i < length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return cp;
}
