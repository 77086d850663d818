#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// File access of the settings store: reading a settings file whole, replacing it atomically, and
// removing the temporary copies a killed write can leave. Plain POSIX.

/// Identity of a file's content as far as stat can tell.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

/// The stamp of a stat result.
FileStamp StampOf(const struct stat& st);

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
/// whatever happens meanwhile: the new content goes to an unnamed file in the same folder that
/// gets a name only once complete and synced (a named temporary file where the file system
/// has no unnamed ones). An existing file's permissions and owner are kept; `old` is its stat
/// when `exists`. Fills `stamp` with the new file's stamp. False when nothing was replaced.
bool ReplaceProfileFile(const std::string& target, const std::string& bytes, bool exists,
                        const struct stat& old, FileStamp& stamp);

/// Removes the temporary copies of `target` that writes killed before their end left in its
/// folder. A copy that a running write still holds is kept.
void RemoveLeftoverProfileCopies(const std::string& target);

/// The folder part of a path ("." for a bare name).
std::string ProfileFolderOf(const std::string& path);

/// Test hooks: the read function used for settings files (nullptr restores read(2)), and
/// whether writes use named temporary files even where unnamed ones work.
using ProfileReadFunction = ssize_t (*)(int fd, void* buffer, std::size_t size);
void SetProfileReadFunction(ProfileReadFunction function);
void SetProfileNamedTempFiles(bool named);
