// Content comparison on the reader pool: when pairing starts, every group of equal names with
// entries on both sides is handed to the readers, which judge them ahead of the pairing
// position; a group's first Step waits for its verdicts.
#include "engine/compare/CompareEngine.h"

#include "engine/NameOrder.h"
#include "engine/content/ContentWork.h"
#include "engine/content/GroupJudge.h"
#include "engine/content/ReaderPool.h"
#include "engine/content/RenamedCopies.h"
#include "engine/platform/DescriptorLimit.h"
#include "engine/platform/DiskIdentity.h"
#include "engine/platform/FolderHandles.h"
#include "engine/platform/ReaderCount.h"

static_assert(CFolderHandles::kCapacity + 2 + 3 <= kDescriptorsPerReader,
              "a reader's folder cache, roots, two files and a folder being opened");

namespace {

// The groups of equal keys present on both sides, in name order.
std::vector<NameGroup> TwoSidedGroups(const CEntryTable& left, const CEntryTable& right) {
    std::vector<NameGroup> groups;
    const auto n = static_cast<std::int32_t>(left.size());
    const auto m = static_cast<std::int32_t>(right.size());
    for (std::int32_t i = 0, j = 0; i < n && j < m;) {
        const int order = CompareNames(left.Name(i), right.Name(j));
        if (order < 0) {
            ++i;
        } else if (order > 0) {
            ++j;
        } else {
            NameGroup g{i, i + 1, j, j + 1};
            while (g.leftEnd < n && NamesEqual(left.Name(g.leftEnd), left.Name(i)))
                ++g.leftEnd;
            while (g.rightEnd < m && NamesEqual(right.Name(g.rightEnd), right.Name(j)))
                ++g.rightEnd;
            groups.push_back(g);
            i = g.leftEnd;
            j = g.rightEnd;
        }
    }
    return groups;
}

} // namespace

void CCompareEngine::StartReaders() {
    readersStarted = true;
    groupCursor = 0;
    std::vector<NameGroup> groups = TwoSidedGroups(leftFiles, rightFiles);
    // Renamed copies are searched for by the readers too, even where no name is on both sides.
    if (FindsRenamed())
        renamed = std::make_unique<CRenamedCopies>(MakePairingInputs());
    if (groups.empty() && renamed == nullptr)
        return;
    // However many are asked for, no more than the descriptor limit can hold (EMFILE would
    // otherwise make files look unreadable).
    ReaderPlan plan;
    plan.threads = ReadersWithinDescriptorLimit(
        threads != 0 ? threads : DefaultReaderCount(checkRoot, searchRoot));
    // A count given by the user is kept for the disks too; the engine's own follows them.
    plan.adaptive = threads == 0;
    plan.startOnDisk = StartingDiskReaders(checkRoot, searchRoot, plan.threads);
    plan.disks[0] = DiskOf(checkRoot);
    plan.disks[1] = DiskOf(searchRoot);
    readerInputs = std::make_unique<PairingInputs>(MakePairingInputs());
    readerInputs->counters = &contentCounters;
    ContentWork work = MeasureContentWork(*readerInputs, groups);
    contentCounters.filesTotal.store(work.totalFiles, std::memory_order_relaxed);
    contentCounters.bytesTotal.store(work.totalBytes, std::memory_order_relaxed);
    readers = std::make_unique<CReaderPool>(*readerInputs, std::move(groups), plan, std::move(work),
                                            renamed.get());
}

// What the readers (and the renamed-copy search) read of the run.
PairingInputs CCompareEngine::MakePairingInputs() {
    PairingInputs made;
    made.files[0] = &leftFiles;
    made.files[1] = &rightFiles;
    made.roots[0] = &checkRoot;
    made.roots[1] = &searchRoot;
    made.bySize = bySize;
    made.byDate = byDate;
    made.dateTolerance = dateTolerance;
    made.ignoreList = &ignoreList;
    made.maxIgnoreLength = maxIgnoreLength;
    made.blockSize = blockSize;
    made.keptPerFile = keptPerFile;
    made.keptPerRun = keptPerRun;
    made.stop = StopCheck{&state, nullptr};
    made.noteUnread = [this](std::string path, int error) { NoteUnread(std::move(path), error); };
    return made;
}

// Waits for the verdicts of the group that begins at the pairing position. False on a stop.
bool CCompareEngine::AwaitGroup() {
    if (readers == nullptr)
        return true;
    const std::vector<NameGroup>& groups = readers->Groups();
    // Every two-sided group is in the pool, in name order, so the next one is this group.
    if (groupCursor >= groups.size() || groups[groupCursor].left != leftPos ||
        groups[groupCursor].right != rightPos)
        throw std::logic_error("pairing and the reader pool disagree on the name groups");
    return readers->WaitForGroup(groupCursor);
}

void CCompareEngine::StopReaders() noexcept {
    readers.reset(); // joins the readers, who search for renamed copies too
    renamed.reset();
    readerInputs.reset();
    readersStarted = false;
    groupCursor = 0;
}
