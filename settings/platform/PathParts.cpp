/*
 * Splits and joins paths purely as text, without asking the file system whether anything exists.
 * The splitting functions share LastSettingsSeparator, so folder and name are cut at the same
 * place.
 */
#include "settings/platform/PathParts.h"

#include "settings/TextJoin.h"

std::size_t LastSettingsSeparator(std::string_view path) {
    return path.find_last_of(kSettingsSeparators);
}

std::string SettingsFolderOf(const std::string& path) {
    const std::size_t slash = LastSettingsSeparator(path);
    if (slash == std::string::npos) {
#if defined(_WIN32)
        if (path.size() >= 2 && path[1] == ':') // "C:name" lies in drive C's current folder
            return path.substr(0, 2);
#endif
        return ".";
    }
    // A root keeps its separator: "/", "C:\".
    bool root = slash == 0;
#if defined(_WIN32)
    root = root || (slash == 2 && path[1] == ':');
#endif
    // "/etc/a.ini" has its slash at 4 and gives "/etc"; "/a.ini" has it at 0 and keeps one
    // character, "/", instead of an empty folder.
    return path.substr(0, root ? slash + 1 : slash);
}

std::string SettingsNameOf(const std::string& path) {
    const std::size_t slash = LastSettingsSeparator(path);
    // A path that ends in a separator gives an empty name.
    return path.substr(slash == std::string::npos ? 0 : slash + 1);
}

std::string JoinSettingsPath(const std::string& folder, std::string_view name) {
    if (!folder.empty() && kSettingsSeparators.find(folder.back()) != std::string_view::npos)
        return JoinText({folder, name});
    return JoinText({folder, std::string_view(&kSettingsSeparator, 1), name});
}
