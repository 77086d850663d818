/*
 * Vets a run's paths and tells whether its two roots overlap. CheckRunInputs appends the '/' to
 * the caller's own strings once neither is empty, so they stay changed even when a later check
 * fails. FindRootOverlap is separate from that sequence and compares folder identities, not text.
 */
#include "engine/run/RunChecks.h"

#include "engine/platform/FolderIdentity.h"

#include <sys/stat.h>

#include <algorithm>

#include <cerrno>

std::string WithTrailingSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + '/';
}

bool FolderExists(const std::string& folder) {
    struct stat info {};
    return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string LogFolderOf(const std::string& logName) {
    const std::size_t slash = logName.rfind('/');
    if (slash == std::string::npos)
        return "./";
    // For "/run.log" the slash is at 0, so the empty text plus '/' gives "/".
    return logName.substr(0, slash) + '/';
}

bool IsUsableLogName(const std::string& logName) {
    struct stat info {};
    if (::stat(logName.c_str(), &info) == 0)
        return S_ISREG(info.st_mode);
    // Only ENOENT leaves the name free; another stat failure, such as a denied folder, refuses it.
    // An empty name and "new/" can also give ENOENT but cannot be created as files.
    return errno == ENOENT && !logName.empty() && logName.back() != '/';
}

RunInputCheck CheckRunInputs(std::string& checkRoot, std::string& searchRoot,
                             const std::string& logName) {
    if (checkRoot.empty() || searchRoot.empty())
        return {RunInputFault::NoFolder, {}};
    checkRoot = WithTrailingSlash(checkRoot);
    searchRoot = WithTrailingSlash(searchRoot);
    if (!FolderExists(checkRoot))
        return {RunInputFault::CheckFolderMissing, checkRoot};
    if (!FolderExists(searchRoot))
        return {RunInputFault::SearchFolderMissing, searchRoot};
    if (logName.empty())
        return {};
    if (!FolderExists(LogFolderOf(logName)))
        return {RunInputFault::LogFolderMissing, LogFolderOf(logName)};
    if (!IsUsableLogName(logName))
        return {RunInputFault::LogNotAFile, logName};
    return {};
}

RootOverlap FindRootOverlap(const std::string& checkRoot, const std::string& searchRoot) {
    const std::vector<FileIdentity> check = FolderAncestry(checkRoot);
    const std::vector<FileIdentity> search = FolderAncestry(searchRoot);
    if (check.empty() || search.empty())
        return RootOverlap::None;
    // Equal fronts must be ruled out first: each list also holds the folder itself, so the
    // searches below would report one folder as lying inside itself.
    if (check.front() == search.front())
        return RootOverlap::Same;
    if (std::find(search.begin(), search.end(), check.front()) != search.end())
        return RootOverlap::SearchInsideCheck;
    if (std::find(check.begin(), check.end(), search.front()) != check.end())
        return RootOverlap::CheckInsideSearch;
    return RootOverlap::None;
}
