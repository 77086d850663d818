#pragma once

#include "shell/ItemCommands.h"
#include "shell/ItemMenuHooks.h"

#include <QMenu>

#include <memory>
#include <string>
#include <vector>

class QWidget;

/// The item commands for a set of paths, run one at a time by canonical verb without showing a
/// menu ("link", "properties", "cut", "copy", "open", "delete", "rename", ...).
class CItemVerbMenu {
public:
    /// Commands owned by `owner` (the list); `hooks` carry the owner's own steps.
    CItemVerbMenu(QWidget* owner, ItemMenuHooks hooks);

    /// Builds the commands for the paths that exist (each made absolute); fails when none does.
    bool BuildMenu(const std::vector<std::string>& paths);
    /// Runs the command whose canonical verb is `verb`; false when there is none or it failed.
    bool InvokeVerb(const std::string& verb);
    /// The offset of the first command whose verb equals `verb` exactly, or -1.
    int FindVerbCommand(const std::string& verb) const;
    /// Runs the command at `offset`; true when it ran and reported success.
    bool InvokeCommandOffset(int offset);
    /// Drops the commands and the hidden menu.
    void ReleaseMenu();

    bool m_bValid = false;                   ///< The commands were built.
    QWidget* m_pOwner = nullptr;             ///< The owner window (the list).
    std::unique_ptr<CItemCommands> m_pMenu2; ///< The items' commands.
    std::unique_ptr<QMenu> m_hMenu;          ///< Filled with the commands, never shown.

private:
    ItemMenuHooks m_hooks;
};
