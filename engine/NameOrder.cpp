#include "NameOrder.h"

namespace {

constexpr unsigned char FoldLatin(unsigned char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

} // namespace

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
