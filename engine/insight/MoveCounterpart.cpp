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

// Passes kind, size and date, as the run weighed them.
bool CheapPass(const RunSnapshot& run, const FileRecord& a, const FileRecord& b) {
    return (a.isFolder != 0) == (b.isFolder != 0) && (!run.bySize || a.size == b.size) &&
           (!run.byDate || DatesEqual(a.modified, b.modified, run.dateTolerance));
}

} // namespace

std::ptrdiff_t MoveCounterpart(CCandidateLookup& lookup, int side, std::size_t index,
                               ResultReason reason) {
    const RunSnapshot& run = lookup.Snapshot();
    const bool left = side == kLeftSide;
    const std::vector<FileRecord>& own = left ? run.leftFiles : run.rightFiles;
    const std::vector<FileRecord>& other = left ? run.rightFiles : run.leftFiles;
    if (index >= own.size() || !IsMove(reason))
        return -1;
    if (reason == ResultReason::Renamed)
        return RenamedCopyOf(left ? run.leftRenamed : run.rightRenamed, index);
    const FileRecord& entry = own[index];
    const auto first = std::lower_bound(
        other.begin(), other.end(), entry.name,
        [](const FileRecord& r, const std::string& n) { return CompareNames(r.name, n) < 0; });
    std::ptrdiff_t firstPassing = -1;
    std::size_t passing = 0;
    for (auto it = first; it != other.end() && NamesEqual(it->name, entry.name); ++it) {
        // A move has no passing counterpart in its own folder: those there need no weighing.
        if (it->folder != entry.folder && CheapPass(run, entry, *it)) {
            if (passing++ == 0)
                firstPassing = it - other.begin();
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
