// Name groups compared pair by pair (with an ignore list, content equality is not transitive):
// every pair that passes the other criteria is compared, each search stopping at its first
// equal pair, as pairing does. Each file's leading bytes are read once, when a pair first needs
// them, and kept while the group is judged; pairs are compared on those bytes, and on the disk
// only when they agree as far as they go.
#include "engine/content/GroupJudge.h"

#include "engine/content/GroupSplit.h"

#include <atomic>
#include <utility>

namespace {

// Beyond this many pairs (16 MiB of verdicts), the pairs of a group are compared again where
// the right pass meets them instead of being remembered from the left pass.
constexpr std::size_t kMaxMemo = std::size_t{1} << 24;

// The parts of a split group set and read one another's verdicts (bits are only ever added).
void AddBits(std::uint8_t& verdict, std::uint8_t bits) noexcept {
    std::atomic_ref<std::uint8_t>(verdict).fetch_or(bits, std::memory_order_relaxed);
}

std::uint8_t BitsOf(std::uint8_t& verdict) noexcept {
    return std::atomic_ref<std::uint8_t>(verdict).load(std::memory_order_relaxed);
}

} // namespace

bool CGroupJudge::JudgeByPairs(const NameGroup& g, std::uint8_t* leftFound,
                               std::uint8_t* rightFound, bool shared) {
    const std::size_t rows = leftFiles.size();
    const std::size_t columns = rightFiles.size();
    // The usual group, one file a side, is one comparison at most: nothing to keep.
    if (rows == 1 && columns == 1) {
        const int v =
            CheapPass(leftFiles[0], rightFiles[0]) ? ComparePair(leftFiles[0], rightFiles[0]) : 0;
        if (v == 1) {
            const std::uint8_t bits = FoundBits(leftFiles[0], rightFiles[0]);
            AddBits(leftFound[leftFiles[0] - g.left], bits);
            AddBits(rightFound[rightFiles[0] - g.right], bits);
        }
        return v >= 0;
    }
    rooms.clear();
    for (const std::int32_t index : leftFiles)
        rooms.push_back(KeptRoom(in, 0, index));
    for (const std::int32_t index : rightFiles)
        rooms.push_back(KeptRoom(in, 1, index));
    kept.Plan(rooms);
    const bool remember = rows * columns <= kMaxMemo;
    memo.assign(remember ? rows * columns : 0, -1);
    const auto verdict = [&](std::size_t a, std::size_t b) {
        if (remember && memo[a * columns + b] >= 0)
            return static_cast<int>(memo[a * columns + b]);
        const int v = KeptVerdict(a, b);
        if (remember && v >= 0)
            memo[a * columns + b] = static_cast<std::int8_t>(v);
        return v;
    };
    // Each search tries the candidates in the entry's own folder first, so that an entry found
    // there is known to be found in place; the others are tried only while it is not found
    // (here or by another part). The verdicts do not depend on the order.
    const auto search = [&](std::uint8_t& found, std::size_t count, auto pairOf) {
        if (shared && (BitsOf(found) & kFoundInPlaceBit) != 0)
            return 1; // another part has found it a counterpart in its folder
        for (int round = 0; round < 2; ++round) {
            if (round == 1 && (BitsOf(found) & kFoundBit) != 0)
                return 1;
            for (std::size_t k = 0; k < count; ++k) {
                const auto [a, b] = pairOf(k);
                if (!CheapPass(leftFiles[a], rightFiles[b]) ||
                    SameFolder(leftFiles[a], rightFiles[b]) != (round == 0))
                    continue;
                const int v = verdict(a, b);
                if (v < 0)
                    return -1;
                if (v == 1) {
                    AddBits(found, FoundBits(leftFiles[a], rightFiles[b]));
                    return 1;
                }
            }
        }
        return 0;
    };
    for (std::size_t a = 0; a < rows; ++a) {
        if (search(leftFound[leftFiles[a] - g.left], columns,
                   [a](std::size_t b) { return std::pair<std::size_t, std::size_t>(a, b); }) < 0)
            return false;
    }
    for (std::size_t b = 0; b < columns; ++b) {
        if (search(rightFound[rightFiles[b] - g.right], rows,
                   [b](std::size_t a) { return std::pair<std::size_t, std::size_t>(a, b); }) < 0)
            return false;
    }
    return true;
}

// A stop is seen before every pair, as the comparison of two files sees it before its first
// block.
int CGroupJudge::KeptVerdict(std::size_t a, std::size_t b) {
    if (in.stop.Now())
        return -1;
    const std::size_t right = leftFiles.size() + b;
    const bool leftKept = Keep(a);
    const bool rightKept = Keep(right);
    if (wouldBlock)
        return -1; // judged again by a reader that may wait for the disk
    if (!leftKept || !rightKept)
        return 0;
    switch (comparer.CompareSpans(kept.Span(a), kept.Span(right))) {
    case SpanVerdict::Equal:
        return 1;
    case SpanVerdict::Different:
        return 0;
    case SpanVerdict::Undecided:
        break;
    }
    return ComparePair(leftFiles[a], rightFiles[b]);
}

// Reads a file's leading bytes the first time a pair needs them; false when it cannot be read
// (noted once).
bool CGroupJudge::Keep(std::size_t member) {
    if (!kept.Tried(member)) {
        const bool left = member < leftFiles.size();
        const int side = left ? 0 : 1;
        const std::int32_t index = left ? leftFiles[member] : rightFiles[member - leftFiles.size()];
        FileLocation at{};
        if (!Locate(side, index, at)) {
            kept.SetUnreadable(member);
        } else if (const int error = kept.Read(member, at, cachedOnly, meters[side]);
                   error == kKeptWouldBlock) {
            wouldBlock = true;
            return false;
        } else if (error != 0) {
            Note(side, index, error);
        }
    }
    return !kept.Unreadable(member);
}
