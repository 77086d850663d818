#pragma once

#include "engine/FileRecord.h"

#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <string>
#include <vector>

class CMaskList;

/// The listing of one open folder: one pass over the folder keeps the entries that match the
/// mask and the names of the subfolders to enter, so no folder is ever listed twice. Entries are
/// stat'ed relative to the folder's descriptor when they become current (an entry removed after
/// the listing is then seen as gone). The cursor does not own the descriptor; its owner keeps it
/// open while the entries are handed out. One cursor is reused from folder to folder.
///
/// Entries that are symbolic links are described by what they point to; a dangling link is
/// described by the link itself. IsLink tells a link apart, so that a caller can avoid entering
/// a linked folder. "." and ".." are never listed.
class CFolderCursor {
public:
    /// Lists the folder open at `fd`: keeps its entries that match `mask` and, when
    /// `withSubfolders` is set, the names of its subfolders (links excepted). Returns 0, or the
    /// errno of a listing that failed part way (what was listed until then is kept).
    int List(int fd, const CMaskList& mask, bool withSubfolders);
    /// Makes the next matching entry current. False when the entry it has just made current is
    /// the last one (the caller still processes it), and when there is none.
    bool FindNextFile();
    /// True while entries remain that FindNextFile has not yet made current.
    bool HasMore() const noexcept { return next < entries.size(); }
    /// The current entry is a folder, or a link to one.
    bool IsDirectory();
    /// The current entry is a symbolic link (to anything, or dangling).
    bool IsLink();
    /// The current entry is a regular file, or a link to one.
    bool IsRegular();
    /// The current entry is a symbolic link whose target does not exist (or is a loop of links).
    bool IsDanglingLink();
    /// 0 when the current entry could be stat'ed, else the errno (ENOENT: removed since the
    /// listing; EACCES: the folder cannot be searched).
    int StatError();
    /// Name of the current entry.
    const std::string& GetFileName() const;
    /// Moves the name of the current entry out, for a caller that has asked everything else it
    /// needs about the entry: the stat data stay, but the name is empty afterwards.
    std::string TakeFileName() noexcept { return std::move(entries[current].name); }
    /// Names of the subfolders to enter, in the order the folder listed them.
    std::vector<std::string>& Subfolders() noexcept { return subfolders; }
    /// Size in bytes of the current entry (of the link's target for a link).
    std::uint64_t GetLength();
    /// Last-write time of the current entry, in whole seconds.
    std::time_t GetLastWriteTime();
    /// Which file the current entry is (of the link's target for a link).
    FileIdentity GetIdentity();
    /// Forgets the listing (the capacity is kept for the next folder).
    void Clear() noexcept;

private:
    struct Entry {
        std::string name;
        unsigned char type; // d_type from readdir, DT_UNKNOWN when the file system gives none
    };
    bool IsSubfolder(const dirent64& e) const;
    void LoadStatus();
    int StatEntry(const Entry& e, struct stat& st);

    int fd = -1; // the folder listed last; owned by the caller
    std::vector<Entry> entries;
    std::vector<std::string> subfolders;
    std::size_t next = 0;    // index of the entry FindNextFile makes current
    std::size_t current = 0; // index of the current entry
    bool statusLoaded = false;
    int statError = 0;
    bool isDirectory = false;
    bool isLink = false;
    bool isRegular = false;
    bool isDangling = false;
    std::uint64_t length = 0;
    std::time_t lastWrite = 0;
    FileIdentity identity;
};

/// stat relative to a folder descriptor, asking only for type, size, time and identity (statx
/// where the kernel has it, else fstatat). Only st_mode, st_size, st_mtim, st_dev and st_ino are
/// filled in. Returns 0 or -1 with errno set.
int StatAt(int dirFd, const char* name, int flags, struct stat& st);

/// The identity of the file `st` describes; its device number fits 32 bits.
FileIdentity IdentityOf(const struct stat& st) noexcept;
