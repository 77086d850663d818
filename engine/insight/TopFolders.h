#pragma once

#include "engine/insight/FolderCoverage.h"

#include <vector>

/// True for a folder that can go without losing a file: every file in it and below it is
/// covered and nothing there was left unread.
bool FolderComplete(const FolderCoverage& folder) noexcept;

/// The folders that matter of a coverage table (CFolderCoverage::Folders(), in its order):
/// the topmost complete folders (none of their ancestors is complete), and the folders that
/// are not complete and hold an uncovered file or an unread path directly, rather than only in
/// their subfolders. Every folder left out is either inside a listed complete folder or holds
/// nothing uncovered itself. The order is kept.
std::vector<FolderCoverage> TopFolders(const std::vector<FolderCoverage>& folders);
