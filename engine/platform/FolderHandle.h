#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// An open folder that names are opened relative to: a descriptor on Linux, a handle on
/// Windows. A plain value; whoever opened it closes it with CloseFolder.
struct FolderHandle {
    std::intptr_t raw = -1; ///< The system's value; -1 when nothing is open.

    /// Whether a folder is open.
    bool IsOpen() const noexcept { return raw != -1; }
    friend bool operator==(FolderHandle a, FolderHandle b) noexcept { return a.raw == b.raw; }
};

/// The handle under which a name is a whole path (relative to the current folder, or
/// absolute) rather than a name in an open folder.
FolderHandle PathsFolder() noexcept;

/// Opens a side's root to list it, following a link (the user named it). Not open on failure,
/// with `error` set.
FolderHandle OpenRootFolder(const std::string& path, int& error);
/// Opens the folder `name` of `parent` to list it, refusing a link (a folder replaced by one
/// since its parent was listed fails as gone). Not open on failure, with `error` set.
FolderHandle OpenChildFolder(FolderHandle parent, const std::string& name, int& error);
/// Opens a root that is only an anchor for opens below it (never listed), following a link.
FolderHandle OpenAnchorFolder(const std::string& path, int& error);
/// Opens the folder `path` below `at` (names joined by kPathSeparator, none at either end, at
/// most kMostPathPerOpen bytes) as an anchor, refusing links where the system can tell them.
FolderHandle OpenFoldersBelow(FolderHandle at, const std::string& path, int& error);
/// The longest relative path one OpenFoldersBelow takes.
extern const std::size_t kMostPathPerOpen;
/// Closes a folder opened here; a handle that is not open is left alone.
void CloseFolder(FolderHandle folder) noexcept;

/// 0 when the entry `name` of `folder` can be looked at (not following a link), else the
/// error: tells a folder that cannot be searched from a subfolder that cannot be read.
int EntryLookError(FolderHandle folder, const std::string& name);
