#pragma once

#include "engine/FileRecord.h"

#include <memory>

/// One received result message waiting in the main window's queue.
struct QueuedResult {
    int wParam = -1;                    ///< 0 left, 1 right, -1 end of the run.
    std::unique_ptr<FileRecord> lParam; ///< The record; null for the end entry.
};
