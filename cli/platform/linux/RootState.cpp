#include "cli/platform/RootState.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

RootState StateOfRoot(const std::string& root) {
    // The root carries its '/': a file of that name fails with ENOTDIR, a missing one ENOENT.
    struct stat st {};
    const int error = ::stat(root.c_str(), &st) == 0 ? (S_ISDIR(st.st_mode) ? 0 : ENOTDIR) : errno;
    if (error == 0)
        return {RootState::Kind::Folder, {}};
    if (error == ENOENT)
        return {RootState::Kind::Missing, {}};
    if (error == ENOTDIR)
        return {RootState::Kind::NotAFolder, {}};
    return {RootState::Kind::Unreachable, std::strerror(error)};
}
