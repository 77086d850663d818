#pragma once

#include "shell/OpenMany.h"

#include <QObject>
#include <QString>

#include <cstddef>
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
    /// Asks whether to open `count` items at once (more than kOpenWithoutAsking); false keeps
    /// them closed. Missing: they are opened without a question.
    std::function<bool(std::size_t count)> confirmOpen;
    /// Tells the user that a command failed; the text is complete and in the UI language, the
    /// detail (possibly empty) holds the system's own messages.
    std::function<void(const QString& message, const QString& detail)> report;
    /// The owner whose life bounds the steps that finish later (a file manager's answer); when
    /// it is destroyed first they are dropped. None: the application.
    QObject* context = nullptr;
};
