#include "engine/platform/FileIdentity.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>

// One statx asking for nothing but the inode: the scan has just stat'ed the file, so this
// costs no disk access.
std::uint64_t DiskOrderKey(FolderHandle folder, const std::string& path) {
    struct statx sx {};
    if (!folder.IsOpen() || path.size() >= PATH_MAX ||
        statx(static_cast<int>(folder.raw), path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO, &sx) != 0)
        return 0;
    return sx.stx_ino;
}
