#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

/// The steps of the item menus that need the owner's own windows. Each may be empty; a menu
/// leaves out the commands whose hook is missing.
struct ItemMenuHooks {
    /// Starts renaming the first item in place ("rename").
    std::function<void()> rename;
    /// Asks for confirmation and moves the items to the trash ("delete").
    std::function<void(const std::vector<std::string>& paths)> trash;
    /// Shows the owner's own properties window when no file manager shows them ("properties").
    std::function<void(const std::vector<std::string>& paths)> properties;
    /// Tells the user that a command failed; the text is complete and in the UI language.
    std::function<void(const QString& message)> report;
};
