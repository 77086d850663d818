#include "engine/platform/FolderHandles.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// O_PATH: the descriptor only anchors openat; the folder itself is never read through it.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::atomic<bool> noOpenat2{false};

// Opens the folders `path` (no leading or trailing '/') below `at`, refusing a link in any
// component: one call for the whole path with openat2, else one openat per component.
int OpenBelow(int at, const std::string& path) {
    if (!noOpenat2.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = kFolderFlags;
        how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const long fd = syscall(SYS_openat2, at, path.c_str(), &how, sizeof how);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return static_cast<int>(fd);
        noOpenat2.store(true, std::memory_order_relaxed); // an old kernel or a sandbox
    }
    int fd = at;
    for (std::size_t done = 0; done <= path.size();) {
        std::size_t slash = path.find('/', done);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string component = path.substr(done, slash - done);
        const int next = openat(fd, component.c_str(), kFolderFlags | O_NOFOLLOW);
        const int openError = errno;
        if (fd != at)
            close(fd);
        if (next < 0) {
            errno = openError;
            return -1;
        }
        fd = next;
        done = slash + 1;
    }
    return fd;
}

// The end of the next piece of `relative` from `from` that one call can take: whole folders,
// shorter than PATH_MAX.
std::size_t PieceEnd(const std::string& relative, std::size_t from) {
    const std::size_t last = relative.size() - 1; // the final '/'
    if (last - from < PATH_MAX)
        return last;
    const std::size_t cut = relative.rfind('/', from + PATH_MAX - 1);
    return cut > from ? cut : relative.find('/', from); // a single name over PATH_MAX fails anyway
}

} // namespace

CFolderHandles::CFolderHandles(const std::string& leftRoot, const std::string& rightRoot) noexcept
    : roots{&leftRoot, &rightRoot} {}

CFolderHandles::~CFolderHandles() {
    for (const Slot& s : slots)
        close(s.fd);
    for (const int fd : rootFds) {
        if (fd >= 0)
            close(fd);
    }
}

// A root is opened as typed, following a link, as the scan entered it.
int CFolderHandles::Root(int side, int& error) {
    if (rootFds[side] >= 0)
        return rootFds[side];
    const std::string& root = *roots[side];
    rootFds[side] = open(root.empty() ? "." : root.c_str(), kFolderFlags);
    if (rootFds[side] < 0)
        error = errno;
    return rootFds[side];
}

// The cached folder of `side` with the longest `relative` that is a whole-folder prefix of it.
const CFolderHandles::Slot* CFolderHandles::DeepestCached(int side,
                                                          const std::string& relative) const {
    const Slot* best = nullptr;
    for (const Slot& s : slots) {
        if (s.side != side || s.relative.size() > relative.size())
            continue;
        if ((best == nullptr || s.relative.size() > best->relative.size()) &&
            relative.compare(0, s.relative.size(), s.relative) == 0)
            best = &s;
    }
    return best;
}

int CFolderHandles::Open(int side, const std::string& relative, int& error) {
    error = 0;
    const int root = Root(side, error);
    if (root < 0 || relative.empty())
        return root;
    int at = root;
    std::size_t done = 0;
    if (const Slot* cached = DeepestCached(side, relative)) {
        if (cached->relative.size() == relative.size()) {
            const_cast<Slot*>(cached)->lastUse = ++clock;
            return cached->fd;
        }
        at = cached->fd;
        done = cached->relative.size();
    }
    // The rest in as few calls as paths allow; the intermediate descriptors are closed again.
    int fd = at;
    while (done < relative.size()) {
        const std::size_t end = PieceEnd(relative, done);
        const int next = OpenBelow(fd, relative.substr(done, end - done));
        const int openError = errno;
        if (fd != at)
            close(fd);
        if (next < 0) {
            error = openError;
            return -1;
        }
        fd = next;
        done = end + 1;
    }
    return Keep(side, relative, fd);
}

// Stores a new descriptor, closing the least recently used one when the cache is full.
int CFolderHandles::Keep(int side, const std::string& relative, int fd) {
    if (slots.size() >= kCapacity) {
        std::size_t oldest = 0;
        for (std::size_t i = 1; i < slots.size(); ++i) {
            if (slots[i].lastUse < slots[oldest].lastUse)
                oldest = i;
        }
        close(slots[oldest].fd);
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(oldest));
    }
    slots.push_back(Slot{side, relative, fd, ++clock});
    return fd;
}
