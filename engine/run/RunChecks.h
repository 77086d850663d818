#pragma once

#include <string>

// The inputs of a run as both programs take them, and the checks they make before starting one.
// Paths are bytes. A root is used as typed with one '/' appended, never collapsed or resolved:
// the paths the run reports are the root followed by the relative folder and the name.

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

/// The first check a run's inputs failed.
enum class RunInputFault {
    None,                ///< All checks passed.
    NoFolder,            ///< The folder to check or the folder to search in is empty.
    CheckFolderMissing,  ///< The folder to check is not an existing folder.
    SearchFolderMissing, ///< The folder to search in is not an existing folder.
    LogFolderMissing,    ///< The log's folder is not an existing folder.
    LogNotAFile,         ///< The log's name is taken by something other than a regular file.
};

/// The outcome of CheckRunInputs: the fault and the path its message names (the folder with
/// its '/', or the log's name); the path is empty for None and NoFolder.
struct RunInputCheck {
    RunInputFault fault = RunInputFault::None;
    std::string path;
};

/// How the two roots of a run lie to each other on the file system.
enum class RootOverlap {
    None,              ///< Apart: no entry is reached from both.
    Same,              ///< One folder, typed twice (perhaps in two forms).
    SearchInsideCheck, ///< The folder to search in lies below the folder to check.
    CheckInsideSearch, ///< The folder to check lies below the folder to search in.
};

/// How `checkRoot` and `searchRoot` lie to each other, by the identities of the folders and of
/// their parents (FolderAncestry), so that links and "..", however typed, are seen through.
/// None when either cannot be opened. Overlapping roots are allowed: the run never counts an
/// entry as its own counterpart, and both programs warn that files found in both are skipped.
RootOverlap FindRootOverlap(const std::string& checkRoot, const std::string& searchRoot);

/// Gives both roots their trailing '/' and checks, in this order, that neither is empty, that
/// the folder to check and then the folder to search in exist, and, when `logName` is not empty
/// (a log is wanted), that its folder exists and the name is usable. Stops at the first fault.
RunInputCheck CheckRunInputs(std::string& checkRoot, std::string& searchRoot,
                             const std::string& logName);
