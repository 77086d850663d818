#pragma once

#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

/// Whether the shell takes `items` (ID lists relative to `folder`) as the files `paths` (full
/// paths, in the same order): some shells read only the first element of a list of several,
/// so that a file deep in a subfolder would stand for that whole subfolder. Asked through the
/// items' data object (the file names of CF_HDROP); true when the shell gives none to compare.
bool ShellTakesItemsAs(IShellFolder* folder, HWND owner, const std::vector<PIDLIST_RELATIVE>& items,
                       const std::vector<std::wstring>& paths);
/// Whether any of `names` (relative to a folder) lies in a subfolder of it.
bool AnyInSubfolder(const std::vector<std::wstring>& names);
