/*
 * Reaches entries through a descriptor of their folder instead of through the whole path.
 * CItemFolder splits a path into folder and name and opens the folder with OpenFolderPath, which
 * goes down in pieces when the path is too long. The other functions then use *at calls with that
 * descriptor and the bare name. Most report errors as returned numbers, so errno has to be read
 * before another call can change it.
 */
#include "shell/DeepPath.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Opens `relative` below `base` in pieces short enough for the system, each ending at a '/'.
int OpenInPieces(int base, const std::string& relative) {
    int fd = base;
    std::size_t start = 0;
    while (start < relative.size()) {
        std::size_t end = relative.size();
        if (end - start >= kWholePathLimit) {
            // The last '/' considered is at start + 4094 when the limit is 4096, so a piece has at
            // most 4095 bytes and leaves room for the final zero.
            const std::size_t slash = relative.rfind('/', start + kWholePathLimit - 2);
            // No '/' within reach means a single name longer than a piece, which cannot be split.
            if (slash == std::string::npos || slash < start) {
                ::close(fd);
                errno = ENAMETOOLONG;
                return -1;
            }
            end = slash + 1;
        }
        const int next = ::openat(fd, relative.substr(start, end - start).c_str(), kFolderFlags);
        // Saved because close may overwrite the errno of openat.
        const int error = errno;
        ::close(fd);
        if (next < 0) {
            errno = error;
            return -1;
        }
        fd = next;
        start = end;
    }
    return fd;
}

std::string FolderPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes everything inside the open folder `fd` (readable; taken over and closed). One
// descriptor per level being emptied, never more.
int EmptyFolder(int fd) {
    int first = 0;
    const auto note = [&first](int error) {
        if (first == 0)
            first = error;
    };
    DIR* top = ::fdopendir(fd);
    if (top == nullptr) {
        note(errno);
        ::close(fd);
        return first;
    }
    // Pairs an open folder with its name in the folder below it on the stack. The top folder has
    // no name, as RemoveEntry removes it.
    std::vector<std::pair<DIR*, std::string>> open{{top, {}}};
    while (!open.empty()) {
        DIR* folder = open.back().first;
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // is cleared first.
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) {
            if (errno != 0)
                note(errno);
            // Taken out before pop_back destroys it: the emptied folder is then removed by this
            // name through its parent, now at the back of the stack.
            const std::string name = std::move(open.back().second);
            ::closedir(folder);
            open.pop_back();
            if (!open.empty() &&
                ::unlinkat(::dirfd(open.back().first), name.c_str(), AT_REMOVEDIR) != 0)
                note(errno);
            continue;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const int at = ::dirfd(folder);
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems do not report the type, so it is looked up without following links. If
        // that fails, the entry is treated as a file and unlinkat gives the error.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = ::fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(info.st_mode);
        }
        if (!isFolder) {
            // An entry that has already gone is no failure, as it was to be removed anyway.
            if (::unlinkat(at, name.c_str(), 0) != 0 && errno != ENOENT)
                note(errno);
            continue;
        }
        // O_NOFOLLOW makes the opening fail if the name has become a link since the check, instead
        // of emptying the link's target.
        const int sub = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        DIR* inner = sub >= 0 ? ::fdopendir(sub) : nullptr;
        if (inner == nullptr) {
            if (errno != ENOENT)
                note(errno);
            // Reached with an open `sub` only when fdopendir failed; otherwise closedir closes the
            // descriptor.
            if (sub >= 0)
                ::close(sub);
            continue;
        }
        // The new folder is emptied next; reading its parent resumes where it stopped once this
        // one is popped.
        open.emplace_back(inner, name);
    }
    return first;
}

} // namespace

bool PathTooLongForSystem(const std::string& path) {
    return path.size() >= kWholePathLimit;
}

// "/a/b" opens "/a/" and keeps "b"; "b" alone opens "."; "/a/" opens "/a/" and leaves the name
// empty.
CItemFolder::CItemFolder(const std::string& path) : m_name(NamePart(path)) {
    m_fd = OpenFolderPath(FolderPart(path));
    m_error = m_fd < 0 ? errno : 0;
}

CItemFolder::~CItemFolder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

