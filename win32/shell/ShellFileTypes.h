#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <unordered_map>

/// The shell's icon (an index into the system image lists) and type name of one kind of file.
struct ShellFileType {
    int icon = -1;        ///< -1: the shell gave none
    std::string typeName; ///< UTF-8; empty when the shell gave none
};

/// The shell's icons and type names, asked once per kind of file: folders, files without an
/// extension, and files of each extension (letter case ignored). Files that carry an icon of
/// their own (programs, shortcuts, icons, cursors) get their icon from the file itself, by path.
/// User interface thread only.
class CShellFileTypes {
public:
    /// The kind of `name` (UTF-8, no folder); `isFolder` for folders.
    const ShellFileType& Lookup(const std::string& name, bool isFolder);
    /// True when a file named `name` has an icon of its own, which IconOfFile finds.
    static bool HasOwnIcon(const std::string& name);
    /// The system icon of the file at `path` (UTF-8, full path); -1 when the shell has none.
    static int IconOfFile(const std::string& path);

private:
    std::unordered_map<std::wstring, ShellFileType> m_kinds;
};

/// The shell's system image list of small (16 px) or large (32 px) icons; the system owns it.
HIMAGELIST SystemImageList(bool small);
