#pragma once

#include "shell/ItemCommands.h"
#include "shell/ItemMenuHooks.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;

/// The context menu of the items of one common folder, shown at the pointer. Built, shown once
/// and released on the stack of one right-click.
class CItemPropMenu {
public:
    /// A menu owned by `owner` (the list); `hooks` carry the owner's rename, trash, properties
    /// and report steps.
    CItemPropMenu(QWidget* owner, ItemMenuHooks hooks);
    virtual ~CItemPropMenu();

    /// Builds the menu for the items `names` relative to `folder` (which ends with '/'). Fails,
    /// and nothing will be shown, when the folder or any item does not exist.
    bool BuildForItems(const std::string& folder, const std::vector<std::string>& names);
    /// Builds the menu for the one file `path` (made absolute); fails when it does not exist.
    bool BuildForFile(const std::string& path);
    /// Shows the menu at the screen point (x, y) and runs the command chosen. False when there
    /// is no menu to show; true when it was shown, whether or not a command was chosen.
    bool TrackMenu(int x, int y);
    /// Drops the built menu.
    void ReleaseAll();

    bool m_bAcquired = false;    ///< A build has started; ReleaseAll has something to drop.
    bool m_bReady = false;       ///< The commands exist.
    QWidget* m_pOwner = nullptr; ///< The owner window (the list).
    std::unique_ptr<CItemCommands> m_pMenu; ///< The items' commands.

private:
    ItemMenuHooks m_hooks;
};
