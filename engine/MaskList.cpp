/*
 * Decodes a mask text once into wildcards, so that a name test only walks the finished list and
 * stops at the first match.
 */
#include "engine/MaskList.h"

// The pieces are views into `list`, so its characters must outlive them.
std::vector<std::string_view> SplitPatternList(std::string_view list) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view piece = list.substr(start, end - start);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
            piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t'))
            piece.remove_suffix(1);
        if (!piece.empty())
            pieces.push_back(piece);
        // The last piece sets `start` to size + 1, which ends the loop: "a;b" gives the starts 0,
        // 2 and 4.
        start = end + 1;
    }
    return pieces;
}

CMaskList::CMaskList(std::string_view text) {
    for (const std::string_view piece : SplitPatternList(text))
        masks.emplace_back(piece);
    if (masks.empty())
        masks.emplace_back("*.*");
}

bool CMaskList::Matches(std::string_view name) const {
    for (const CWildcard& mask : masks) {
        if (mask.Matches(name))
            return true;
    }
    return false;
}
