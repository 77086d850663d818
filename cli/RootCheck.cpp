#include "RootCheck.h"

#include "res/Strings.h"

#include <sys/stat.h>

std::string NormalizeRoot(std::string_view typed) {
    std::string root;
    root.reserve(typed.size() + 1);
    for (const char c : typed) {
        if (c == '/' && !root.empty() && root.back() == '/')
            continue;
        root.push_back(c);
    }
    if (!root.empty() && root.back() != '/')
        root.push_back('/');
    return root;
}

bool CheckRoot(const std::string& root, std::string& error) {
    if (root.empty()) {
        error = Str::NoFolderGiven;
        return false;
    }
    struct stat info {};
    if (::stat(root.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    // The string table's text has one "%s" for the folder.
    error = Str::FolderMissing;
    const std::size_t slot = error.find("%s");
    if (slot != std::string::npos)
        error.replace(slot, 2, root);
    return false;
}
