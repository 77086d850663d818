#include "engine/platform/FolderCursor.h"

#include "engine/MaskList.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace {

bool IsDotsName(const char* n) {
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}

// The errors of following a link whose target does not exist.
bool LeadsNowhere(int error) {
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

} // namespace

// statx asked for only the type, size and time does less work than fstatat, which fills
// everything; a kernel or sandbox without statx gets fstatat.
FileIdentity IdentityOf(const struct stat& st) noexcept {
    // The kernel's own device numbers have 12 bits of major and 20 of minor: 32 bits in all.
    const std::uint64_t device =
        ((std::uint64_t{major(st.st_dev)} << 20) | (minor(st.st_dev) & 0xFFFFFu)) & 0xFFFFFFFFu;
    return FileIdentity{device, static_cast<std::uint64_t>(st.st_ino)};
}

int StatAt(int dirFd, const char* name, int flags, struct stat& st) {
    static std::atomic<bool> noStatx{false};
    if (!noStatx.load(std::memory_order_relaxed)) {
        struct statx sx {};
        if (statx(dirFd, name, flags, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_INO, &sx) ==
            0) {
            st.st_mode = sx.stx_mode;
            st.st_ino = static_cast<ino_t>(sx.stx_ino);
            st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
            st.st_size = static_cast<off_t>(sx.stx_size);
            st.st_mtim.tv_sec = sx.stx_mtime.tv_sec;
            st.st_mtim.tv_nsec = sx.stx_mtime.tv_nsec;
            return 0;
        }
        if (errno != ENOSYS && errno != EPERM)
            return -1;
        noStatx.store(true, std::memory_order_relaxed);
    }
    return fstatat(dirFd, name, &st, flags);
}

void CFolderCursor::Clear() noexcept {
    fd = -1;
    entries.clear();
    subfolders.clear();
    next = current = 0;
    statusLoaded = false;
}

int CFolderCursor::List(int fd_, const CMaskList& mask, bool withSubfolders) {
    Clear();
    fd = fd_;
    // getdents64 straight into a large buffer: opendir would add an fstat and two fcntl calls
    // per folder, and read in smaller pieces.
    thread_local std::vector<char> buffer(std::size_t{1} << 16);
    for (;;) {
        const ssize_t got = getdents64(fd, buffer.data(), buffer.size());
        if (got == 0)
            return 0;
        if (got < 0)
            return errno != 0 ? errno : EIO;
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const dirent64*>(buffer.data() + at);
            at += e->d_reclen;
            if (IsDotsName(e->d_name))
                continue;
            if (withSubfolders && IsSubfolder(*e))
                subfolders.emplace_back(e->d_name);
            if (mask.Matches(e->d_name))
                entries.push_back(Entry{e->d_name, e->d_type});
        }
    }
}

// A folder is entered when it is one and not a link to one; d_type answers without a stat on
// the usual file systems. Where it must stat and cannot, the folder is not entered: the
// entry's own stat then tells why.
bool CFolderCursor::IsSubfolder(const dirent64& e) const {
    if (e.d_type != DT_UNKNOWN)
        return e.d_type == DT_DIR;
    struct stat st {};
    return StatAt(fd, e.d_name, AT_SYMLINK_NOFOLLOW, st) == 0 && S_ISDIR(st.st_mode);
}

bool CFolderCursor::FindNextFile() {
    if (next >= entries.size())
        return false;
    current = next++;
    statusLoaded = false;
    return next < entries.size();
}

bool CFolderCursor::IsDirectory() {
    const unsigned char type = entries[current].type;
    if (type != DT_UNKNOWN && type != DT_LNK)
        return type == DT_DIR;
    LoadStatus();
    return isDirectory;
}

bool CFolderCursor::IsLink() {
    const unsigned char type = entries[current].type;
    if (type != DT_UNKNOWN)
        return type == DT_LNK;
    LoadStatus();
    return isLink;
}

bool CFolderCursor::IsRegular() {
    LoadStatus();
    return isRegular;
}

bool CFolderCursor::IsDanglingLink() {
    LoadStatus();
    return isDangling;
}

const std::string& CFolderCursor::GetFileName() const {
    return entries[current].name;
}

int CFolderCursor::StatError() {
    LoadStatus();
    return statError;
}

std::uint64_t CFolderCursor::GetLength() {
    LoadStatus();
    return length;
}

std::time_t CFolderCursor::GetLastWriteTime() {
    LoadStatus();
    return lastWrite;
}

FileIdentity CFolderCursor::GetIdentity() {
    LoadStatus();
    return identity;
}

// A link counts as what it points to; a dangling link keeps its own data.
void CFolderCursor::LoadStatus() {
    if (statusLoaded)
        return;
    statusLoaded = true;
    isDirectory = isLink = isRegular = isDangling = false;
    length = 0;
    lastWrite = 0;
    identity = FileIdentity{};
    struct stat st {};
    statError = fd < 0 ? EBADF : StatEntry(entries[current], st);
    if (statError != 0)
        return;
    isDirectory = S_ISDIR(st.st_mode);
    isRegular = S_ISREG(st.st_mode);
    length = isDirectory ? 0 : static_cast<std::uint64_t>(st.st_size);
    lastWrite = st.st_mtim.tv_sec;
    identity = IdentityOf(st);
}

// Relative to the open folder, so no path is walked again. A link known from d_type is
// followed at once (one call for a working link); other entries are stat'ed as they are and
// followed only when they turn out to be links. Returns 0 or the errno of the entry's own stat.
int CFolderCursor::StatEntry(const Entry& e, struct stat& st) {
    const char* name = e.name.c_str();
    if (e.type == DT_LNK) {
        isLink = true;
        if (StatAt(fd, name, 0, st) == 0)
            return 0;
        const bool nowhere = LeadsNowhere(errno);
        if (StatAt(fd, name, AT_SYMLINK_NOFOLLOW, st) == 0) {
            isDangling = nowhere && S_ISLNK(st.st_mode);
            return 0;
        }
        return errno != 0 ? errno : EIO;
    }
    if (StatAt(fd, name, AT_SYMLINK_NOFOLLOW, st) != 0)
        return errno != 0 ? errno : EIO;
    isLink = S_ISLNK(st.st_mode);
    struct stat target {};
    if (isLink) {
        if (StatAt(fd, name, 0, target) == 0)
            st = target;
        else
            isDangling = LeadsNowhere(errno);
    }
    return 0;
}
