#pragma once

#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <string>
#include <vector>

class CMaskList;

/// Enumeration of one folder below a scan root: the engine's folder cursor. A cursor is made
/// for a pending folder and read only when its turn comes (FindFile): one pass over the folder
/// keeps the entries that match the mask and the names of the subfolders to enter, so no folder
/// is ever listed twice. The folder stays open while its entries are handed out, so that each
/// is stat'ed relative to it, when it becomes current (an entry removed after the listing is
/// then seen as gone). Only the cursor being read holds a descriptor; pending ones hold a path.
///
/// Paths are used exactly as given (never canonicalised): the folder read is the root followed
/// by the relative folder without its final '/'.
///
/// Entries that are symbolic links are described by what they point to; a dangling link is
/// described by the link itself. IsLink tells a link apart, so that a caller can avoid entering
/// a linked folder.
class CFolderCursor {
public:
    /// A cursor for the folder `relative` below the root ("" for the root itself, else ending
    /// with '/'). It enters a folder that is a link only when `followLinks` is set (roots as
    /// typed); below a root, a folder replaced by a link after its parent was read is refused.
    CFolderCursor(std::string relative, bool followLinks) noexcept;
    /// Closes the folder.
    ~CFolderCursor();
    CFolderCursor(const CFolderCursor&) = delete;
    CFolderCursor& operator=(const CFolderCursor&) = delete;

    /// Reads the folder below `root` (which ends with '/', or is empty): keeps its entries that
    /// match `mask` and, when `withSubfolders` is set, the names of its subfolders (links
    /// excepted). False when the folder cannot be read or nothing matches; the subfolders are
    /// kept either way.
    bool FindFile(const std::string& root, const CMaskList& mask, bool withSubfolders);
    /// True once FindFile has been called.
    bool IsListed() const noexcept { return listed; }
    /// Makes the next matching entry current. False when the entry it has just made current is
    /// the last one (the caller still processes it).
    bool FindNextFile();
    /// The current entry is "." or "..".
    bool IsDots() const;
    /// The current entry is a folder, or a link to one.
    bool IsDirectory();
    /// The current entry is a symbolic link (to anything, or dangling).
    bool IsLink();
    /// The current entry is a regular file, or a link to one.
    bool IsRegular();
    /// The current entry no longer exists (it was removed after the folder was read).
    bool IsGone();
    /// Name of the current entry.
    const std::string& GetFileName() const;
    /// Moves the name of the current entry out, for a caller that has asked everything else it
    /// needs about the entry: the stat data stay, but the name is empty afterwards.
    std::string TakeFileName() noexcept { return std::move(entries[current].name); }
    /// The folder relative to the root: "" for the root, else ending with '/'.
    const std::string& GetRelativeFolder() const noexcept { return relative; }
    /// Names of the subfolders to enter, in the order the folder listed them.
    const std::vector<std::string>& GetSubfolders() const noexcept { return subfolders; }
    /// Size in bytes of the current entry (of the link's target for a link).
    std::uint64_t GetLength();
    /// Last-write time of the current entry, in whole seconds.
    std::time_t GetLastWriteTime();

private:
    struct Entry {
        std::string name;
        unsigned char type; // d_type from readdir, DT_UNKNOWN when the file system gives none
    };
    bool IsSubfolder(const dirent64& e) const;
    void LoadStatus();
    bool StatEntry(const Entry& e, struct stat& st);

    std::string relative;
    bool followLinks;
    bool listed = false;
    int fd = -1;              // the folder, open from FindFile until destruction, for the stats
    std::vector<Entry> entries;
    std::vector<std::string> subfolders;
    std::size_t next = 0;     // index of the entry FindNextFile makes current
    std::size_t current = 0;  // index of the current entry
    bool statusLoaded = false;
    bool isGone = false;
    bool isDirectory = false;
    bool isLink = false;
    bool isRegular = false;
    std::uint64_t length = 0;
    std::time_t lastWrite = 0;
};
