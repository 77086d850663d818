#include "shell/Links.h"

#include "shell/DeepPath.h"
#include "shell/FileUri.h"
#include "shell/SystemErrors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more than any folder holds links to one file; stops a loop on a strange file system.
constexpr int kMaxLinkNumber = 10000;

} // namespace

std::string LinkName(const std::string& name, int n) {
    std::string link = "Ссылка на " + name;
    if (n > 1)
        link += " (" + std::to_string(n) + ")";
    return link;
}

bool MakeLink(const std::string& path, std::string* linkPath, std::string* reason,
              std::string* detail) {
    const auto fail = [reason, detail](int error) {
        const FileOpFailure failure = FailureFromErrno({}, error);
        if (reason != nullptr)
            *reason = failure.reason;
        if (detail != nullptr)
            *detail = failure.detail;
        return false;
    };
    const std::string absolute = AbsolutePath(path);
    // Made in the item's folder by descriptor, so that the depth of the path does not matter.
    const CItemFolder folder(absolute);
    const std::string& name = folder.Name();
    if (!folder.IsOpen())
        return fail(folder.Error());
    struct stat info {};
    if (name.empty() || ::fstatat(folder.Fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(ENOENT);
    for (int n = 1; n <= kMaxLinkNumber; ++n) {
        const std::string candidate = LinkName(name, n);
        // The target is the bare name: the link sits beside the file and survives a moved folder.
        if (::symlinkat(name.c_str(), folder.Fd(), candidate.c_str()) == 0) {
            if (linkPath != nullptr)
                *linkPath = FolderOfPath(absolute) + candidate;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    return fail(errno);
}

std::vector<FileOpFailure> MakeLinks(const std::vector<std::string>& paths) {
    std::vector<FileOpFailure> failed;
    for (const std::string& path : paths) {
        FileOpFailure failure{path, {}, {}};
        if (!MakeLink(path, nullptr, &failure.reason, &failure.detail))
            failed.push_back(std::move(failure));
    }
    return failed;
}
