/*
 * Builds the per-user settings and state paths from a supplied environment lookup, and checks or
 * creates folders on disk. Both paths go through BaseFolder, which turns to HomeFolder only when
 * the XDG variable is unset or not absolute. Building a path creates nothing; that takes a call to
 * MakeFolders.
 */
#include "settings/platform/UserFolders.h"

#include "settings/platform/PathParts.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kFolderName = "/pairview";

std::string HomeFolder(const EnvironmentLookup& environment) {
    const char* home = environment("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    // Reached when HOME is unset, empty or relative.
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

/// An XDG base folder: the variable when it holds an absolute path, else HOME + fallback.
std::string BaseFolder(const EnvironmentLookup& environment, const char* variable,
                       const char* fallback) {
    const char* value = environment(variable);
    if (value != nullptr && value[0] == '/')
        return value;
    std::string home = HomeFolder(environment);
    // The fallback brings its own slash: "/home/u/" gives "/home/u/.config", and "/" gives
    // "/.config", not "//.config".
    if (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return (home == "/" ? std::string() : home) + fallback;
}

} // namespace

const char* ProcessEnvironment(const char* name) {
    return std::getenv(name);
}

std::string UserSettingsFolder(const EnvironmentLookup& environment) {
    return BaseFolder(environment, "XDG_CONFIG_HOME", "/.config") + kFolderName;
}

std::string UserStateFolder(const EnvironmentLookup& environment) {
    return BaseFolder(environment, "XDG_STATE_HOME", "/.local/state") + kFolderName;
}

std::string CanonicalFolder(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

bool FolderIsWritable(const std::string& folder) {
    struct stat st {};
    // For root, access() passes even without write bits, so the mode is tested too.
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0222) != 0 &&
           access(folder.c_str(), W_OK) == 0;
}

bool MakeFolders(const std::string& folder) {
    std::vector<std::string> missing;
    std::string at = folder;
    struct stat st {};
    // Collects deepest first: with only /a present, /a/b/c gives {/a/b/c, /a/b}, hence the reverse
    // loop below.
    while (at.size() > 1 && stat(at.c_str(), &st) != 0) {
        missing.push_back(at);
        at = SettingsFolderOf(at);
    }
    // EEXIST is tolerated because another process may create the level meanwhile; the final stat
    // still rejects a non-folder.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
