// Name groups without an ignore list: equal content is equal bytes, so every file is hashed
// once (its first block, then wholly where that block matches a candidate's) instead of being
// compared with every candidate.
#include "engine/content/GroupJudge.h"

#include <algorithm>
#include <tuple>

namespace {

// Buckets with at most this many candidate pairs are compared pair by pair.
constexpr std::size_t kMaxPairsCompared = 4;

} // namespace

/// A file of a name group on its way through the digests.
struct CGroupJudge::Member {
    int side = 0;
    std::int32_t index = 0;
    std::uint64_t size = 0;
    std::int64_t time = 0; // the date when it is a criterion, else 0
    bool readable = true;
    bool whole = false; // the prefix digest covers the whole file
    Sha256 prefix{};
    Sha256 full{};
};

// Hashes members [from, to): their first block, or (`whole`) all of each file. Files that
// cannot be read are noted and drop out. False on a stop.
bool CGroupJudge::HashMembers(std::vector<Member>& members, std::size_t from, std::size_t to,
                              bool whole) {
    for (std::size_t k = from; k < to; ++k) {
        Member& m = members[k];
        if (!m.readable || (whole && m.whole))
            continue;
        FileLocation at{};
        if (!Locate(m.side, m.index, at)) {
            m.readable = false;
            continue;
        }
        digest.SetMeter(meters[m.side]);
        const DigestResult d = whole ? digest.HashWhole(at) : digest.HashPrefix(at);
        if (d.kind == DigestResult::Stopped)
            return false;
        if (d.kind == DigestResult::WouldBlock) {
            wouldBlock = true;
            return false;
        }
        if (d.kind == DigestResult::Unreadable) {
            Note(m.side, m.index, d.error);
            m.readable = false;
            continue;
        }
        if (whole) {
            m.full = d.digest;
        } else {
            m.prefix = d.digest;
            m.whole = d.whole;
            if (d.whole)
                m.full = d.digest;
        }
    }
    return true;
}

namespace {

// Calls `run(from, to)` for every run of members equal under `same` that holds both sides.
template <typename Same, typename Run>
bool ForEachTwoSidedRun(std::size_t from, std::size_t to, Same same, Run run,
                        const std::vector<int>& sides) {
    for (std::size_t begin = from; begin < to;) {
        std::size_t end = begin + 1;
        while (end < to && same(begin, end))
            ++end;
        bool left = false;
        bool right = false;
        for (std::size_t k = begin; k < end; ++k)
            (sides[k] == 0 ? left : right) = true;
        if (left && right && !run(begin, end))
            return false;
        begin = end;
    }
    return true;
}

} // namespace

// Members [from, to) all pass with each other: those with a member of the other side in their
// own folder are found in place.
void CGroupJudge::MarkInPlaceRuns(const NameGroup& g, const std::vector<Member>& members,
                                  std::size_t from, std::size_t to, std::uint8_t* leftFound,
                                  std::uint8_t* rightFound) const {
    // Grouped by folder: by the key equal folders share, then by the folders themselves
    // (keys of different folders are equal only by chance).
    const auto folderOf = [&](const Member& m) { return in.files[m.side]->FolderKey(m.index); };
    const auto sameFolder = [&](const Member& x, const Member& y) {
        return in.files[x.side]->SameFolder(x.index, *in.files[y.side], y.index);
    };
    std::vector<std::pair<std::uint64_t, const Member*>> byFolder;
    byFolder.reserve(to - from);
    for (std::size_t k = from; k < to; ++k)
        byFolder.emplace_back(folderOf(members[k]), &members[k]);
    std::sort(byFolder.begin(), byFolder.end(), [&](const auto& x, const auto& y) {
        if (x.first != y.first)
            return x.first < y.first;
        if (sameFolder(*x.second, *y.second))
            return false;
        return in.files[x.second->side]->Folder(x.second->index) <
               in.files[y.second->side]->Folder(y.second->index);
    });
    for (std::size_t begin = 0; begin < byFolder.size();) {
        bool sides[2] = {false, false};
        std::size_t end = begin;
        for (; end < byFolder.size() && byFolder[end].first == byFolder[begin].first &&
               sameFolder(*byFolder[end].second, *byFolder[begin].second);
             ++end)
            sides[byFolder[end].second->side] = true;
        for (std::size_t k = begin; sides[0] && sides[1] && k < end; ++k) {
            const Member& m = *byFolder[k].second;
            // A counterpart in its folder that is not the file itself, reached from both roots.
            bool inPlace = false;
            for (std::size_t o = begin; o < end && !inPlace; ++o) {
                const Member& other = *byFolder[o].second;
                inPlace =
                    other.side != m.side && !SameFile(in.files[m.side]->Identity(m.index),
                                                      in.files[other.side]->Identity(other.index));
            }
            if (!inPlace)
                continue;
            if (m.side == 0)
                leftFound[m.index - g.left] |= kFoundInPlaceBit;
            else
                rightFound[m.index - g.right] |= kFoundInPlaceBit;
        }
        begin = end;
    }
}

