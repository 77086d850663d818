/*
 * Brings a typed root into one form and checks that both roots name folders. CheckRoots() expects
 * roots that NormalizeRoot() has already treated.
 */
#include "RootCheck.h"

#include "res/Strings.h"

#include <sys/stat.h>

std::string NormalizeRoot(std::string_view typed) {
    std::string root;
    root.reserve(typed.size() + 1);
    // "a//b" becomes "a/b" here, and the step after the loop adds the last '/'.
    for (const char c : typed) {
        if (c == '/' && !root.empty() && root.back() == '/')
            continue;
        root.push_back(c);
    }
    if (!root.empty() && root.back() != '/')
        root.push_back('/');
    return root;
}

namespace {

bool IsFolder(const std::string& root, std::string& error) {
    struct stat info {};
    // stat follows symbolic links, so a link to a folder passes.
    if (::stat(root.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    // The string table's text has one "%s" for the folder.
    error = Str::FolderMissing;
    const std::size_t slot = error.find("%s");
    if (slot != std::string::npos)
        error.replace(slot, 2, root);
    return false;
}

} // namespace

bool CheckRoots(const std::string& checkRoot, const std::string& searchRoot, std::string& error) {
    if (checkRoot.empty() || searchRoot.empty()) {
        error = Str::NoFolderGiven;
        return false;
    }
    // Stops at the first bad root, so `error` names that one.
    return IsFolder(checkRoot, error) && IsFolder(searchRoot, error);
}
