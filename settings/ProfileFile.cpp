#include "settings/ProfileFile.h"

#include "settings/TextJoin.h"
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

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

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return path.substr(slash == std::string::npos ? 0 : slash + 1);
}

/// Name prefix of the temporary copies of `target`, in its folder.
std::string CopyPrefix(const std::string& target) {
    return JoinText({".", BaseName(target).substr(0, 100), ".tmp-"});
}

std::string RandomSuffix() {
    static std::mt19937 generator{std::random_device{}()};
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
    std::string suffix(6, 'x');
    for (char& c : suffix)
        c = kLetters[pick(generator)];
    return suffix;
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

} // namespace

FileStamp StampOf(const struct stat& st) {
    return FileStamp{st.st_dev, st.st_ino, st.st_size,
                     static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

std::string ProfileFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

bool ReplaceProfileFile(const std::string& target, const std::string& bytes, bool exists,
                        const struct stat& old, FileStamp& stamp) {
    const std::string folder = ProfileFolderOf(target);
    const std::string prefix = CopyPrefix(target);
    std::string named;
    const int fd = OpenNewFile(folder, prefix, named);
    if (fd < 0)
        return false;
    // Held until the new file has replaced the target: a start-up clean-up leaves it alone.
    flock(fd, LOCK_EX);
    bool ok = fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode()) == 0;
    if (ok && exists && (old.st_uid != geteuid() || old.st_gid != getegid()))
        (void)!fchown(fd, old.st_uid, old.st_gid); // only root can; others keep their own ids
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    if (ok && named.empty()) {
        for (int attempt = 0; attempt < 100 && named.empty(); ++attempt) {
            const std::string name = JoinText({folder, "/", prefix, RandomSuffix()});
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
    const std::string folder = ProfileFolderOf(target);
    const std::string prefix = CopyPrefix(target);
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
