#pragma once

#include <windows.h>

#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

/// The shell's own context menu for items of one common folder, shown at the pointer. The menu
/// belongs to a hidden window whose procedure hands the menu's owner-draw and pop-up messages to
/// the shell's menu object (IContextMenu2/IContextMenu3), which draws some submenus itself.
/// Built, shown and released within one command, on the user interface thread (COM initialised).
class CItemPropMenu {
public:
    /// Called with the canonical verb of the chosen command before the shell carries it out;
    /// true when the owner did the command itself (the shell then does nothing).
    using VerbHandler = std::function<bool(const std::string& verb)>;

    /// A menu for items shown in `owner`.
    explicit CItemPropMenu(HWND owner);
    virtual ~CItemPropMenu();
    CItemPropMenu(const CItemPropMenu&) = delete;
    CItemPropMenu& operator=(const CItemPropMenu&) = delete;

    /// Builds the menu of `names` (UTF-8, relative to `folder`, which ends with a backslash);
    /// one name builds the file's own menu from its parent folder. False when the shell cannot
    /// take one of the items.
    bool BuildForItems(const std::string& folder, const std::vector<std::string>& names);
    /// Builds the menu of the file or folder at `path` (UTF-8).
    bool BuildForFile(const std::string& path);
    /// Lets the shell fill `menu` with the built menu's commands (ids from 1); false without a
    /// built menu.
    bool FillMenu(HMENU menu);
    /// The canonical verb of command `id` of a menu FillMenu filled; empty when it has none.
    std::string GetVerb(UINT id);
    /// Shows the menu at (x, y) (screen coordinates) and carries out the chosen command. False
    /// when there is no menu to show; true when it was shown, whether or not a command was chosen.
    bool TrackMenu(int x, int y);
    /// Sets the owner's handler of chosen commands.
    void SetVerbHandler(VerbHandler handler) { m_verbHandler = std::move(handler); }
    /// Releases everything the menu holds.
    void ReleaseAll();
    /// True when the last build failed because the shell does not take items of subfolders of
    /// the common folder as those files (it would take their subfolders instead).
    bool RefusedSubfolders() const { return m_bRefusedSubfolders; }

private:
    bool BeginBuild();
    bool InvokeCommand(UINT offset);
    static LRESULT CALLBACK ItemPropMenuWndProc(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam);

    bool m_bAcquired = false;
    bool m_bReady = false;
    HWND m_hwndOwner = nullptr;
    HINSTANCE m_hInstance = nullptr;
    IShellFolder* m_pDesktop = nullptr;
    IShellFolder* m_pParentFolder = nullptr;
    IShellFolder* m_pFolder = nullptr;
    PIDLIST_ABSOLUTE m_pidlFull = nullptr;
    PIDLIST_ABSOLUTE m_pidlFolder = nullptr;
    std::vector<PIDLIST_RELATIVE> m_ppidlItems;
    IContextMenu* m_pMenu = nullptr;
    VerbHandler m_verbHandler;
    bool m_bRefusedSubfolders = false;
};
