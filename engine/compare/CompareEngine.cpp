/*
 * Runs the life cycle of a comparison around one atomic state: options are stored while idle,
 * steps are sent to scanning or pairing by that state, and a reset empties the run's data. Results
 * leave through Step during the run and through the Take methods at its end, which have to come
 * before the final Reset because it drops what they would hand over. The state is changed here by
 * compare-and-set except in Reset, so a stop request holds until the run's data is released.
 */
#include "engine/compare/CompareEngine.h"

#include "engine/MaskList.h"
#include "engine/PathSeparator.h"
#include "engine/content/ContentComparer.h"
#include "engine/content/GroupJudge.h"
#include "engine/content/ReaderPool.h"
#include "engine/content/RenamedCopies.h"
#include "engine/platform/AtomicWait.h"
#include "engine/scan/ScanPool.h"
#include "engine/scan/ScanWalker.h"

#include <algorithm>

CCompareEngine::CCompareEngine() {
    Reset();
}

// Joined here because the threads of both kinds use members that are destroyed right after this
// body.
CCompareEngine::~CCompareEngine() {
    StopReaders();
    StopScan();
}

void CCompareEngine::Reset() {
    StopReaders(); // first: the readers read the arrays and the options
    StopScan();    // and the scan threads write into the arrays
    matchMode = byContent = bySize = byDate = withSubfolders = false;
    mask.clear();
    checkRoot.clear();
    searchRoot.clear();
    wildcard.reset();
    exclusions = CExcludeRules();
    dateTolerance = DateTolerance();
    findRenamed = false;
    filesOnly = false;
    moved[0] = moved[1] = 0;
    candidateRun[0][0] = candidateRun[1][0] = -1;
    leftFiles.clear();
    rightFiles.clear();
    stepRecord = FileRecord();
    stepPaths[0] = stepPaths[1] = CFolderPathCache();
    leftCount.store(0, std::memory_order_relaxed);
    rightCount.store(0, std::memory_order_relaxed);
    leftPos = rightPos = 0;
    leftGroup = rightGroup = -1;
    unreadMarked = false;
    foldersNumbered = false;
    ignoreList.clear();
    ignoreList.shrink_to_fit();
    maxIgnoreLength = 0;
    contentCounters.Clear();
    unread.Clear();
    // Last, after everything is released: a stop wait ends here.
    state.store(Idle, std::memory_order_release);
    // Must follow the store: a waiter woken earlier would still read StopRequested and go back to
    // sleep.
    WakeAllWaiters(state);
}

void CCompareEngine::Configure(bool matchMode_, bool byContent_, bool bySize_, bool byDate_,
                               bool withSubfolders_, const std::string& mask_,
                               const std::string& checkRoot_, const std::string& searchRoot_,
                               const std::vector<IgnoreSequence>& ignoreList_) {
    matchMode = matchMode_;
    byContent = byContent_;
    bySize = bySize_;
    byDate = byDate_;
    withSubfolders = withSubfolders_;
    mask = mask_.empty() ? std::string("*.*") : mask_;
    // An empty root stays empty (an empty side), rather than becoming "/".
    checkRoot = WithTrailingSlash(checkRoot_);
    searchRoot = WithTrailingSlash(searchRoot_);
    const std::vector<IgnoreSequence> given = ignoreList_; // may be this engine's own list
    ignoreList.clear();
    maxIgnoreLength = 0;
    for (const IgnoreSequence& seq : given) {
        if (seq.length < 1 || seq.length > kMaxIgnoreSequenceLength)
            continue; // never produced by the options page; an empty one would match forever
        ignoreList.push_back(seq);
        // Lengths 3, 0 and 1, with 3 within the limit, leave a maximum of 3 and, after the sort,
        // the order 1, 3.
        maxIgnoreLength = std::max(maxIgnoreLength, static_cast<std::uint32_t>(seq.length));
    }
    std::sort(ignoreList.begin(), ignoreList.end(),
              [](const IgnoreSequence& a, const IgnoreSequence& b) { return a.length < b.length; });
}

int CCompareEngine::Step(const FileRecord** left, const FileRecord** right) {
    if (left != nullptr)
        *left = nullptr;
    if (right != nullptr)
        *right = nullptr;
    // Read once, so that the whole dispatch goes by one value even if a stop arrives meanwhile;
    // the called step has to look for that itself.
    const int s = state.load(std::memory_order_acquire);
    if (s == ScanCheck || s == ScanSearch)
        return StepScan(s);
    if (s == Pairing)
        return StepPairing(left, right);
    // Idle and StopRequested end here, with both pointers already null.
    return 0;
}

