#pragma once

#include <functional>
#include <string>

// The folders outside the program's own that an installed copy keeps its files in, and the
// folder checks the choice between them needs. Each system has its own implementation.

/// Reads an environment variable (UTF-8); nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

/// This process's environment, as UTF-8.
const char* ProcessEnvironment(const char* name);

/// The folder of the user's settings: Linux $XDG_CONFIG_HOME/pairview (~/.config/pairview for
/// an unset or relative variable); Windows %APPDATA%\Pairview.
std::string UserSettingsFolder(const EnvironmentLookup& environment);
/// The folder of the user's files that are not settings (the results log): Linux
/// $XDG_STATE_HOME/pairview (~/.local/state/pairview); Windows %LOCALAPPDATA%\Pairview.
std::string UserStateFolder(const EnvironmentLookup& environment);

/// The canonical form of an existing folder (links followed), or the path itself.
std::string CanonicalFolder(const std::string& path);
/// Whether this process can make files in `folder`.
bool FolderIsWritable(const std::string& folder);
/// Makes `folder` and its missing parents, private to the user where the system has modes
/// (0700); false when it is not a folder afterwards.
bool MakeFolders(const std::string& folder);
