#include "shell/Links.h"

#include "shell/FileUri.h"
#include "shell/SystemErrors.h"

#include <cerrno>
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

bool MakeLink(const std::string& path, std::string* linkPath, std::string* reason,
              std::string* detail)
{
    const auto fail = [reason, detail](int error) {
        const FileOpFailure failure = FailureFromErrno({}, error);
        if (reason != nullptr)
            *reason = failure.reason;
        if (detail != nullptr)
            *detail = failure.detail;
        return false;
    };
    const std::string absolute = AbsolutePath(path);
    const std::string folder = FolderOfPath(absolute);
    const std::string name = NameOfPath(absolute);
    if (name.empty() || !PathExists(absolute))
        return fail(ENOENT);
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
    return fail(errno);
}

std::vector<FileOpFailure> MakeLinks(const std::vector<std::string>& paths)
{
    std::vector<FileOpFailure> failed;
    for (const std::string& path : paths) {
        FileOpFailure failure{path, {}, {}};
        if (!MakeLink(path, nullptr, &failure.reason, &failure.detail))
            failed.push_back(std::move(failure));
    }
    return failed;
}
