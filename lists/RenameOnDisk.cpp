#include "lists/RenameOnDisk.h"

#include "shell/DeepPath.h"

#include <QString>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An entry named in an open folder: the rename works by descriptor, at any depth.
struct Entry {
    int at;
    const char* name;
};

bool Stat(const Entry& entry, struct stat* info) {
    return ::fstatat(entry.at, entry.name, info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool SameEntry(const Entry& a, const Entry& b) {
    struct stat first {};
    struct stat second {};
    return Stat(a, &first) && Stat(b, &second) && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The two names differ in letter case only.
bool CaseOnlyChange(const std::string& a, const std::string& b) {
    const auto text = [](const std::string& name) {
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    };
    return text(a).compare(text(b), Qt::CaseInsensitive) == 0;
}

RenameOutcome Fail(int code, int* error) {
    if (error != nullptr)
        *error = code;
    return code == EEXIST || code == ENOTEMPTY ? RenameOutcome::Taken : RenameOutcome::Failed;
}

RenameOutcome PlainRename(const Entry& from, const Entry& to, int* error) {
    return ::renameat(from.at, from.name, to.at, to.name) == 0 ? RenameOutcome::Renamed
                                                               : Fail(errno, error);
}

// For file systems without RENAME_NOREPLACE.
RenameOutcome RenameWithoutFlag(const Entry& from, const Entry& to, int* error) {
    struct stat info {};
    if (!Stat(from, &info))
        return Fail(errno, error);
    if (!S_ISDIR(info.st_mode)) {
        // link() never replaces; the old name goes only once the new one exists.
        if (::linkat(from.at, from.name, to.at, to.name, 0) != 0)
            return Fail(errno, error);
        ::unlinkat(from.at, from.name, 0);
        return RenameOutcome::Renamed;
    }
    if (Stat(to, &info) || errno != ENOENT)
        return Fail(EEXIST, error);
    return PlainRename(from, to, error);
}

} // namespace

RenameOutcome RenameNoReplace(const std::string& from, const std::string& to, int* error) {
    const CItemFolder fromFolder(from);
    if (!fromFolder.IsOpen())
        return Fail(fromFolder.Error(), error);
    const CItemFolder toFolder(to);
    if (!toFolder.IsOpen())
        return Fail(toFolder.Error(), error);
    const Entry source{fromFolder.Fd(), fromFolder.Name().c_str()};
    const Entry target{toFolder.Fd(), toFolder.Name().c_str()};
    if (::renameat2(source.at, source.name, target.at, target.name, RENAME_NOREPLACE) == 0)
        return RenameOutcome::Renamed;
    const int code = errno;
    const bool sameFolder = from.substr(0, from.rfind('/') + 1) == to.substr(0, to.rfind('/') + 1);
    if (code == EEXIST && sameFolder && CaseOnlyChange(fromFolder.Name(), toFolder.Name()) &&
        SameEntry(source, target)) {
        // Only the letter case differs on a case-insensitive file system: the "existing" entry
        // is the file itself, so a plain rename replaces nothing.
        return PlainRename(source, target, error);
    }
    if (code == EINVAL || code == ENOSYS || code == ENOTSUP)
        return RenameWithoutFlag(source, target, error);
    return Fail(code, error);
}

bool IsValidFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}