std::size_t CCompareEngine::GetFoundCount() const noexcept {
    return leftCount.load(std::memory_order_relaxed) + rightCount.load(std::memory_order_relaxed);
}

bool CCompareEngine::RequestStop() noexcept {
    int cur = state.load(std::memory_order_acquire);
    while (cur == ScanCheck || cur == ScanSearch || cur == Pairing) {
        // On failure cur receives the present state, so a move from ScanCheck to ScanSearch just
        // brings another try, while a run that has reached Idle ends the loop with false.
        if (state.compare_exchange_weak(cur, StopRequested, std::memory_order_acq_rel))
            return true;
    }
    return false;
}

void CCompareEngine::WaitUntilNotStopping() const noexcept {
    // Tested again after each wake, since a wait may return while the value is unchanged.
    while (state.load(std::memory_order_acquire) == StopRequested)
        WaitWhileEquals(state, int{StopRequested});
}

void CCompareEngine::NoteUnread(std::string path, int error) {
    unread.Note(std::move(path), error);
}

std::vector<UnreadEntry> CCompareEngine::TakeUnread() {
    return unread.Take();
}

std::shared_ptr<const RunSnapshot> CCompareEngine::TakeSnapshot() {
    auto snapshot = std::make_shared<RunSnapshot>();
    // The tables themselves: nothing is copied, and a folder stays its parent and its name.
    for (const int side : {kLeftSide, kRightSide}) {
        CEntryTable& table = side == kLeftSide ? leftFiles : rightFiles;
        std::vector<std::uint32_t>& unreadFolders =
            side == kLeftSide ? snapshot->leftUnreadFolders : snapshot->rightUnreadFolders;
        // Collected before the table is moved out below; afterwards it could no longer be asked.
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table.IsUnread(i))
                unreadFolders.push_back(static_cast<std::uint32_t>(i));
        }
        (side == kLeftSide ? snapshot->leftFiles : snapshot->rightFiles) = std::move(table);
    }
    snapshot->checkRoot = checkRoot;
    snapshot->searchRoot = searchRoot;
    snapshot->matchMode = matchMode;
    snapshot->byContent = byContent;
    snapshot->bySize = bySize;
    snapshot->byDate = byDate;
    snapshot->dateTolerance = dateTolerance;
    snapshot->withSubfolders = withSubfolders;
    snapshot->ignoreList = ignoreList;
    // The effective answer, not the option: findRenamed set on a run without content comparison is
    // stored as false.
    snapshot->findRenamed = FindsRenamed();
    if (renamed != nullptr) {
        // The matches name entries by index, which stays right because the tables were moved
        // whole, in their order.
        snapshot->leftRenamed = renamed->TakeMatches(0);
        snapshot->rightRenamed = renamed->TakeMatches(1);
    }
    return snapshot;
}

bool CCompareEngine::CompareContent(const std::string& leftPath, const std::string& rightPath,
                                    bool& unreadable) {
    CContentComparer comparer(ignoreList, maxIgnoreLength, blockSize, StopCheck{&state, nullptr});
    const ContentVerdict v =
        comparer.Compare(FileLocation{PathsFolder(), leftPath.c_str(), false},
                         FileLocation{PathsFolder(), rightPath.c_str(), false});
    unreadable = v.kind == ContentVerdict::Unreadable;
    return v.kind == ContentVerdict::Equal;
}

void CCompareEngine::SetBlockSize(std::size_t bytes) {
    // A size of 0 becomes 1, as an empty block could never advance through a file.
    blockSize = std::max<std::size_t>(bytes, 1);
}

// Every state change the engine makes itself goes through here, so a stop request (4) is
// never overwritten.
bool CCompareEngine::ChangeStateUnlessStopped(int to) noexcept {
    int cur = state.load(std::memory_order_acquire);
    while (cur != StopRequested) {
        // A stop that arrives after the load makes the exchange fail and puts StopRequested into
        // cur, which ends the loop; false tells the caller that the state was left alone.
        if (state.compare_exchange_weak(cur, to, std::memory_order_acq_rel))
            return true;
    }
    return false;
}

bool CCompareEngine::StopRequestedNow() const noexcept {
    return state.load(std::memory_order_acquire) == StopRequested;
}
