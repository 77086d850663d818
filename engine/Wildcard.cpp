#include "engine/Wildcard.h"

#include "engine/CaseFold.h"

#include <cstdint>
#include <vector>

namespace {

// Code points above the Unicode range stand for bytes that are not valid UTF-8, so that such a
// byte equals only itself.
constexpr char32_t kRawByteBase = 0x110000;
constexpr char32_t kStar = 0x7FFFFFFE;
constexpr char32_t kQuestion = 0x7FFFFFFF;

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
std::size_t SequenceLength(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        cp = b0 & 0x07;
    } else
        return 0;
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

char32_t Fold(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    if (c >= kRawByteBase)
        return c;
    return FoldCase(c);
}

// Decodes and folds into `out`; in a mask, '*' and '?' become the wildcard markers.
void Decode(std::string_view s, bool isMask, std::vector<char32_t>& out) {
    out.clear();
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t n = SequenceLength(s, i, cp);
        if (n == 0) {
            out.push_back(kRawByteBase + static_cast<unsigned char>(s[i]));
            ++i;
            continue;
        }
        if (isMask && cp == '*')
            out.push_back(kStar);
        else if (isMask && cp == '?')
            out.push_back(kQuestion);
        else
            out.push_back(Fold(cp));
        i += n;
    }
}

// Classic greedy match with one backtrack point: linear in practice, O(m*n) at worst.
bool Match(const std::vector<char32_t>& p, std::size_t pEnd, const std::vector<char32_t>& s) {
    std::size_t pi = 0, si = 0, starP = SIZE_MAX, starS = 0;
    while (si < s.size()) {
        if (pi < pEnd && p[pi] == kStar) {
            starP = pi++;
            starS = si;
        } else if (pi < pEnd && (p[pi] == kQuestion || p[pi] == s[si])) {
            ++pi;
            ++si;
        } else if (starP != SIZE_MAX) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < pEnd && p[pi] == kStar)
        ++pi;
    return pi == pEnd;
}

} // namespace

CWildcard::CWildcard(std::string_view mask) {
    if (mask.empty())
        mask = "*.*";
    Decode(mask, true, pattern);
    dotStarEnd =
        pattern.size() >= 2 && pattern[pattern.size() - 2] == '.' && pattern.back() == kStar;
    matchesAll = (pattern.size() == 1 && pattern[0] == kStar) ||
                 (pattern.size() == 3 && dotStarEnd && pattern[0] == kStar);
}

bool CWildcard::Matches(std::string_view name) const {
    if (matchesAll)
        return true;
    thread_local std::vector<char32_t> s; // reused: names are matched by the million
    Decode(name, false, s);
    if (Match(pattern, pattern.size(), s))
        return true;
    return dotStarEnd && Match(pattern, pattern.size() - 2, s);
}

bool MatchesWildcard(std::string_view mask, std::string_view name) {
    return CWildcard(mask).Matches(name);
}
