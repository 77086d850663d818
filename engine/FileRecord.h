#pragma once

#include "engine/ResultReason.h"

#include <cstdint>
#include <ctime>
#include <string>

/// One file or folder found by a scan. Plain record, copied by value; names are bytes as the
/// file system gives them (UTF-8 on a normal Linux system, but any bytes are kept as they are).
struct FileRecord {
    std::string name;   ///< Name of the entry, without any folder.
    std::string folder; ///< Folder relative to the scan root, ending with '/'; empty in the root.
                        ///< Result lists hold the full folder (root + relative) instead.
    std::uint64_t size = 0;    ///< Size in bytes; 0 for folders.
    std::string typeName;      ///< Display type; the engine leaves it empty, the lists fill it.
    std::time_t modified = 0;  ///< Last-write time, whole seconds since the epoch (truncated).
    std::int32_t isFolder = 0; ///< Nonzero when the entry is a folder.
    /// What decided a result's verdict (set on the records a run reports; None otherwise).
    ResultReason reason = ResultReason::None;
};
