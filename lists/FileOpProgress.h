#pragma once

#include "shell/Trash.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

/// What a file operation over many items came to.
struct FileOpRun {
    std::vector<FileOpFailure> failed; ///< The items the operation refused, in order.
    bool cancelled = false;            ///< Stopped by the user before the last item.
};

/// The operation on one path: nothing when it worked, else the failure. It runs on a worker
/// thread and may touch nothing but the file system.
using FileOpStep = std::function<std::optional<FileOpFailure>(const std::string& path)>;

/// Runs `step` on every path in order on a worker thread, so the window keeps drawing. A run
/// that takes more than a moment shows a window-modal progress dialog with `label` and an
/// "Отмена" button; Cancel stops the run before the next item, never inside one, so every item
/// is either done or untouched. Returns once the worker has ended.
FileOpRun RunFileOperation(QWidget* parent, const QString& label,
                           const std::vector<std::string>& paths, const FileOpStep& step);
