#pragma once

#include "shell/ItemMenuHooks.h"
#include "shell/Trash.h"

#include <QIcon>
#include <QString>

#include <string>
#include <vector>

class QMenu;
class QWidget;

/// The commands of the item menu for a set of existing paths: Open, Open with ▸, Open containing
/// folder, Cut, Copy, Make link, Rename, Move to Trash, Properties. Each command has an offset
/// (its place in the list) and a canonical verb ("open", "openwith:<app id>", "opencontaining",
/// "cut", "copy", "link", "rename", "delete", "properties").
class CItemCommands {
public:
    /// The commands for `paths` (absolute, existing); `hooks` supply the owner's windows.
    CItemCommands(std::vector<std::string> paths, ItemMenuHooks hooks);

    /// Adds one action per command to `menu` (Open with as a submenu); an action's data is its
    /// command offset.
    void FillMenu(QMenu& menu) const;
    /// Number of commands; offsets run from 0 to this minus one.
    int CommandCount() const;
    /// The canonical verb of the command at `offset`; empty when there is none.
    std::string VerbAt(int offset) const;
    /// Runs the command at `offset`; true when it ran and reported success.
    bool InvokeCommand(int offset) const;
    /// The paths the commands work on.
    const std::vector<std::string>& Paths() const { return m_paths; }

private:
    struct Command {
        std::string verb;
        QString text;
        QIcon icon;
        bool inOpenWith = false; // an entry of the Open with submenu
        bool separatorAfter = false;
    };

    void AddCommands();
    bool RunVerb(const std::string& verb) const;
    bool OpenAll() const;
    bool OpenWith(const std::string& appId) const;
    bool PutOnClipboard(bool cut) const;
    bool ShowContainingFolders() const;
    bool ShowProperties() const;
    bool Report(const std::vector<FileOpFailure>& failed, const char* what) const;

    std::vector<std::string> m_paths;
    ItemMenuHooks m_hooks;
    std::vector<Command> m_commands;
};
