#pragma once

#include "engine/content/GroupJudge.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Whether the run's name groups are compared pair by pair (an ignore list, or dates with a
/// tolerance, where equal content or equal dates are no partition) rather than by digests.
bool JudgedByPairs(const PairingInputs& in) noexcept;

/// The bytes one reader may keep in memory at once: its share of keptPerRun.
std::size_t ReaderShare(const PairingInputs& in) noexcept;

/// The room kept in memory for the leading bytes of entry `index` of side `side`: its size
/// and one more byte (so that a file that has not grown is seen to end), at most keptPerFile
/// and at most half a reader's share, so that any two files fit together; 0 for a folder.
std::size_t KeptRoom(const PairingInputs& in, int side, std::int32_t index) noexcept;

/// The parts of a group compared pair by pair whose files' rooms together exceed a reader's
/// share: each part's files fit in the share, and the parts take each pair of the group once.
/// Empty when the whole group fits (it is then judged as one).
std::vector<GroupPart> SplitGroup(const PairingInputs& in, const NameGroup& group);
