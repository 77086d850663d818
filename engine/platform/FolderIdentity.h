#pragma once

#include "engine/FileRecord.h"

#include <string>
#include <vector>

/// Which folder `path` is (links followed), and every folder above it, as the file system
/// sees them: the folder itself first, then its parent, up to the root of the file system. The
/// parents are found through "..", not by cutting the text, so a root typed with links, "." or
/// ".." is placed where it really lies. Empty when `path` cannot be opened as a folder.
std::vector<FileIdentity> FolderAncestry(const std::string& path);
