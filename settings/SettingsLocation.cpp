/*
 * Decides whether the settings file and the results log live beside the executable or in per-user
 * folders. Choosing yields the paths; PrepareSettingsLocation then makes the folders they need, so
 * it belongs before the first write. The default log path is separate process-wide state: choosing
 * a location does not set it, the caller passes it to SetDefaultResultsLogPath.
 */
#include "settings/SettingsLocation.h"

#include "settings/ProfileStore.h"
#include "settings/platform/PathParts.h"

#ifndef PAIRVIEW_INSTALL_BINDIR
#define PAIRVIEW_INSTALL_BINDIR "/usr/local/bin"
#endif

namespace {

constexpr const char* kProfileName = "pairview.INI";
constexpr const char* kLogName = "Compare.log";

std::string g_defaultLogPath;

} // namespace

SettingsLocation ChooseSettingsLocation(const std::string& exePath,
                                        const std::string& installedBinDir,
                                        const EnvironmentLookup& environment) {
    SettingsLocation location;
    const std::string exeFolder = SettingsFolderOf(exePath);
    // Both folders are made canonical so that different spellings of one folder still match. An
    // empty installedBinDir skips the comparison and leaves the decision to writability alone.
    const bool installed =
        !installedBinDir.empty() && CanonicalFolder(exeFolder) == CanonicalFolder(installedBinDir);
    // The installed test comes first: a user who can write to the bin folder, such as root, still
    // gets per-user files.
    if (!installed && FolderIsWritable(exeFolder)) {
        location.profilePath = ProfilePathForExecutable(exePath);
        location.resultsLogPath = JoinSettingsPath(exeFolder, kLogName);
        location.besideProgram = true;
        return location;
    }
    location.profilePath = JoinSettingsPath(UserSettingsFolder(environment), kProfileName);
    location.resultsLogPath = JoinSettingsPath(UserStateFolder(environment), kLogName);
    return location;
}

SettingsLocation SettingsLocationForProgram(const std::string& exePath) {
#if defined(_WIN32)
    // A Windows copy is installed wherever its folder is not writable (Program Files).
    const std::string installedBinDir;
#else
    const std::string installedBinDir = PAIRVIEW_INSTALL_BINDIR;
#endif
    return ChooseSettingsLocation(exePath, installedBinDir, ProcessEnvironment);
}

bool PrepareSettingsLocation(const SettingsLocation& location) {
    if (location.besideProgram)
        return true;
    // Both folders are tried before the results are combined, so a failure on the first does not
    // skip the log's folder.
    const bool profile = MakeFolders(SettingsFolderOf(location.profilePath));
    const bool log = MakeFolders(SettingsFolderOf(location.resultsLogPath));
    return profile && log;
}

const std::string& DefaultResultsLogPath() {
    return g_defaultLogPath;
}

void SetDefaultResultsLogPath(const std::string& path) {
    g_defaultLogPath = path;
}
