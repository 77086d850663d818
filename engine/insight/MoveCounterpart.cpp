#include "engine/insight/MoveCounterpart.h"

#include "engine/NameOrder.h"

#include <algorithm>

namespace {

std::ptrdiff_t RenamedCopyOf(const std::vector<RenamedMatch>& found, std::size_t index) {
    const auto at = std::lower_bound(found.begin(), found.end(), index,
                                     [](const RenamedMatch& m, std::size_t entry) {
                                         return static_cast<std::size_t>(m.entry) < entry;
                                     });
    if (at == found.end() || static_cast<std::size_t>(at->entry) != index)
        return -1;
    return at->copy;
}

// Entry `i` of `a` and entry `j` of `b` pass kind, size and date, as the run weighed them.
bool CheapPass(const RunSnapshot& run, const CEntryTable& a, std::size_t i, const CEntryTable& b,
               std::size_t j) {
    return a.IsFolder(i) == b.IsFolder(j) && (!run.bySize || a.Size(i) == b.Size(j)) &&
           (!run.byDate || DatesEqual(a.Modified(i), b.Modified(j), run.dateTolerance));
}

} // namespace

std::ptrdiff_t MoveCounterpart(CCandidateLookup& lookup, int side, std::size_t index,
                               ResultReason reason) {
    const RunSnapshot& run = lookup.Snapshot();
    const bool left = side == kLeftSide;
    const CEntryTable& own = left ? run.leftFiles : run.rightFiles;
    const CEntryTable& other = left ? run.rightFiles : run.leftFiles;
    if (index >= own.size() || !IsMove(reason))
        return -1;
    if (reason == ResultReason::Renamed)
        return RenamedCopyOf(left ? run.leftRenamed : run.rightRenamed, index);
    const std::string_view name = own.Name(index);
    std::size_t first = 0;
    for (std::size_t count = other.size(); count > 0;) {
        const std::size_t half = count / 2;
        if (CompareNames(other.Name(first + half), name) < 0) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    std::ptrdiff_t firstPassing = -1;
    std::size_t passing = 0;
    for (std::size_t k = first; k < other.size() && NamesEqual(other.Name(k), name); ++k) {
        // A move has no passing counterpart in its own folder: those there need no weighing.
        if (!other.SameFolder(k, own, index) && CheapPass(run, own, index, other, k)) {
            if (passing++ == 0)
                firstPassing = static_cast<std::ptrdiff_t>(k);
        }
    }
    // Without content, or with one candidate left, the first that passes the others decides.
    if (passing <= 1 || !run.byContent)
        return firstPassing;
    // Several pass the other criteria: content decides which comes first.
    const Inspection inspection = lookup.Inspect(side, index, 1, true);
    if (inspection.deciding < 0)
        return -1;
    return static_cast<std::ptrdiff_t>(
        inspection.candidates[static_cast<std::size_t>(inspection.deciding)].index);
}
