#include "lists/RenameOnDisk.h"

#include <QString>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SameEntry(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The last elements of the two paths differ in letter case only.
bool CaseOnlyChange(const std::string& a, const std::string& b)
{
    const auto name = [](const std::string& path) {
        const std::string last = path.substr(path.rfind('/') + 1);
        return QString::fromUtf8(last.data(), static_cast<qsizetype>(last.size()));
    };
    return a.substr(0, a.rfind('/')) == b.substr(0, b.rfind('/')) &&
           name(a).compare(name(b), Qt::CaseInsensitive) == 0;
}

RenameOutcome Fail(int code, int* error)
{
    if (error != nullptr)
        *error = code;
    return code == EEXIST || code == ENOTEMPTY ? RenameOutcome::Taken : RenameOutcome::Failed;
}

// For file systems without RENAME_NOREPLACE.
RenameOutcome RenameWithoutFlag(const std::string& from, const std::string& to, int* error)
{
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0)
        return Fail(errno, error);
    if (!S_ISDIR(info.st_mode)) {
        // link() never replaces; the old name goes only once the new one exists.
        if (::link(from.c_str(), to.c_str()) != 0)
            return Fail(errno, error);
        ::unlink(from.c_str());
        return RenameOutcome::Renamed;
    }
    if (::lstat(to.c_str(), &info) == 0 || errno != ENOENT)
        return Fail(EEXIST, error);
    return ::rename(from.c_str(), to.c_str()) == 0 ? RenameOutcome::Renamed : Fail(errno, error);
}

} // namespace

RenameOutcome RenameNoReplace(const std::string& from, const std::string& to, int* error)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return RenameOutcome::Renamed;
    const int code = errno;
    if (code == EEXIST && CaseOnlyChange(from, to) && SameEntry(from, to)) {
        // Only the letter case differs on a case-insensitive file system: the "existing" entry
        // is the file itself, so a plain rename replaces nothing.
        return ::rename(from.c_str(), to.c_str()) == 0 ? RenameOutcome::Renamed
                                                       : Fail(errno, error);
    }
    if (code == EINVAL || code == ENOSYS || code == ENOTSUP)
        return RenameWithoutFlag(from, to, error);
    return Fail(code, error);
}

bool IsValidFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}
