/*
 * Sorts a path by a single stat call, which follows links, so a dangling link comes back as
 * Missing.
 */
#include "engine/platform/PathKind.h"

#include <cerrno>
#include <sys/stat.h>

PathKind KindOfPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? PathKind::Missing : PathKind::Unknown;
    if (S_ISDIR(info.st_mode))
        return PathKind::Folder;
    return S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::Other;
}
