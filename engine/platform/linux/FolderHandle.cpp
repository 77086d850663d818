#include "engine/platform/FolderHandle.h"

#include "engine/platform/SystemError.h"
#include "engine/platform/linux/StatAt.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// O_PATH: an anchor only anchors openat; the folder itself is never read through it.
constexpr int kAnchorFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
// Below a root no link is followed: a folder replaced by a link since its parent was listed
// fails with ELOOP instead of taking the scan elsewhere.
constexpr int kChildFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::atomic<bool> noOpenat2{false};

int Fd(FolderHandle h) {
    return static_cast<int>(h.raw);
}

FolderHandle Handle(int fd) {
    return FolderHandle{fd < 0 ? -1 : fd};
}

FolderHandle Opened(int fd, int& error) {
    if (fd < 0)
        error = LastSystemError();
    return Handle(fd);
}

} // namespace

const std::size_t kMostPathPerOpen = PATH_MAX - 1;

FolderHandle PathsFolder() noexcept {
    return FolderHandle{AT_FDCWD};
}

FolderHandle OpenRootFolder(const std::string& path, int& error) {
    return Opened(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), error);
}

FolderHandle OpenChildFolder(FolderHandle parent, const std::string& name, int& error) {
    return Opened(openat(Fd(parent), name.c_str(), kChildFlags), error);
}

FolderHandle OpenAnchorFolder(const std::string& path, int& error) {
    return Opened(open(path.empty() ? "." : path.c_str(), kAnchorFlags), error);
}

// Refuses a link in any component: one call for the whole path with openat2, else one openat
// per component.
FolderHandle OpenFoldersBelow(FolderHandle at, const std::string& path, int& error) {
    if (!noOpenat2.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = kAnchorFlags;
        how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const long fd = syscall(SYS_openat2, Fd(at), path.c_str(), &how, sizeof how);
        if (fd >= 0)
            return Handle(static_cast<int>(fd));
        if (errno != ENOSYS && errno != EPERM) {
            error = LastSystemError();
            return FolderHandle{};
        }
        noOpenat2.store(true, std::memory_order_relaxed); // an old kernel or a sandbox
    }
    int fd = Fd(at);
    for (std::size_t done = 0; done <= path.size();) {
        std::size_t slash = path.find('/', done);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string component = path.substr(done, slash - done);
        const int next = openat(fd, component.c_str(), kAnchorFlags | O_NOFOLLOW);
        const int openError = LastSystemError();
        if (fd != Fd(at))
            close(fd);
        if (next < 0) {
            error = openError;
            return FolderHandle{};
        }
        fd = next;
        done = slash + 1;
    }
    return Handle(fd);
}

void CloseFolder(FolderHandle folder) noexcept {
    if (folder.IsOpen() && folder.raw != AT_FDCWD)
        close(Fd(folder));
}

int EntryLookError(FolderHandle folder, const std::string& name) {
    struct stat st {};
    return StatAt(Fd(folder), name.c_str(), AT_SYMLINK_NOFOLLOW, st) == 0 ? 0 : LastSystemError();
}
