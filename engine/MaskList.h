#pragma once

#include "engine/Wildcard.h"

#include <string_view>
#include <vector>

/// Several file-name masks given as one text separated by ";" ("*.c;*.h"): a name matches when
/// it matches any of them. Spaces and tabs around each mask are dropped and empty pieces are
/// skipped; a text with no mask at all means "*.*". Each mask follows CWildcard's rules.
class CMaskList {
public:
    /// Decodes `masks` once.
    explicit CMaskList(std::string_view masks);
    /// True if and only if `name` matches one of the masks.
    bool Matches(std::string_view name) const;
    /// Number of masks decoded (at least 1).
    std::size_t Size() const noexcept { return masks.size(); }

private:
    std::vector<CWildcard> masks;
};

/// Splits a ";"-separated list into its pieces with spaces and tabs around each trimmed and
/// empty pieces dropped. Shared by the mask field and the exclusion lists.
std::vector<std::string_view> SplitPatternList(std::string_view list);
