/*
 * Matches a name against a glob in one loop without recursion or allocation, by going back only to
 * the latest '*'. MatchSet handles a bracket set and reports where the pattern continues.
 */
#include "lists/GlobMatch.h"

#include "engine/NameOrder.h"

#include <cstddef>

namespace {

unsigned char Fold(char c) noexcept {
    return FoldLatin(static_cast<unsigned char>(c));
}

// Matches one [set] at pattern[p] (just after '[') against c; sets `end` past the ']'.
// A set without a closing ']' is taken as the literal '['.
bool MatchSet(std::string_view pattern, std::size_t p, char c, std::size_t& end) noexcept {
    bool negate = p < pattern.size() && (pattern[p] == '!' || pattern[p] == '^');
    std::size_t i = negate ? p + 1 : p;
    bool matched = false;
    bool first = true;
    // A ']' in first place is a member, so "[]a]" matches ']' or 'a'.
    while (i < pattern.size() && (pattern[i] != ']' || first)) {
        unsigned char lo = Fold(pattern[i]);
        unsigned char hi = lo;
        // A '-' just before the closing ']' is no range but an ordinary member.
        if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
            hi = Fold(pattern[i + 2]);
            i += 2;
        }
        if (Fold(c) >= lo && Fold(c) <= hi)
            matched = true;
        first = false;
        ++i;
    }
    if (i >= pattern.size()) {
        // Only the '[' is used up; the following characters are matched as ordinary pattern.
        end = p;
        return c == '[';
    }
    end = i + 1;
    return matched != negate;
}

} // namespace

bool GlobMatchesCaseless(std::string_view pattern, std::string_view name) noexcept {
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        std::size_t next = p + 1;
        bool step = false;
        if (p < pattern.size()) {
            const char pc = pattern[p];
            if (pc == '*') {
                starP = p++;
                starN = n;
                continue;
            }
            if (pc == '?')
                step = true;
            else if (pc == '[')
                step = MatchSet(pattern, p + 1, name[n], next);
            else
                step = Fold(pc) == Fold(name[n]);
        }
        if (step) {
            p = next;
            ++n;
        } else if (starP != std::string_view::npos) {
            // Lets the latest '*' take one more byte and retries: "*ab" on "aab" fails at the
            // second 'a', then matches from there.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}
