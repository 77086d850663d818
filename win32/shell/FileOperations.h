#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The shell's file operations on the files of the result lists, and the few the program does
// itself where the shell cannot (names that are taken, paths too long for the shell). Paths
// are UTF-8 full paths. User interface thread.

/// The longest path the shell's calls (SHFileOperationW, ShellExecuteW, SHGetFileInfoW, the
/// context menu) take, in UTF-16 units.
inline constexpr std::size_t kShellPathLimit = MAX_PATH - 1;

/// True when `path` is too long for the shell's calls.
bool IsTooLongForShell(const std::string& path);

/// What a delete through the shell did.
struct ShellDeleteOutcome {
    int result = 0;                   ///< SHFileOperationW's result (0: no error)
    bool aborted = false;             ///< the user cancelled, or answered no
    std::vector<std::string> tooLong; ///< paths left alone: too long for the shell
};

/// Deletes `paths` through the shell, which asks for confirmation and shows its own progress
/// and errors: into the Recycle Bin when `toRecycleBin`, else for good.
ShellDeleteOutcome ShellDeleteFiles(HWND owner, const std::vector<std::string>& paths,
                                    bool toRecycleBin);

/// Deletes the file or folder (with all it holds) at `path` for good, without the shell, so that
/// paths of any length can go; 0 when all is gone, else the system's error code of the first
/// failure (what could be deleted is gone).
DWORD DeleteTreeForGood(const std::string& path);

/// How a rename ended.
enum class RenameOutcome { Renamed, Taken, Failed };

/// Renames `from` to `to` (same folder), never replacing anything: a name that is taken, by
/// another file or folder, is refused. A change of letter case alone renames. `error` gets the
/// system's error code when it fails.
RenameOutcome RenameNoReplace(const std::string& from, const std::string& to, DWORD* error);

/// Opens `path` with the shell's "open" (its program, or a folder window), or for a type
/// without a program with the shell's choice of one ("openas"); 0 when it did, else the
/// system's error code (ERROR_NO_ASSOCIATION when no program is set for the file's type and
/// none was chosen, ERROR_FILENAME_EXCED_RANGE for a path too long for the shell).
DWORD OpenWithShell(HWND owner, const std::string& path);

/// Creates a shortcut to each of `paths` in the path's own folder, named "<name> - ярлык.lnk"
/// (numbered when the name is taken; nothing is replaced); the paths of the shortcuts made go to
/// `made`. Returns the first error's code, 0 when every shortcut was made.
HRESULT CreateShortcuts(const std::vector<std::string>& paths, std::vector<std::string>* made);

/// The system's text for error `code` (Russian on a Russian system), without a final stop.
std::wstring SystemErrorText(DWORD code);
/// Whether the file or folder at `path` still exists (a path that cannot be checked counts as
/// existing, so that nothing leaves a list by doubt).
bool PathStillExists(const std::string& path);
