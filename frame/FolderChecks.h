#pragma once

#include <string>

// The checks that Start makes on the folder texts before a run. Paths are bytes.

/// `folder` with one '/' appended unless it already ends with one (an empty text stays empty).
std::string WithTrailingSlash(const std::string& folder);

/// True when `folder` names an existing directory (symbolic links followed). An empty
/// directory exists like any other.
bool FolderExists(const std::string& folder);

/// The folder a log file named `logName` goes into: the text before its last '/' followed by
/// '/', or "./" (the current folder, where a bare name is created) when it has no '/'.
std::string LogFolderOf(const std::string& logName);

/// True when the results log may be opened under `logName`: it names an existing regular file
/// (links followed) or nothing yet. A folder, FIFO, device or socket of that name is refused, so
/// that the log's open can neither wait for a reader nor write into a device.
bool IsUsableLogName(const std::string& logName);
