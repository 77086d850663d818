/*
 * Small path tests and conversions that keep no state and ask the file system afresh on each call.
 */
#include "FolderChecks.h"

#include <sys/stat.h>

#include <cerrno>

std::string WithTrailingSlash(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + '/';
}

bool FolderExists(const std::string& folder)
{
    struct stat info {};
    return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string LogFolderOf(const std::string& logName)
{
    const std::size_t slash = logName.rfind('/');
    if (slash == std::string::npos)
        return "./";
    // For "/run.log" the slash is at 0, which gives "/".
    return logName.substr(0, slash) + '/';
}

bool IsUsableLogName(const std::string& logName)
{
    struct stat info {};
    if (::stat(logName.c_str(), &info) == 0)
        return S_ISREG(info.st_mode);
    // stat reports ENOENT for an empty name too, hence the extra test. A missing parent folder
    // also passes here.
    return errno == ENOENT && !logName.empty() && logName.back() != '/';
}
