#include "engine/platform/FileIdentity.h"

// NTFS gives no cheap key that follows where a file's data lies (a file id is only a record
// number in the master file table, and asking costs an open per file): reads keep name order.
std::uint64_t DiskOrderKey(FolderHandle /*folder*/, const std::string& /*path*/) {
    return 0;
}
