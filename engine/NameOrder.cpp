/*
 * Compares names directly or through keys; the three functions fold bytes with the same FoldLatin,
 * so an order taken from keys cannot contradict CompareNames.
 */
#include "engine/NameOrder.h"

int CompareNames(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldLatin(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldLatin(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string FoldedName(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(FoldLatin(static_cast<unsigned char>(c)));
    return key;
}

// Zero padding gives a prefix the smaller key: "Ab" becomes 0x6162000000000000, below "abc" with
// 0x6162630000000000. A `from` past the end gives 0.
std::uint64_t NameKey8(std::string_view text, std::size_t from) noexcept {
    std::uint64_t key = 0;
    for (std::size_t at = from; at < from + 8; ++at) {
        const unsigned char c =
            at < text.size() ? FoldLatin(static_cast<unsigned char>(text[at])) : 0;
        key = (key << 8) | c;
    }
    return key;
}
