/*
 * Wraps the Linux reads for file content: one try that takes only what the page cache holds, and a
 * waiting read for when that fails with EAGAIN.
 */
#include "engine/platform/CachedRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

ssize_t ReadIfCached(int fd, void* buffer, std::size_t length, std::uint64_t offset) noexcept {
    iovec part{buffer, length};
    for (;;) {
        // For preadv2 an offset of -1 means the file's own position, which the read then advances.
        const off_t at = offset == kAtFilePosition ? -1 : static_cast<off_t>(offset);
        const ssize_t n = preadv2(fd, &part, 1, at, RWF_NOWAIT);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        // An old kernel or a file system without non-blocking reads: the read must wait.
        if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL)
            errno = EAGAIN;
        return -1;
    }
}

ssize_t ReadAt(int fd, void* buffer, std::size_t length, std::uint64_t offset) noexcept {
    for (;;) {
        // pread refuses a negative offset instead, so reading at the file's position needs plain
        // read.
        const ssize_t n = offset == kAtFilePosition
                              ? read(fd, buffer, length)
                              : pread(fd, buffer, length, static_cast<off_t>(offset));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool MoveFilePosition(int fd, std::uint64_t offset) noexcept {
    return lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

void AdviseSequential(int fd) noexcept {
    // Length 0 stretches the advice to the end of the file.
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}
