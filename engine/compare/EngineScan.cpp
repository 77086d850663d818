// Scanning both roots: on the worker, one directory entry per Step, or on the scan pool, both
// sides at once. Either way a side is a depth-first walk (CScanWalker) and its array ends up in
// the walk's order, sorted by name.
#include "engine/compare/CompareEngine.h"

#include "engine/MaskList.h"
#include "engine/NameSort.h"
#include "engine/platform/SystemError.h"
#include "engine/scan/ScanPool.h"
#include "engine/scan/ScanWalker.h"

#include <chrono>

namespace {

// How long one Step waits for the scan pool: short enough for progress and stops to stay
// responsive, long enough that the worker does not spin.
constexpr std::chrono::milliseconds kScanWait{10};

constexpr unsigned SideBit(int side) {
    return 1u << (side - 1);
}

} // namespace

void CCompareEngine::Begin() {
    wildcard = std::make_unique<CMaskList>(mask);
    scanPlan = PlanScan(threads);
    if (scanPlan.threads > 1) {
        BeginParallel();
        return;
    }
    if (StartSide(kLeftSide) || StartSide(kRightSide))
        return;
    ResetKeepingUnread();
}

// A run with nothing to scan ends at Begin; what it could not read (an unreadable root) is
// still the worker's to take.
void CCompareEngine::ResetKeepingUnread() {
    std::vector<UnreadEntry> kept = unread.Take();
    Reset();
    for (UnreadEntry& entry : kept)
        unread.Note(std::move(entry.path), entry.error);
}

// The scan threads are joined before the walkers and roots they use go.
void CCompareEngine::StopScan() noexcept {
    scanPool.reset();
    walker.reset();
    scanSides[0].reset();
    scanSides[1].reset();
}

// Opens a side's root (following a link: the user named it). False when the side is empty; a
// root that exists but cannot be opened is noted, a missing one simply gives an empty side.
bool CCompareEngine::OpenSide(int side) {
    const std::string& root = side == kLeftSide ? checkRoot : searchRoot;
    if (root.empty())
        return false;
    auto shared = std::make_unique<ScanSide>();
    shared->stop = StopCheck{&state, nullptr};
    shared->unread = &unread;
    shared->mask = wildcard.get();
    shared->exclusions = &exclusions;
    shared->withSubfolders = withSubfolders;
    shared->root = root;
    int error = 0;
    shared->rootFolder = OpenRootFolder(root, error);
    if (!shared->rootFolder.IsOpen()) {
        if (!IsNotFoundError(error))
            NoteUnread(FolderPathForNote(root, std::string()), error);
        return false;
    }
    scanSides[side - 1] = std::move(shared);
    return true;
}

// One thread: the side's walk runs on the worker. True when it has an entry to record (or a
// stop came meanwhile); false when the side has nothing.
bool CCompareEngine::StartSide(int side) {
    if (!ChangeStateUnlessStopped(side))
        return false;
    walker.reset();
    if (!OpenSide(side))
        return false;
    ScanTarget target;
    target.table = side == kLeftSide ? &leftFiles : &rightFiles;
    target.count = side == kLeftSide ? &leftCount : &rightCount;
    walker = std::make_unique<CScanWalker>(*scanSides[side - 1], std::string(), target,
                                           scanPlan.descriptors, 1);
    return walker->Advance() || StopRequestedNow();
}

// Both roots are listed here; a side whose root gives nothing to record or enter is empty.
void CCompareEngine::BeginParallel() {
    auto pool =
        std::make_unique<CScanPool>(scanPlan.threads, scanPlan.descriptors, scanPlan.adaptive);
    bool scanning[2] = {false, false};
    for (const int side : {kLeftSide, kRightSide}) {
        if (!OpenSide(side))
            continue;
        ScanSide& shared = *scanSides[side - 1];
        shared.abandon = pool->AbandonFlag();
        CScanPool::SideArrays arrays;
        arrays.files = side == kLeftSide ? &leftFiles : &rightFiles;
        arrays.count = side == kLeftSide ? &leftCount : &rightCount;
        auto root = std::make_unique<CScanWalker>(shared, std::string(),
                                                  pool->RootTarget(side - 1, arrays.count),
                                                  scanPlan.descriptors, CScanPool::kCountEvery);
        if (!root->Start()) {
            root.reset();
            scanSides[side - 1].reset();
            continue;
        }
        pool->AddSide(side - 1, shared, std::move(root), arrays);
        scanning[side - 1] = true;
    }
    if (!scanning[0] && !scanning[1]) {
        pool.reset();
        ResetKeepingUnread();
        return;
    }
    if (!ChangeStateUnlessStopped(scanning[0] ? ScanCheck : ScanSearch))
        return;
    scanPool = std::move(pool);
    scanPool->Start();
}

int CCompareEngine::StepScan(int side) {
    if (scanPool)
        return StepScanParallel();
    if (walker && walker->Advance()) {
        walker->RecordNext();
        if (walker->Advance())
            return 0;
    }
    if (StopRequestedNow())
        return 0;
    walker.reset();
    scanSides[side - 1].reset();
    if (side == kLeftSide && StartSide(kRightSide))
        return 0;
    StopScan();
    SortFiles();
    ChangeStateUnlessStopped(leftFiles.empty() && rightFiles.empty() ? Idle : Pairing);
    return 0;
}

// The pool sorts each side as it completes; state 1 lasts until the folder to check is done.
int CCompareEngine::StepScanParallel() {
    const bool leftPending = state.load(std::memory_order_acquire) == ScanCheck;
    const unsigned done = scanPool->WaitForSides(
        leftPending ? SideBit(kLeftSide) : SideBit(kLeftSide) | SideBit(kRightSide), kScanWait);
    if ((done & SideBit(kLeftSide)) == 0)
        return 0;
    if ((done & SideBit(kRightSide)) == 0) {
        int expected = ScanCheck;
        state.compare_exchange_strong(expected, ScanSearch, std::memory_order_acq_rel);
        return 0;
    }
    StopScan();
    ChangeStateUnlessStopped(leftFiles.empty() && rightFiles.empty() ? Idle : Pairing);
    return 0;
}

void CCompareEngine::SortFiles() {
    SortTableByName(leftFiles);
    SortTableByName(rightFiles);
}
