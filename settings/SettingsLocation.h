#pragma once

#include "settings/platform/UserFolders.h"

#include <string>

/// Where the program keeps its settings file and the results log's default.
struct SettingsLocation {
    std::string profilePath;    ///< the INI file
    std::string resultsLogPath; ///< the results log's default name
    bool besideProgram = false; ///< true for the INI beside the executable
};

/// The settings location for the executable at `exePath`. A program run from a folder its user
/// can write to (a build or a portable folder) keeps "<name>.INI" and "Compare.log" beside
/// itself; an installed one (the folder is `installedBinDir`, when given, or not writable)
/// keeps "pairview.INI" in UserSettingsFolder and "Compare.log" in UserStateFolder (Linux:
/// $XDG_CONFIG_HOME/pairview and $XDG_STATE_HOME/pairview, with the freedesktop defaults
/// ~/.config and ~/.local/state for unset or relative variables; Windows: %APPDATA%\Pairview
/// and %LOCALAPPDATA%\Pairview).
SettingsLocation ChooseSettingsLocation(const std::string& exePath,
                                        const std::string& installedBinDir,
                                        const EnvironmentLookup& environment);

/// The location for this process's executable (its path as given), with the process
/// environment and, on Linux, the bin folder the program was built to be installed in.
SettingsLocation SettingsLocationForProgram(const std::string& exePath);

/// Creates the missing folders of a location outside the program's folder, each 0700. False
/// when one could not be made (the store then reports its writes as failing).
bool PrepareSettingsLocation(const SettingsLocation& location);

/// The results log's default name for this process; empty before SetDefaultResultsLogPath.
const std::string& DefaultResultsLogPath();
/// Sets the results log's default name (at start, from the settings location).
void SetDefaultResultsLogPath(const std::string& path);
