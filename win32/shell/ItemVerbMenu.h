#pragma once

#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

/// One shell verb ("link", "properties", "cut", "copy", ...) carried out on files without
/// showing a menu: the files' context menu is built relative to their common folder (their
/// drive or share root when they have none), and the command whose canonical verb is asked for
/// is invoked. User interface thread, COM
/// initialised.
class CItemVerbMenu {
public:
    /// A menu for files shown in `owner`.
    explicit CItemVerbMenu(HWND owner) : m_hwndOwner(owner) {}
    ~CItemVerbMenu() { ReleaseMenu(); }
    CItemVerbMenu(const CItemVerbMenu&) = delete;
    CItemVerbMenu& operator=(const CItemVerbMenu&) = delete;

    /// Builds the menu of `paths` (UTF-8, full paths); paths the shell cannot take are left
    /// out. False when none remains.
    bool BuildMenu(const std::vector<std::string>& paths);
    /// Invokes the command of canonical verb `verb`; true when it ran and reported success.
    bool InvokeVerb(const std::string& verb);
    /// The offset of the command of canonical verb `verb` (case-sensitive), or -1.
    int FindVerbCommand(const std::string& verb);
    /// Invokes command `offset`; true when the shell reports success.
    bool InvokeCommandOffset(int offset);
    /// Releases the menu.
    void ReleaseMenu();
    /// True when the last build failed because the shell does not take files of subfolders of
    /// their common folder as those files.
    bool RefusedSubfolders() const { return m_bRefusedSubfolders; }

private:
    bool m_bValid = false;
    HWND m_hwndOwner = nullptr;
    IContextMenu2* m_pMenu2 = nullptr;
    HMENU m_hMenu = nullptr;
    bool m_bRefusedSubfolders = false;
};

/// The highest command id the shell's menus are given (ids start at 1).
inline constexpr UINT kLastShellCommand = 0x7FFF;
/// `command` (an offset into a menu the shell filled) invoked on `menu` with `owner`; true when
/// the shell reports success.
bool InvokeShellCommand(IContextMenu* menu, HWND owner, UINT offset);