int OpenFolderPath(const std::string& folder) {
    if (folder.empty())
        return ::open(".", kFolderFlags);
    if (!PathTooLongForSystem(folder))
        return ::open(folder.c_str(), kFolderFlags);
    // The leading '/' is dropped once "/" is open, because openat ignores its descriptor for an
    // absolute path.
    const bool absolute = folder.front() == '/';
    const int base = ::open(absolute ? "/" : ".", kFolderFlags);
    if (base < 0)
        return -1;
    return OpenInPieces(base, folder.substr(absolute ? 1 : 0));
}

int StatEntry(const std::string& path, struct stat* info) {
    const CItemFolder folder(path);
    if (!folder.IsOpen())
        return folder.Error();
    // A path ending in '/' has no name left, so the opened folder itself is examined.
    if (folder.Name().empty())
        return ::fstatat(folder.Fd(), "", info, AT_EMPTY_PATH) == 0 ? 0 : errno;
    return ::fstatat(folder.Fd(), folder.Name().c_str(), info, AT_SYMLINK_NOFOLLOW) == 0 ? 0
                                                                                         : errno;
}

bool EntryExists(const std::string& path) {
    struct stat info {};
    // The empty path is ruled out first, because StatEntry would examine the current folder for it
    // and succeed.
    return !path.empty() && StatEntry(path, &info) == 0;
}

bool EntryVanished(const std::string& path) {
    struct stat info {};
    const int error = StatEntry(path, &info);
    return error == ENOENT || error == ENOTDIR;
}

int ReadLinkTarget(const std::string& path, std::string* target) {
    const CItemFolder folder(path);
    if (!folder.IsOpen())
        return folder.Error();
    // A link target on Linux is shorter than PATH_MAX, so it fits whole.
    std::string buffer(kWholePathLimit, '\0');
    const ssize_t length =
        ::readlinkat(folder.Fd(), folder.Name().c_str(), buffer.data(), buffer.size());
    if (length < 0)
        return errno;
    // readlinkat writes no final zero; the returned length alone marks the end. `target` is left
    // untouched on failure.
    buffer.resize(static_cast<std::size_t>(length));
    *target = std::move(buffer);
    return 0;
}

int RemovalRefused(const std::string& path) {
    const std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return EINVAL;
    // "/a/b/" is cut to "/a/b"; otherwise the folder checked would be the entry itself and not its
    // parent.
    const CItemFolder folder(path.substr(0, end + 1));
    if (!folder.IsOpen())
        return folder.Error();
    // The kernel's own check: it also knows immutable folders and read-only mounts.
    if (::faccessat(folder.Fd(), ".", W_OK | X_OK, 0) != 0)
        return errno;
    const uid_t self = ::geteuid();
    struct stat holder {};
    struct stat entry {};
    // In a sticky folder only root, the folder's owner or the entry's owner may remove an entry.
    // When either lookup fails, this rule is not applied and the result is 0.
    if (self != 0 && ::fstat(folder.Fd(), &holder) == 0 && (holder.st_mode & S_ISVTX) != 0 &&
        holder.st_uid != self &&
        ::fstatat(folder.Fd(), folder.Name().c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        entry.st_uid != self)
        return EPERM;
    return 0;
}

int RemoveEntry(const std::string& path) {
    // A folder may be named with a final '/'; the root never goes.
    const std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return EINVAL;
    const CItemFolder folder(path.substr(0, end + 1));
    if (!folder.IsOpen())
        return folder.Error();
    const char* name = folder.Name().c_str();
    // "." or ".." would name a folder above the one meant.
    if (folder.Name().empty() || folder.Name() == "." || folder.Name() == "..")
        return EINVAL;
    struct stat info {};
    if (::fstatat(folder.Fd(), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(folder.Fd(), name, 0) == 0 ? 0 : errno;
    // Opened for reading because an O_PATH descriptor cannot list a folder. EmptyFolder closes it.
    const int inside = ::openat(folder.Fd(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inside < 0)
        return errno;
    const int emptied = EmptyFolder(inside);
    // Tried even after an error inside, since the folder may be empty all the same, and then the
    // removal counts as done.
    if (::unlinkat(folder.Fd(), name, AT_REMOVEDIR) == 0)
        return 0;
    // If a file inside was refused with EACCES, this call fails with ENOTEMPTY; the earlier error
    // names the real cause.
    return emptied != 0 ? emptied : errno;
}
