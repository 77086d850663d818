#include "engine/platform/ContentFile.h"

#include "engine/platform/CachedRead.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CContentFile::CContentFile(unsigned char* buffer, std::size_t size) noexcept
    : block(buffer), capacity(size) {}

CContentFile::~CContentFile() {
    if (fd >= 0)
        close(fd);
}

// Opening a FIFO would release a writer waiting for a reader, and opening a device can act on
// it, so only regular files are opened. O_NONBLOCK keeps a FIFO that replaced the file since
// the stat from blocking the open; the fstat of the descriptor then refuses it. Reads of a
// regular file do not heed O_NONBLOCK, so it stays set; one that would block is not read.
bool CContentFile::Open(int dirFd, const char* name, bool knownRegular) {
    struct stat st {};
    if (!knownRegular) {
        if (fstatat(dirFd, name, &st, 0) != 0) {
            error = errno;
            // A link whose target is missing is said as such, as the scan says it.
            if (error == ENOENT && fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode))
                error = kUnreadDanglingLink;
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = kNotRegularFile;
            return false;
        }
    }
    fd = openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return false;
    }
    if (fstat(fd, &st) != 0) {
        error = errno;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = kNotRegularFile;
        return false;
    }
    sizeAtOpen = static_cast<std::uint64_t>(st.st_size);
    // Read-ahead advice pays only for files that take more than one read.
    if (static_cast<std::uint64_t>(st.st_size) > capacity)
        AdviseSequential(fd);
    return true;
}

bool CContentFile::Open(const std::string& path, bool knownRegular) {
    return Open(AT_FDCWD, path.c_str(), knownRegular);
}

// Some file systems could still refuse a non-blocking read; then the flag goes.

// Most files fit in one read, and the read that would then return nothing costs as much
// again: a short read that reaches the size the file had when opened is taken as the end.
// Files whose size says nothing (procfs and the like give 0) are read until a read returns
// nothing, and a read that falls short of the size never ends the file.
bool CContentFile::Read() {
    while (fill < capacity && !atEnd) {
        // A file that would block a read (such as /proc/kmsg, which waits for the next kernel
        // message) is not read: waiting could last forever, and no stop could end the wait.
        const ssize_t n = cachedOnly
                              ? ReadIfCached(fd, block + fill, capacity - fill, kAtFilePosition)
                              : ReadAt(fd, block + fill, capacity - fill, kAtFilePosition);
        if (n < 0) {
            error = cachedOnly && errno == EAGAIN ? kWouldBlock : errno;
            return false;
        }
        const auto got = static_cast<std::size_t>(n);
        offset += got;
        meter.Add(got);
        atEnd = got == 0 || (got < capacity - fill && sizeAtOpen > 0 && offset >= sizeAtOpen);
        fill += got;
    }
    return true;
}

bool CContentFile::SkipTo(std::uint64_t bytes) noexcept {
    if (!MoveFilePosition(fd, bytes)) {
        error = errno;
        return false;
    }
    offset = bytes;
    fill = 0;
    position = 0;
    atEnd = false;
    return true;
}

void CContentFile::Carry() noexcept {
    const std::size_t rest = fill - position;
    if (rest > 0 && position > 0)
        std::memmove(block, block + position, rest);
    fill = rest;
    position = 0;
}
