#include "engine/platform/FolderIdentity.h"

#include "engine/platform/FolderCursor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A chain this long is a loop of mounts rather than a real tree; stop there.
constexpr std::size_t kMostLevels = std::size_t{1} << 20;
} // namespace

std::vector<FileIdentity> FolderAncestry(const std::string& path) {
    std::vector<FileIdentity> chain;
    int fd = ::open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    while (fd >= 0 && chain.size() < kMostLevels) {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            break;
        const FileIdentity self = IdentityOf(st);
        if (!chain.empty() && chain.back() == self)
            break; // ".." of the file system's root is the root
        chain.push_back(self);
        const int parent = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = parent;
    }
    if (fd >= 0)
        ::close(fd);
    return chain;
}
