// Groups too large to keep in memory are split into tiles of their pairs: runs of left entries
// against runs of right entries, each tile's files fitting in one reader's share. Every file is
// then read once per tile that holds it, instead of once per pair.
#include "engine/content/GroupSplit.h"

#include <algorithm>
#include <utility>

namespace {

using Runs = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Consecutive entries [from, to) of one side cut into runs whose rooms add up to at most
// `budget` (every room fits alone: KeptRoom is at most half a share).
Runs CutRuns(const PairingInputs& in, int side, std::int32_t from, std::int32_t to,
             std::size_t budget) {
    Runs runs;
    std::int32_t begin = from;
    std::size_t used = 0;
    for (std::int32_t i = from; i < to; ++i) {
        const std::size_t room = KeptRoom(in, side, i);
        if (i > begin && used + room > budget) {
            runs.emplace_back(begin, i);
            begin = i;
            used = 0;
        }
        used += room;
    }
    runs.emplace_back(begin, to);
    return runs;
}

std::size_t Rooms(const PairingInputs& in, int side, std::int32_t from, std::int32_t to) {
    std::size_t total = 0;
    for (std::int32_t i = from; i < to; ++i)
        total += KeptRoom(in, side, i);
    return total;
}

} // namespace

bool JudgedByPairs(const PairingInputs& in) noexcept {
    const bool exactDates = in.dateTolerance.windowSeconds == 0 && !in.dateTolerance.ignoreHour;
    return !in.ignoreList->empty() || (in.byDate && !exactDates);
}

std::size_t ReaderShare(const PairingInputs& in) noexcept {
    return in.keptPerRun / std::max(1u, in.readers);
}

std::size_t KeptRoom(const PairingInputs& in, int side, std::int32_t index) noexcept {
    const CEntryTable& files = *in.files[side];
    if (files.IsFolder(index))
        return 0;
    const std::size_t most = std::min(in.keptPerFile, ReaderShare(in) / 2);
    const std::uint64_t size = files.Size(index);
    return size < most ? static_cast<std::size_t>(size) + 1 : most;
}

std::vector<GroupPart> SplitGroup(const PairingInputs& in, const NameGroup& g) {
    std::vector<GroupPart> parts;
    if (!JudgedByPairs(in))
        return parts;
    const std::size_t share = ReaderShare(in);
    const std::size_t left = Rooms(in, 0, g.left, g.leftEnd);
    const std::size_t right = Rooms(in, 1, g.right, g.rightEnd);
    if (left + right <= share)
        return parts;
    // A side that fits in half the share stays whole, and the other side takes the rest.
    const std::size_t half = share / 2;
    const std::size_t leftBudget = right <= half ? share - right : left <= half ? left : half;
    const std::size_t rightBudget = left <= half ? share - left : right <= half ? right : half;
    const Runs lefts = CutRuns(in, 0, g.left, g.leftEnd, leftBudget);
    const Runs rights = CutRuns(in, 1, g.right, g.rightEnd, rightBudget);
    parts.reserve(lefts.size() * rights.size());
    for (const auto& [leftFrom, leftEnd] : lefts) {
        for (const auto& [rightFrom, rightEnd] : rights)
            parts.push_back(GroupPart{leftFrom, leftEnd, rightFrom, rightEnd, parts.empty()});
    }
    return parts;
}
