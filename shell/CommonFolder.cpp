/*
 * Shrinks the first path's folder against each path in turn, then cuts the resulting length off
 * all of them.
 */
#include "shell/CommonFolder.h"

#include "engine/PathSeparator.h"

#include <algorithm>

namespace {

// Length of `prefix` cut back to just after its last separator (0 when it has none).
std::size_t WholeFolderLength(const std::string& path, std::size_t length) {
    // The search starts at the last byte inside the prefix, so a separator just behind it does not
    // count.
    const std::size_t slash = path.rfind(kPathSeparator, length == 0 ? 0 : length - 1);
    if (slash == std::string::npos || length == 0)
        return 0;
    return slash + 1;
}

} // namespace

CommonFolder FindCommonFolder(const std::vector<std::string>& paths) {
    CommonFolder result;
    if (paths.empty())
        return result;
    const std::string& first = paths.front();
    std::size_t length = WholeFolderLength(first, first.size());
    for (const std::string& path : paths) {
        const auto limit = std::min(length, path.size());
        const auto diff =
            std::mismatch(first.begin(), first.begin() + static_cast<long>(limit), path.begin());
        const auto same = static_cast<std::size_t>(diff.first - first.begin());
        // For "/a/b/x" and "/a/c/y" the length starts at 5, the bytes differ at 3, and it falls
        // back to 3: "/a/".
        if (same < length)
            length = WholeFolderLength(first, same);
    }
    result.folder = first.substr(0, length);
    // The length never exceeds the size of a path compared above, so substr cannot throw.
    for (const std::string& path : paths)
        result.names.push_back(path.substr(length));
    return result;
}
