/*
 * Sorts exclusion patterns into two lists of wildcards and tests scanned entries against them. The
 * list parser and the constructor trim patterns through the same normalizer, but the parser stops
 * with a message at an unusable one while the constructor skips it. Whether a separator remains
 * after trimming decides if a pattern is tried on names or on folder paths.
 */
#include "engine/ExcludeRules.h"

#include "engine/MaskList.h"
#include "engine/PathSeparator.h"

#include <algorithm>

namespace {

// '/' and the system's own separator both part folders in a pattern.
bool IsPatternSeparator(char c) {
    return c == '/' || c == kPathSeparator;
}

} // namespace

bool NormalizeExcludePattern(std::string_view pattern, std::string& normalized,
                             std::string& error) {
    // Blanks and separators are stripped in any mix, so " /build/ " becomes "build"; blanks inside
    // the pattern stay.
    while (!pattern.empty() && (pattern.front() == ' ' || pattern.front() == '\t' ||
                                IsPatternSeparator(pattern.front())))
        pattern.remove_prefix(1);
    while (!pattern.empty() &&
           (pattern.back() == ' ' || pattern.back() == '\t' || IsPatternSeparator(pattern.back())))
        pattern.remove_suffix(1);
    if (pattern.empty()) {
        error = "an exclusion pattern is empty";
        return false;
    }
    normalized.assign(pattern);
    return true;
}

bool ParseExcludeList(std::string_view list, std::vector<std::string>& patterns,
                      std::string& error) {
    for (const std::string_view piece : SplitPatternList(list)) {
        std::string normalized;
        // Pieces accepted before a failing one remain in `patterns`.
        if (!NormalizeExcludePattern(piece, normalized, error)) {
            error = "exclusion '" + std::string(piece) + "' names no folder or file";
            return false;
        }
        patterns.push_back(std::move(normalized));
    }
    return true;
}

CExcludeRules::CExcludeRules(const std::vector<std::string>& patterns) {
    for (const std::string& pattern : patterns) {
        std::string normalized;
        std::string error;
        if (!NormalizeExcludePattern(pattern, normalized, error))
            continue;
        // "/build/" has lost its separators by now, so it becomes a name rule that matches at any
        // depth, files included.
        if (std::none_of(normalized.begin(), normalized.end(), IsPatternSeparator)) {
            names.emplace_back(normalized);
            continue;
        }
        // Relative folders are built with the system's separator.
        std::replace(normalized.begin(), normalized.end(), '/', kPathSeparator);
        paths.emplace_back(normalized);
    }
}

bool CExcludeRules::Excludes(std::string_view relativeFolder, std::string_view name,
                             bool isFolder) const {
    for (const CWildcard& pattern : names) {
        if (pattern.Matches(name))
            return true;
    }
    // Path patterns apply to folders only, so a file never costs building the path.
    if (!isFolder || paths.empty())
        return false;
    // `relativeFolder` ends with its separator, so "build/" and "out" join to "build/out".
    std::string path;
    path.reserve(relativeFolder.size() + name.size());
    path.append(relativeFolder);
    path.append(name);
    for (const CWildcard& pattern : paths) {
        if (pattern.Matches(path))
            return true;
    }
    return false;
}
