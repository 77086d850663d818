#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

/// Enumeration of the entries of one folder whose names match a mask: the engine's folder
/// cursor. The folder is read completely when the enumeration starts and closed at once, so a
/// deep stack of pending cursors holds no file descriptors. Paths are used exactly as given
/// (never canonicalised): the path of an entry is the folder as given, a '/' unless it already
/// ends with one, and the name.
///
/// Entries that are symbolic links are described by what they point to; a dangling link is
/// described by the link itself. IsLink tells a link apart, so that a caller can avoid entering
/// a linked folder.
class CFolderCursor {
public:
    /// A cursor that enters `folder` arguments that are links only when `followLinks` is set
    /// (roots as typed); below a root, a folder replaced by a link after its parent was read is
    /// refused rather than followed.
    explicit CFolderCursor(bool followLinks = false) noexcept : followLinks(followLinks) {}
    /// Starts an enumeration of `folder`'s entries matching `mask` (see CWildcard), closing any
    /// previous one. False when the folder cannot be read or nothing matches.
    bool FindFile(const std::string& folder, const std::string& mask);
    /// Makes the next entry current. False when the entry it has just made current is the last
    /// one (the caller still processes it).
    bool FindNextFile();
    /// The current entry is "." or "..".
    bool IsDots() const;
    /// The current entry is a folder, or a link to one.
    bool IsDirectory();
    /// The current entry is a symbolic link (to anything, or dangling).
    bool IsLink();
    /// The current entry no longer exists (it was removed after the folder was read).
    bool IsGone();
    /// Name of the current entry.
    const std::string& GetFileName() const;
    /// Full path of the current entry: GetRoot(), '/' unless it ends with one, the name.
    std::string GetFilePath() const;
    /// The enumerated folder, as given to FindFile.
    const std::string& GetRoot() const;
    /// Size in bytes of the current entry (of the link's target for a link).
    std::uint64_t GetLength();
    /// Last-write time of the current entry, in whole seconds.
    std::time_t GetLastWriteTime();

private:
    struct Entry {
        std::string name;
        unsigned char type; // d_type from readdir, DT_UNKNOWN when the file system gives none
    };
    void LoadStatus();

    bool followLinks;
    std::string root;
    std::vector<Entry> entries;
    std::size_t next = 0;     // index of the entry FindNextFile makes current
    std::size_t current = 0;  // index of the current entry
    bool statusLoaded = false;
    bool isGone = false;
    bool isDirectory = false;
    bool isLink = false;
    std::uint64_t length = 0;
    std::time_t lastWrite = 0;
};
