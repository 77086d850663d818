#pragma once

#include "engine/ResultReason.h"

#include <cstdint>
#include <ctime>
#include <string>

/// Which file an entry is, as the file system tells files apart: its device and file number
/// (of what a link points to). Two entries with equal known identities are one file reached
/// twice (roots that overlap, a link into the other tree, hard links), never two copies.
struct FileIdentity {
    std::uint64_t device = 0; ///< The device holding the file; 0 with inode 0 when not known.
    std::uint64_t inode = 0;  ///< Its number on that device.

    /// True when the scan learnt the identity.
    bool Known() const noexcept { return device != 0 || inode != 0; }
    bool operator==(const FileIdentity&) const = default;
};

/// True when `a` and `b` are known to be the same file: an entry never counts as its own
/// counterpart.
inline bool SameFile(const FileIdentity& a, const FileIdentity& b) noexcept {
    return a.Known() && a == b;
}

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
    FileIdentity identity;     ///< Which file it is; not known (zero) unless a scan set it.
    /// What decided a result's verdict (set on the records a run reports; None otherwise).
    ResultReason reason = ResultReason::None;
};
