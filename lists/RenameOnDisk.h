#pragma once

#include <string>

/// Outcome of renaming one file or folder on disk.
enum class RenameOutcome {
    Renamed, ///< Done.
    Taken,   ///< Another file or folder already has the new name; nothing changed.
    Failed,  ///< The system refused; nothing changed (see the error number).
};

/// Renames `from` to `to` (full paths of any length, bytes; the work is done relative to their
/// folders) without ever replacing an existing entry:
/// renameat2 with RENAME_NOREPLACE; where the file system lacks it, a hard link and an unlink
/// for files, and a plain rename for folders only after making sure the new name is free. A
/// change of letter case alone works on case-insensitive file systems too. `error` gets errno
/// on failure.
RenameOutcome RenameNoReplace(const std::string& from, const std::string& to, int* error);

/// Whether `name` may name a file: not empty, not "." or "..", and no '/' or NUL byte in it.
bool IsValidFileName(const std::string& name);
