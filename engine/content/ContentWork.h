#pragma once

#include "engine/content/GroupJudge.h"

#include <cstdint>
#include <vector>

/// What content comparison will read of each name group: the regular files that some file of
/// the other side passes the cheaper criteria with (kind, size where equal content needs it,
/// date), and the sum of their sizes. A group of very many pairs counts all its files.
struct ContentWork {
    std::vector<std::uint32_t> files; ///< per group
    std::vector<std::uint64_t> bytes; ///< per group
    std::uint64_t totalFiles = 0;
    std::uint64_t totalBytes = 0;
};

/// Measures the work of `groups` over the run's entries (no file is touched).
ContentWork MeasureContentWork(const PairingInputs& in, const std::vector<NameGroup>& groups);
