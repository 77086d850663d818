#pragma once

#include "engine/Wildcard.h"

#include <string>
#include <string_view>
#include <vector>

/// Entries a scan leaves out, from patterns in CWildcard's syntax. A pattern without "/"
/// matches an entry's name, file or folder ("node_modules", "*.o"); a pattern with "/" matches
/// the path of a folder relative to its root, with no leading or trailing "/" ("build/out",
/// "*/generated"; "*" there also spans "/"). Letter case is folded as in masks. An excluded
/// folder is neither recorded nor entered, so nothing below it is ever opened.
class CExcludeRules {
public:
    /// No exclusions.
    CExcludeRules() = default;
    /// Rules from `patterns`; each is normalized as NormalizeExcludePattern does and one that
    /// normalizes to nothing is dropped.
    explicit CExcludeRules(const std::vector<std::string>& patterns);
    /// True when there is no rule.
    bool Empty() const noexcept { return names.empty() && paths.empty(); }
    /// True when the entry `name` in the folder `relativeFolder` ("" for a root, else ending
    /// with "/") is left out; `isFolder` tells whether the entry is a folder.
    bool Excludes(std::string_view relativeFolder, std::string_view name, bool isFolder) const;

private:
    std::vector<CWildcard> names; // patterns without "/"
    std::vector<CWildcard> paths; // folder path patterns
};

/// Normalizes one exclusion pattern: spaces and tabs around it and the "/" at its ends are
/// removed ("/build/" is "build"). Returns false with a message when nothing is left.
bool NormalizeExcludePattern(std::string_view pattern, std::string& normalized, std::string& error);

/// Splits an exclusion list separated by ";" (as the settings file holds it) into normalized
/// patterns, skipping empty pieces. Returns false with a message for a piece that normalizes to
/// nothing (such as "/").
bool ParseExcludeList(std::string_view list, std::vector<std::string>& patterns,
                      std::string& error);
