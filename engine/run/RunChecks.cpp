#include "engine/run/RunChecks.h"

#include "engine/PathSeparator.h"
#include "engine/platform/FolderIdentity.h"
#include "engine/platform/PathKind.h"

#include <algorithm>

namespace {

// Windows takes '/' as a separator too, so a path typed with it is cut there as well.
bool IsSeparator(char c) {
    return c == kPathSeparator || c == '/';
}

} // namespace

bool FolderExists(const std::string& folder) {
    return !folder.empty() && KindOfPath(folder) == PathKind::Folder;
}

std::string LogFolderOf(const std::string& logName) {
    std::size_t slash = logName.size();
    while (slash > 0 && !IsSeparator(logName[slash - 1]))
        --slash;
    if (slash == 0)
        return std::string(".") + kPathSeparator;
    return logName.substr(0, slash - 1) + kPathSeparator;
}

bool IsUsableLogName(const std::string& logName) {
    const PathKind kind = KindOfPath(logName);
    if (kind != PathKind::Missing)
        return kind == PathKind::RegularFile;
    return !logName.empty() && !IsSeparator(logName.back());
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
    if (check.front() == search.front())
        return RootOverlap::Same;
    if (std::find(search.begin(), search.end(), check.front()) != search.end())
        return RootOverlap::SearchInsideCheck;
    if (std::find(check.begin(), check.end(), search.front()) != check.end())
        return RootOverlap::CheckInsideSearch;
    return RootOverlap::None;
}
