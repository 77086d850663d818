#include "shell/Links.h"

#include "shell/FileUri.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Far more than any folder holds links to one file; stops a loop on a strange file system.
constexpr int kMaxLinkNumber = 10000;

} // namespace

std::string LinkName(const std::string& name, int n)
{
    std::string link = "Ссылка на " + name;
    if (n > 1)
        link += " (" + std::to_string(n) + ")";
    return link;
}

bool MakeLink(const std::string& path, std::string* linkPath, std::string* reason)
{
    const std::string absolute = AbsolutePath(path);
    const std::string folder = FolderOfPath(absolute);
    const std::string name = NameOfPath(absolute);
    if (name.empty() || !PathExists(absolute)) {
        if (reason != nullptr)
            *reason = std::strerror(ENOENT);
        return false;
    }
    for (int n = 1; n <= kMaxLinkNumber; ++n) {
        const std::string candidate = folder + LinkName(name, n);
        // The target is the bare name: the link sits beside the file and survives a moved folder.
        if (::symlink(name.c_str(), candidate.c_str()) == 0) {
            if (linkPath != nullptr)
                *linkPath = candidate;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    if (reason != nullptr)
        *reason = std::strerror(errno);
    return false;
}

std::vector<FileOpFailure> MakeLinks(const std::vector<std::string>& paths)
{
    std::vector<FileOpFailure> failed;
    for (const std::string& path : paths) {
        std::string reason;
        if (!MakeLink(path, nullptr, &reason))
            failed.push_back({path, reason});
    }
    return failed;
}
