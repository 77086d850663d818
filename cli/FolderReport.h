#pragma once

#include "engine/insight/FolderCoverage.h"

#include <string>
#include <vector>

/// The lines that --folders prints, one per folder of the folder to check that holds a file:
///   covered/total TAB percent TAB folder
/// where folder is the check root with the subfolder (so the root's own line names the root),
/// percent a whole number (CoveragePercent), and the folders ordered as Folders() gives them,
/// deepest last. Each line ends with `terminator`. A folder with something unread in it or
/// below it has its percentage marked: "99? (2 unread)".
std::string FolderReportLines(const std::vector<FolderCoverage>& folders,
                              const std::string& checkRoot, char terminator);

/// The same folders for the json format: one object per line,
///   {"folder": ..., "covered": N, "total": N, "percent": N, "unread": N}
/// with the folder as in FolderReportLines (and "folder_hex" when it is not UTF-8).
std::string FolderReportJson(const std::vector<FolderCoverage>& folders,
                             const std::string& checkRoot);
