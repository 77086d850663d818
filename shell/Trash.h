#pragma once

#include <optional>
#include <string>
#include <vector>

/// One path that a file operation could not handle, and why.
struct FileOpFailure {
    std::string path;   ///< The path as given.
    std::string reason; ///< Why, in the UI language (UTF-8); may be empty.
    std::string detail; ///< The system's own message, as it gave it; may be empty.
    /// Nonzero (an error number, see RemovalRefused) when the item's folder lets nothing be
    /// removed from it, so that deleting it for good would fail as well.
    int folderRefuses = 0;
};

/// Moves `path` to the user's trash; nothing when it worked or the path no longer exists,
/// else the failure (also for a path too long for the trash), which tells whether the item's
/// folder refuses its removal. Safe to call from any thread.
std::optional<FileOpFailure> TrashOne(const std::string& path);
/// Deletes `path` for good (as DeletePermanently); nothing when it is gone, else the failure.
/// Safe to call from any thread.
std::optional<FileOpFailure> DeleteOne(const std::string& path);
/// Moves each of `paths` to the user's trash (the freedesktop trash, through GIO), one by one.
/// Returns the paths the trash did not take; paths that no longer exist are not failures.
std::vector<FileOpFailure> TrashFiles(const std::vector<std::string>& paths);
/// Deletes each of `paths` for good: a file or symbolic link is unlinked, a folder removed with
/// its contents (links inside are removed, never followed), at any depth. Returns the paths not
/// deleted.
std::vector<FileOpFailure> DeletePermanently(const std::vector<std::string>& paths);
