#pragma once

#include <ctime>
#include <string>
#include <vector>

/// A chain of nested folders below an existing folder, made and removed descriptor by
/// descriptor so that it may reach deeper than a path can name (PATH_MAX).
class DeepFolders {
public:
    /// Creates base/names[0]/names[1]/... and, at the bottom, a file `file` with `bytes` (and
    /// last-write time `mtime` when nonzero). Throws when the file system refuses.
    DeepFolders(std::string base, std::vector<std::string> names, const std::string& file,
                const std::string& bytes, std::time_t mtime = 0);
    /// Removes the chain with everything in it.
    ~DeepFolders();
    DeepFolders(const DeepFolders&) = delete;
    DeepFolders& operator=(const DeepFolders&) = delete;

    /// The chain relative to the base: "names[0]/names[1]/.../" (ending with '/').
    std::string Relative() const;

private:
    std::string base;
    std::vector<std::string> names;
};

/// Removes `name` below the folder open at `dirFd`, with everything in it, descriptor-relative.
void RemoveBelow(int dirFd, const std::string& name);
