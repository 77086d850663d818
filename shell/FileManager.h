#pragma once

#include <string>
#include <vector>

/// True when a file manager offers org.freedesktop.FileManager1 on the session bus (running or
/// startable on demand).
bool FileManagerAvailable();
/// Asks the file manager to show `paths` selected in their folders; false when none answers.
bool FileManagerShowItems(const std::vector<std::string>& paths);
/// Asks the file manager to open the folders `paths`; false when none answers.
bool FileManagerShowFolders(const std::vector<std::string>& paths);
/// Asks the file manager for its properties window of `paths`; false when none answers.
bool FileManagerShowItemProperties(const std::vector<std::string>& paths);
/// Shows `path` selected in its folder: through the file manager when there is one, otherwise
/// by opening the folder with its default application. False when neither works.
bool ShowInContainingFolder(const std::string& path);
