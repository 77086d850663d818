#include "settings/platform/ProfileFile.h"

#include "settings/TextJoin.h"
#include "settings/platform/PathParts.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Files larger than this are not read (and so never rewritten): a settings file is a few MB at
// most, even with a long ignore list.
constexpr off_t kMaxFileSize = 64 * 1024 * 1024;

ProfileReadFunction g_read = nullptr;
bool g_namedTempFiles = false;

ssize_t ReadSome(int fd, void* buffer, std::size_t size) {
    return g_read != nullptr ? g_read(fd, buffer, size) : read(fd, buffer, size);
}

/// Reads exactly `bytes.size()` bytes; a failed or short read is a failure, never the end of
/// the file, so that a half-read file is never taken for the whole and written back.
bool ReadExactly(int fd, std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ReadSome(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

/// Gives the complete unnamed file `fd` the name `name`: through the descriptor itself where
/// the process may, else through its /proc entry.
bool LinkUnnamed(int fd, const std::string& name) {
    if (linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    const std::string self = JoinText({"/proc/self/fd/", std::to_string(fd)});
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

/// Opens the file the new content goes to: unnamed where the file system allows it. `named`
/// gets the temporary name of a named file, or stays empty.
int OpenNewFile(const std::string& folder, const std::string& prefix, std::string& named) {
    if (!g_namedTempFiles) {
        const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd;
    }
    named = JoinText({folder, "/", prefix, "XXXXXX"});
    const int fd = mkostemp(named.data(), O_CLOEXEC); // O_CREAT | O_EXCL, unique name
    if (fd < 0)
        named.clear();
    return fd;
}

FileStamp StampOf(const struct stat& st) {
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size),
                     static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

/// Read-only in the Windows sense: no write permission, or no write bit at all (which also
/// stops a process running as root).
bool IsWritable(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

} // namespace

ProfileFileState ProfileFileStateOf(const std::string& path) {
    ProfileFileState state;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        state.kind =
            errno == ENOENT ? ProfileFileState::Kind::Missing : ProfileFileState::Kind::Unknown;
        return state;
    }
    state.kind = S_ISREG(st.st_mode) ? ProfileFileState::Kind::File : ProfileFileState::Kind::Other;
    state.writable = IsWritable(path, st);
    state.mode = st.st_mode & 07777;
    state.owner = st.st_uid;
    state.group = st.st_gid;
    return state;
}

bool ProfileFolderIsWritable(const std::string& folder) {
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && IsWritable(folder, st);
}

bool ProfileFileStamp(const std::string& path, FileStamp& stamp) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return false;
    stamp = StampOf(st);
    return true;
}

std::string ResolveProfileTarget(const std::string& start) {
    std::string path = start;
    for (int depth = 0; depth < 40; ++depth) {
        char buf[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
        if (n < 0)
            return path;
        std::string link(buf, static_cast<std::size_t>(n));
        if (link.front() != '/') {
            const std::size_t slash = path.rfind('/');
            link = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
        }
        path = std::move(link);
    }
    return path;
}

ProfileRead ReadProfileFile(const std::string& path, std::string& bytes, FileStamp& stamp) {
    bytes.clear();
    // O_NONBLOCK: a FIFO in the file's place must not hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ProfileRead::Missing : ProfileRead::Unusable;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileSize;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        ok = ReadExactly(fd, bytes);
    }
    close(fd);
    if (!ok) {
        bytes.clear();
        return ProfileRead::Unusable;
    }
    stamp = StampOf(st);
    return ProfileRead::Loaded;
}

bool ReplaceProfileFile(const std::string& target, const std::string& bytes,
                        const ProfileFileState& old, FileStamp& stamp) {
    const bool exists = old.kind == ProfileFileState::Kind::File;
    const std::string folder = SettingsFolderOf(target);
    const std::string prefix = ProfileCopyPrefix(target);
    std::string named;
    const int fd = OpenNewFile(folder, prefix, named);
    if (fd < 0)
        return false;
    // Held until the new file has replaced the target: a start-up clean-up leaves it alone.
    flock(fd, LOCK_EX);
    bool ok = fchmod(fd, exists ? static_cast<mode_t>(old.mode) : NewFileMode()) == 0;
    if (ok && exists && (old.owner != geteuid() || old.group != getegid()))
        (void)!fchown(fd, old.owner, old.group); // only root can; others keep their own ids
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    if (ok && named.empty()) {
        for (int attempt = 0; attempt < 100 && named.empty(); ++attempt) {
            const std::string name = JoinText({folder, "/", prefix, ProfileCopySuffix()});
            if (LinkUnnamed(fd, name))
                named = name;
            else if (errno != EEXIST)
                break;
        }
        ok = !named.empty();
    }
    ok = ok && rename(named.c_str(), target.c_str()) == 0;
    struct stat st {};
    if (ok && fstat(fd, &st) == 0)
        stamp = StampOf(st);
    if (!ok && !named.empty())
        unlink(named.c_str());
    close(fd);
    if (!ok)
        return false;
    SyncFolder(folder);
    return true;
}

void RemoveLeftoverProfileCopies(const std::string& target) {
    const std::string folder = SettingsFolderOf(target);
    const std::string prefix = ProfileCopyPrefix(target);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string path = JoinText({folder, "/", name});
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // A write still running holds its lock; a killed one released it with its process.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(path.c_str());
        close(fd);
    }
    closedir(dir);
}

void SetProfileReadFunction(ProfileReadFunction function) {
    g_read = function;
}

void SetProfileNamedTempFiles(bool named) {
    g_namedTempFiles = named;
}
