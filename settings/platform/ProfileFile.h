#pragma once

#include <cstdint>
#include <string>

// File access of the settings store: the file's state, reading it whole, replacing it
// atomically, and removing the temporary copies a killed write can leave. Each system has its
// own implementation (platform/linux, platform/windows); the store's rules stay above.

/// Identity of a file's content as far as the file system tells: its volume and file id, its
/// size and its last-write time.
struct FileStamp {
    std::uint64_t volume = 0;
    std::uint64_t id = 0;
    std::uint64_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

/// What is at a path, and whether this process may write to it.
struct ProfileFileState {
    enum class Kind {
        Missing, ///< nothing of that name
        File,    ///< a regular file
        Other,   ///< a folder, a device, a pipe: never read or replaced
        Unknown, ///< the system could not tell (no access to the folder, a bad name)
    };
    Kind kind = Kind::Missing;
    /// A write may replace it: write permission and no read-only mark (a missing file: false).
    bool writable = false;
    /// What a replacement keeps of it: Linux's mode, owner and group; Windows' attributes.
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

/// The state of the entry at `path` (links followed).
ProfileFileState ProfileFileStateOf(const std::string& path);

/// Whether a new file can be made in `folder` (a folder this process may write to).
bool ProfileFolderIsWritable(const std::string& folder);

/// The stamp of the file at `path`; false when there is no such entry or it cannot be checked.
bool ProfileFileStamp(const std::string& path, FileStamp& stamp);

/// The file a write must replace: `path` with every link on the way to it followed.
std::string ResolveProfileTarget(const std::string& path);

/// What reading a settings file found.
enum class ProfileRead {
    Missing,  ///< no file of that name: reads as empty, may be created
    Loaded,   ///< the whole file was read
    Unusable, ///< there but not usable (unreadable, a read failed, not a regular file, too
              ///< large): it must not be rewritten
};

/// Reads the whole file at `path` into `bytes` and its stamp into `stamp`.
ProfileRead ReadProfileFile(const std::string& path, std::string& bytes, FileStamp& stamp);

/// Replaces `target` with `bytes` so that it is always either the old or the new content,
/// whatever happens meanwhile: the new content goes to a file in the same folder that takes
/// the target's name in one step only once complete and flushed to the disk. While it is being
/// written, that copy is locked against the clean-up of other processes. `old` is the target's
/// state (its permissions or attributes are kept when it exists). Fills `stamp` with the new
/// file's stamp. False when nothing was replaced.
bool ReplaceProfileFile(const std::string& target, const std::string& bytes,
                        const ProfileFileState& old, FileStamp& stamp);

/// Removes the temporary copies of `target` that writes killed before their end left in its
/// folder. A copy that a running write still holds is kept.
void RemoveLeftoverProfileCopies(const std::string& target);

/// The name prefix of the temporary copies of `target`, in its folder (six letters follow).
std::string ProfileCopyPrefix(const std::string& target);
/// Six random letters and digits for a copy's name.
std::string ProfileCopySuffix();

/// Test hook: whether writes use named temporary files even where unnamed ones work (Windows
/// has no unnamed files: there they always do).
void SetProfileNamedTempFiles(bool named);

#if !defined(_WIN32)
#include <sys/types.h>
/// Test hook: the read function used for settings files (nullptr restores read(2)).
using ProfileReadFunction = ssize_t (*)(int fd, void* buffer, std::size_t size);
void SetProfileReadFunction(ProfileReadFunction function);
#endif
