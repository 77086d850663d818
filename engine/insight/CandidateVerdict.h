#pragma once

#include "engine/insight/CandidateLookup.h"

#include <cstddef>

/// What the windows say of one candidate of an inspection, the most telling first: the renamed
/// copy that made the entry match, the candidate that decided, one that passes too, and for one
/// that fails, why when the reason is not a criterion (a file against a folder, the entry
/// itself, a folder not read).
enum class CandidateVerdict {
    RenamedCopy,
    Decides,
    Passes,
    KindDiffers,
    SameFile,
    FolderUnread,
    Fails
};

/// The verdict on candidate `index` of `inspection` (an index into its candidates).
CandidateVerdict VerdictOf(const Inspection& inspection, std::size_t index) noexcept;
