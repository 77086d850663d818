// Why each entry got its verdict: worked out from what pairing already knows (the entries'
// kinds, sizes and dates, the readers' verdicts, what could not be read), never by reading
// a file again, so that a reason costs next to nothing and is the same at every thread count.
#include "engine/compare/CompareEngine.h"

#include "engine/NameOrder.h"
#include "engine/content/ReaderPool.h"

namespace {

// The entries of the other side with the name of entry `index` of `files`, [from, to).
struct CandidateRange {
    std::int32_t from = 0;
    std::int32_t to = 0;
};

// `known` holds the end of the run of equal names that starts at otherPos, once found (a
// group's entries all ask for the same run: it is walked once, not once per entry).
CandidateRange CandidatesOf(const CEntryTable& files, std::int32_t index, const CEntryTable& other,
                            std::int32_t otherPos, std::int32_t (&known)[2]) {
    CandidateRange range{otherPos, otherPos};
    const auto size = static_cast<std::int32_t>(other.size());
    if (otherPos >= size || !NamesEqual(other.Name(otherPos), files.Name(index)))
        return range;
    if (known[0] == otherPos) {
        range.to = known[1];
        return range;
    }
    while (range.to < size && NamesEqual(other.Name(range.to), files.Name(index)))
        ++range.to;
    known[0] = otherPos;
    known[1] = range.to;
    return range;
}

} // namespace

// A match by name: in place when a counterpart that passes lies in the entry's own folder.
ResultReason CCompareEngine::MatchReason(int side, std::int32_t index) const {
    const bool left = side == kLeftSide;
    if (readers != nullptr)
        return readers->FoundInPlace(left ? 0 : 1, index) ? ResultReason::Equal
                                                          : ResultReason::Moved;
    const CEntryTable& files = left ? leftFiles : rightFiles;
    const CEntryTable& other = left ? rightFiles : leftFiles;
    const CandidateRange range =
        CandidatesOf(files, index, other, left ? rightPos : leftPos, candidateRun[left ? 1 : 0]);
    for (std::int32_t j = range.from; j < range.to; ++j) {
        if (other.SameFolder(j, files, index) &&
            (left ? ComparePair(index, j) : ComparePair(j, index)))
            return ResultReason::Equal;
    }
    return ResultReason::Moved;
}

// A difference: the furthest criterion some candidate of the entry's name got to, in the order
// pairing tests them (kind, size, date, content).
ResultReason CCompareEngine::DifferReason(int side, std::int32_t index) {
    const bool left = side == kLeftSide;
    const CEntryTable& files = left ? leftFiles : rightFiles;
    const CEntryTable& other = left ? rightFiles : leftFiles;
    const CandidateRange range =
        CandidatesOf(files, index, other, left ? rightPos : leftPos, candidateRun[left ? 1 : 0]);
    if (range.from == range.to)
        return ResultReason::Missing;
    ResultReason furthest = ResultReason::Kind;
    const int otherSide = left ? kRightSide : kLeftSide;
    // Without anything unread in the run, the first pair that got to content decides; with
    // something unread, whether the entry is among it is asked once, its candidates each.
    const bool anyUnread = !unread.Empty();
    int selfUnread = -1; // not asked yet
    for (std::int32_t j = range.from; j < range.to; ++j) {
        // One file reached from both roots is no candidate of itself.
        if (SameFile(files.Identity(index), other.Identity(j)))
            continue;
        ResultReason reached = ResultReason::Content;
        if (other.IsFolder(j) != files.IsFolder(index))
            reached = ResultReason::Kind;
        else if (files.IsUnread(index) || other.IsUnread(j))
            return ResultReason::Unread; // a folder that could not be listed never passes
        else if (bySize && other.Size(j) != files.Size(index))
            reached = ResultReason::Size;
        else if (byDate && !DatesEqual(files.Modified(index), other.Modified(j), dateTolerance))
            reached = ResultReason::Date;
        if (reached != ResultReason::Content) {
            if (reached > furthest)
                furthest = reached;
            continue;
        }
        // Only content can have failed this pair: it differed, or one file was not read.
        if (!anyUnread)
            return ResultReason::Content;
        if (selfUnread < 0)
            selfUnread = NotedUnread(side, index) ? 1 : 0;
        if (selfUnread == 1 || NotedUnread(otherSide, j))
            return ResultReason::Unread;
        furthest = ResultReason::Content;
    }
    return furthest;
}

// Whether the run has noted the entry as unreadable. Everything the readers noted for a group
// is noted before pairing takes the group's verdicts.
bool CCompareEngine::NotedUnread(int side, std::int32_t index) {
    if (unread.Empty())
        return false;
    const CEntryTable& files = side == kLeftSide ? leftFiles : rightFiles;
    std::string path = side == kLeftSide ? checkRoot : searchRoot;
    files.AppendFolder(index, path);
    path.append(files.Name(index));
    return unread.Contains(path);
}
