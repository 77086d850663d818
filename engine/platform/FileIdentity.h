#pragma once

#include "engine/platform/FolderHandle.h"

#include <cstdint>
#include <string>

/// Where a file lies on its disk, as far as the system tells cheaply: the inode number on
/// Linux (on the usual file systems it follows where the data lies), used to read files in
/// disk order. 0 when it cannot be told: the file cannot be looked at, `path` (relative to
/// `folder`) is too long for one call, or the system gives no such order (Windows, where a
/// file id says nothing of the place and asking would cost an open per file).
std::uint64_t DiskOrderKey(FolderHandle folder, const std::string& path);
