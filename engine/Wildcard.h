#pragma once

#include <string>
#include <string_view>
#include <vector>

/// True if and only if `name` matches the folder-enumeration mask `mask`: "*" matches any run of
/// characters, "?" exactly one character, every other character itself with letter case folded
/// (Latin, Cyrillic, Greek and the other cased alphabets). Both are UTF-8 bytes; a byte that is
/// not part of valid UTF-8 counts as one character and matches only itself. A mask ending in
/// ".*" also matches the name without that part, so "*.*" matches every name, names without a
/// dot included, and "notes.*" matches "notes". An empty mask matches like "*.*".
bool MatchesWildcard(std::string_view mask, std::string_view name);

/// A mask decoded once, for matching many names against it.
class CWildcard {
public:
    /// Decodes `mask` (empty means "*.*").
    explicit CWildcard(std::string_view mask);
    /// True if and only if `name` matches the mask, as MatchesWildcard.
    bool Matches(std::string_view name) const;

private:
    std::vector<char32_t> pattern; // folded code points, wildcards as markers
    bool dotStarEnd = false;       // mask ends with ".*", which may also match nothing
    bool matchesAll = false;       // "*" or "*.*"
};
