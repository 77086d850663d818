#include "settings/SettingsLocation.h"

#include "settings/ProfileStore.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef PAIRVIEW_INSTALL_BINDIR
#define PAIRVIEW_INSTALL_BINDIR "/usr/local/bin"
#endif

namespace {

constexpr const char* kFolderName = "pairview";
constexpr const char* kProfileName = "pairview.INI";
constexpr const char* kLogName = "Compare.log";

std::string g_defaultLogPath;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// The canonical form of an existing folder, or the path itself.
std::string Canonical(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string HomeFolder(const EnvironmentLookup& environment) {
    const char* home = environment("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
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
    if (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return (home == "/" ? std::string() : home) + fallback;
}

bool FolderIsWritable(const std::string& folder) {
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0222) != 0 &&
           access(folder.c_str(), W_OK) == 0;
}

/// mkdir -p with 0700 for every folder it makes.
bool MakeFolders(const std::string& folder) {
    std::vector<std::string> missing;
    std::string at = folder;
    struct stat st {};
    while (at.size() > 1 && stat(at.c_str(), &st) != 0) {
        missing.push_back(at);
        at = FolderOf(at);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

SettingsLocation ChooseSettingsLocation(const std::string& exePath,
                                        const std::string& installedBinDir,
                                        const EnvironmentLookup& environment) {
    SettingsLocation location;
    const std::string exeFolder = FolderOf(exePath);
    const bool installed = Canonical(exeFolder) == Canonical(installedBinDir);
    if (!installed && FolderIsWritable(exeFolder)) {
        location.profilePath = ProfilePathForExecutable(exePath);
        location.resultsLogPath = (exeFolder == "/" ? std::string() : exeFolder) + "/" + kLogName;
        location.besideProgram = true;
        return location;
    }
    location.profilePath = BaseFolder(environment, "XDG_CONFIG_HOME", "/.config") + "/" +
                           kFolderName + "/" + kProfileName;
    location.resultsLogPath = BaseFolder(environment, "XDG_STATE_HOME", "/.local/state") + "/" +
                              kFolderName + "/" + kLogName;
    return location;
}

SettingsLocation SettingsLocationForProgram(const std::string& exePath) {
    return ChooseSettingsLocation(exePath, PAIRVIEW_INSTALL_BINDIR,
                                  [](const char* name) { return std::getenv(name); });
}

bool PrepareSettingsLocation(const SettingsLocation& location) {
    if (location.besideProgram)
        return true;
    const bool profile = MakeFolders(FolderOf(location.profilePath));
    const bool log = MakeFolders(FolderOf(location.resultsLogPath));
    return profile && log;
}

const std::string& DefaultResultsLogPath() {
    return g_defaultLogPath;
}

void SetDefaultResultsLogPath(const std::string& path) {
    g_defaultLogPath = path;
}
