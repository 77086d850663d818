#pragma once

#include <string>

/// What a path names, links followed.
enum class PathKind {
    Folder,      ///< A folder.
    RegularFile, ///< A regular file.
    Other,       ///< Something else: a FIFO, socket or device.
    Missing,     ///< Nothing exists under the path.
    Unknown,     ///< It cannot be looked at (no access, a component is not a folder, ...).
};

/// What `path` names (a path as the user typed it, in UTF-8).
PathKind KindOfPath(const std::string& path);