// With no ignore list, equal content is equal bytes (and so equal size): an equivalence, so
// that each file needs one digest instead of a comparison with every candidate.
bool CGroupJudge::JudgeByDigests(const NameGroup& g, std::uint8_t* leftFound,
                                 std::uint8_t* rightFound) {
    // The usual group, one file a side, is one comparison (or none at different sizes).
    if (leftFiles.size() == 1 && rightFiles.size() == 1) {
        const std::int32_t l = leftFiles[0];
        const std::int32_t r = rightFiles[0];
        if (!CheapPass(l, r) || (*in.files[0])[l].size != (*in.files[1])[r].size)
            return true;
        const PairVerdict v = ComparePair(l, r);
        if (v == PairVerdict::Equal)
            leftFound[l - g.left] = rightFound[r - g.right] = FoundBits(l, r);
        return v != PairVerdict::Stopped;
    }
    std::vector<Member> members;
    members.reserve(leftFiles.size() + rightFiles.size());
    for (int side = 0; side < 2; ++side) {
        for (const std::int32_t index : side == 0 ? leftFiles : rightFiles) {
            const CEntryTable& files = *in.files[side];
            Member m;
            m.side = side;
            m.index = index;
            m.size = files.Size(index);
            m.time = in.byDate ? static_cast<std::int64_t>(files.Modified(index)) : 0;
            members.push_back(m);
        }
    }
    const auto byKey = [](const Member& a, const Member& b) {
        return std::tie(a.size, a.time, a.side, a.index) <
               std::tie(b.size, b.time, b.side, b.index);
    };
    std::sort(members.begin(), members.end(), byKey);
    std::vector<int> sides;
    const auto refreshSides = [&] {
        sides.resize(members.size());
        for (std::size_t k = 0; k < members.size(); ++k)
            sides[k] = members[k].side;
    };
    refreshSides();
    const auto mark = [&](const Member& m, std::uint8_t bits) {
        if (m.side == 0)
            leftFound[m.index - g.left] |= bits;
        else
            rightFound[m.index - g.right] |= bits;
    };
    const auto IdentityOf = [&](const Member& m) { return in.files[m.side]->Identity(m.index); };
    const auto sameKey = [&](std::size_t a, std::size_t b) {
        return members[a].size == members[b].size && members[a].time == members[b].time;
    };
    // Each bucket of candidates: files of one size (and date) present on both sides.
    const auto judgeBucket = [&](std::size_t from, std::size_t to) {
        // A few candidate pairs cost less compared byte by byte than hashed: hashing is slower
        // than reading a file again from the page cache.
        const auto leftCount = static_cast<std::size_t>(
            std::count(sides.begin() + static_cast<std::ptrdiff_t>(from),
                       sides.begin() + static_cast<std::ptrdiff_t>(to), 0));
        if (leftCount * (to - from - leftCount) <= kMaxPairsCompared) {
            const auto found = [&](const Member& m) {
                return (m.side == 0 ? leftFound[m.index - g.left]
                                    : rightFound[m.index - g.right]) != 0;
            };
            for (std::size_t a = from; a < from + leftCount; ++a) {
                for (std::size_t b = from + leftCount; b < to; ++b) {
                    const std::int32_t l = members[a].index;
                    const std::int32_t r = members[b].index;
                    // A pair in one folder is compared even so: it may find them in place.
                    if ((found(members[a]) && found(members[b]) && !SameFolder(l, r)) ||
                        !CheapPass(l, r))
                        continue;
                    const PairVerdict v = ComparePair(l, r);
                    if (v == PairVerdict::Stopped)
                        return false;
                    if (v == PairVerdict::Equal) {
                        mark(members[a], FoundBits(l, r));
                        mark(members[b], FoundBits(l, r));
                    }
                }
            }
            return true;
        }
        if (!HashMembers(members, from, to, false))
            return false;
        const auto prefixOrder = [](const Member& a, const Member& b) {
            return std::tie(a.readable, a.prefix, a.side, a.index) >
                   std::tie(b.readable, b.prefix, b.side, b.index);
        };
        std::sort(members.begin() + static_cast<std::ptrdiff_t>(from),
                  members.begin() + static_cast<std::ptrdiff_t>(to), prefixOrder);
        refreshSides();
        const auto samePrefix = [&](std::size_t a, std::size_t b) {
            return members[a].readable && members[b].readable &&
                   members[a].prefix == members[b].prefix;
        };
        return ForEachTwoSidedRun(
            from, to, samePrefix,
            [&](std::size_t pFrom, std::size_t pTo) {
                if (!HashMembers(members, pFrom, pTo, true))
                    return false;
                std::sort(members.begin() + static_cast<std::ptrdiff_t>(pFrom),
                          members.begin() + static_cast<std::ptrdiff_t>(pTo),
                          [](const Member& a, const Member& b) {
                              return std::tie(a.readable, a.full, a.side) >
                                     std::tie(b.readable, b.full, b.side);
                          });
                refreshSides();
                const auto sameFull = [&](std::size_t a, std::size_t b) {
                    return members[a].readable && members[b].readable &&
                           members[a].full == members[b].full;
                };
                return ForEachTwoSidedRun(
                    pFrom, pTo, sameFull,
                    [&](std::size_t fFrom, std::size_t fTo) {
                        // Equal bytes on both sides; a member found only in itself (one file
                        // reached from both roots) is no copy.
                        for (std::size_t k = fFrom; k < fTo; ++k) {
                            for (std::size_t o = fFrom; o < fTo; ++o) {
                                if (members[o].side != members[k].side &&
                                    !SameFile(IdentityOf(members[k]), IdentityOf(members[o]))) {
                                    mark(members[k], kFoundBit);
                                    break;
                                }
                            }
                        }
                        MarkInPlaceRuns(g, members, fFrom, fTo, leftFound, rightFound);
                        return true;
                    },
                    sides);
            },
            sides);
    };
    return ForEachTwoSidedRun(0, members.size(), sameKey, judgeBucket, sides);
}
