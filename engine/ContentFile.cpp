#include "ContentFile.h"

#include <cerrno>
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
// the stat from blocking the open; the fstat of the descriptor then refuses it.
bool CContentFile::Open(const std::string& path) {
    struct stat before {};
    if (stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode))
        return false;
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

bool CContentFile::Read() {
    while (fill < capacity && !atEnd) {
        const ssize_t n = read(fd, block + fill, capacity - fill);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            atEnd = true;
        fill += static_cast<std::size_t>(n);
    }
    return true;
}

void CContentFile::Carry() noexcept {
    const std::size_t rest = fill - position;
    if (rest > 0 && position > 0)
        std::memmove(block, block + position, rest);
    fill = rest;
    position = 0;
}
