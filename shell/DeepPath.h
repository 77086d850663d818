#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <sys/stat.h>

// Paths of any depth. The system refuses every call that takes a whole path of PATH_MAX bytes
// or more, yet a file system holds deeper entries. The calls here reach an entry through its
// folder, opened piece by piece, and act on it by descriptor, so depth never matters. Plain
// C++ (no Qt), like the engine.

/// The length from which a whole path is refused by the system (and by every desktop program
/// that opens files by path).
inline constexpr std::size_t kWholePathLimit = PATH_MAX;

/// True when `path` is too long to be handed over whole: to the system, to another program, to
/// GIO or to a file manager.
bool PathTooLongForSystem(const std::string& path);

/// The folder holding the last element of a path, open for descriptor-relative calls.
class CItemFolder {
public:
    /// Opens the folder of `path` ("." for a path without '/'); Error() tells why it failed.
    explicit CItemFolder(const std::string& path);
    /// Closes the folder.
    ~CItemFolder();
    CItemFolder(const CItemFolder&) = delete;
    CItemFolder& operator=(const CItemFolder&) = delete;

    /// True when the folder is open.
    bool IsOpen() const { return m_fd >= 0; }
    /// The folder's descriptor (opened with O_PATH: for *at calls only); -1 when not open.
    int Fd() const { return m_fd; }
    /// The last element of the path.
    const std::string& Name() const { return m_name; }
    /// The error number of the failed opening; 0 when open.
    int Error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
    std::string m_name;
};

/// Opens the folder `folder` (any length; followed through links like a whole path would be)
/// with O_PATH; the descriptor or -1 with errno set.
int OpenFolderPath(const std::string& folder);
/// lstat of `path` at any depth: 0, or the error number.
int StatEntry(const std::string& path, struct stat* info);
/// True when something (a dangling link included) exists at `path`.
bool EntryExists(const std::string& path);
/// True only for a definite "not there" (ENOENT, ENOTDIR): an entry that cannot be reached for
/// another reason (no access to a folder above) is not taken for gone.
bool EntryVanished(const std::string& path);
/// The target of the symbolic link `path`: 0, or the error number.
int ReadLinkTarget(const std::string& path, std::string* target);
/// 0 when the folder holding `path` lets the entry be removed or moved away; else why not:
/// EACCES or EPERM (no write permission, an immutable folder, a sticky folder where the entry
/// and the folder belong to others), EROFS, or the error met opening the folder. A final '/'
/// is allowed. Says nothing about what lies inside a folder entry.
int RemovalRefused(const std::string& path);
/// Deletes `path` for good: a file or link is unlinked, a folder removed with everything in it
/// (links inside removed, never followed), at any depth; a final '/' is allowed; the root and a
/// path ending in "." or ".." are refused. 0, or the first error number met; what could be
/// removed is removed even then.
int RemoveEntry(const std::string& path);
