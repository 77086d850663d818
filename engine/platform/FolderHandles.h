#pragma once

#include "engine/platform/FolderHandle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// A small cache of open folders for one thread of content comparison. A folder below a root
/// is opened relative to the deepest folder of the same root still in the cache (or the root
/// itself), in pieces of at most kMostPathPerOpen bytes (one call for the usual depth), so no
/// full path is ever walked and any depth the file system allows works. No link is followed
/// below a root where the system can refuse one: a folder replaced by a link since the scan is
/// refused.
///
/// The cache is bounded (kCapacity folders plus the two roots), so that a pool of readers
/// stays well below the default limit of 1024 descriptors (ReaderCount.h keeps the number of
/// readers within the limit); the least recently used folder is closed first. Not thread-safe:
/// each reader thread has its own.
class CFolderHandles {
public:
    /// Folders kept open besides the roots.
    static constexpr std::size_t kCapacity = 12;

    /// Uses `leftRoot` and `rightRoot` (as the engine keeps them: ending with a separator) as the
    /// roots of sides 0 and 1; they must outlive the cache.
    CFolderHandles(const std::string& leftRoot, const std::string& rightRoot) noexcept;
    /// Closes every descriptor.
    ~CFolderHandles();
    CFolderHandles(const CFolderHandles&) = delete;
    CFolderHandles& operator=(const CFolderHandles&) = delete;

    /// The folder `relative` ("" for the root, else ending with a separator) below the root of
    /// `side` (0 or 1), owned by the cache; the folders of the last two calls stay valid
    /// together. Not open, with `error` set, when some component cannot be opened.
    FolderHandle Open(int side, const std::string& relative, int& error);

private:
    struct Slot {
        int side = 0;
        std::string relative; // ends with a separator
        FolderHandle folder;
        std::uint64_t lastUse = 0;
    };
    FolderHandle Root(int side, int& error);
    const Slot* DeepestCached(int side, const std::string& relative) const;
    FolderHandle Keep(int side, const std::string& relative, FolderHandle folder);

    const std::string* roots[2];
    FolderHandle rootFolders[2];
    std::vector<Slot> slots;
    std::uint64_t clock = 0;
};
