#pragma once

#include <string>
#include <vector>

/// The folder shared by a set of paths and each path relative to it.
struct CommonFolder {
    std::string
        folder; ///< Whole folder ending with the separator; empty when the paths share none.
    std::vector<std::string> names; ///< One per path: the path without `folder` in front.
};

/// Finds the common folder of `paths` the way the context menu needs it: the first path's folder
/// (up to and including its last separator, '/' or on Windows '\\'), cut at the first byte
/// where any other path differs and then back to just after the last separator left, so it is
/// always a whole folder. Byte-exact, case-sensitive. An empty list gives an empty result.
CommonFolder FindCommonFolder(const std::vector<std::string>& paths);
