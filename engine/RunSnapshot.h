#pragma once

#include "engine/DateTolerance.h"
#include "engine/EntryTable.h"
#include "engine/IgnoreSequence.h"

#include <cstdint>
#include <string>
#include <vector>

/// An entry that matched only through a renamed copy: its index and the copy's index in the
/// other side's array.
struct RenamedMatch {
    std::int32_t entry = 0; ///< Index in its own side's array.
    std::int32_t copy = 0;  ///< Index of the copy in the other side's array.
};

/// What a completed run saw, kept after it so that questions about its results (which files
/// of the other side were candidates, how much of each folder is covered) can be answered
/// without scanning again. Immutable once made; shared between its readers.
struct RunSnapshot {
    /// Entries of the folder to check, sorted by name (NameOrder.h), as the run kept them.
    CEntryTable leftFiles;
    /// Entries of the folder searched in, sorted the same way.
    CEntryTable rightFiles;
    std::string checkRoot;       ///< Folder to check as the run used it, ending with '/'.
    std::string searchRoot;      ///< Folder searched in, ending with '/'.
    bool matchMode = false;      ///< The run reported the files that match.
    bool byContent = false;      ///< The run compared by content.
    bool bySize = false;         ///< The run compared by size.
    bool byDate = false;         ///< The run compared by last-write time.
    DateTolerance dateTolerance; ///< How far apart the run let dates be and still be equal.
    bool withSubfolders = false; ///< Subfolders of both roots were scanned.
    /// The run's ignore sequences, shortest first.
    std::vector<IgnoreSequence> ignoreList;
    /// The run also looked for renamed copies (CRenamedCopies).
    bool findRenamed = false;
    /// Indices of the left folders the run could not list or search (they never passed),
    /// ascending.
    std::vector<std::uint32_t> leftUnreadFolders;
    /// The same for the right side.
    std::vector<std::uint32_t> rightUnreadFolders;
    /// Left entries matched only through a renamed copy, ascending by entry.
    std::vector<RenamedMatch> leftRenamed;
    /// Right entries matched only through a renamed copy, ascending by entry.
    std::vector<RenamedMatch> rightRenamed;
};
