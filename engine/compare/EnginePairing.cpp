// Pairing: a merge of the two sorted arrays, with an inner walk over each group of equal names
// (first every left entry of the group, then every right entry), one entry per Step. When the
// run compares contents, the reader pool has judged (or is judging) each group; pairing waits
// for its verdicts when a group begins and then only looks them up.
#include "engine/compare/CompareEngine.h"

#include "engine/NameOrder.h"
#include "engine/content/ReaderPool.h"

#include <algorithm>
#include <unordered_set>

namespace {

std::int32_t SizeOf(const CEntryTable& files) {
    return static_cast<std::int32_t>(files.size());
}

bool SameName(const CEntryTable& files, std::int32_t i, std::int32_t first) {
    return i < SizeOf(files) && NamesEqual(files.Name(i), files.Name(first));
}

} // namespace

int CCompareEngine::StepPairing(const FileRecord** left, const FileRecord** right) {
    if (!foldersNumbered) {
        // Whether two entries lie in one folder is asked of many pairs: answered at once so.
        CEntryTable::NumberFolders(leftFiles, rightFiles);
        foldersNumbered = true;
    }
    // Folders are marked before the readers start, since readers judge by the marks.
    if (!unreadMarked)
        MarkUnreadFolders();
    if (byContent && !readersStarted)
        StartReaders();
    if (leftPos == SizeOf(leftFiles) && rightPos == SizeOf(rightFiles)) {
        ChangeStateUnlessStopped(Idle);
        return 0;
    }
    const PairResult r = NextPair();
    if (!r.report || StopRequestedNow())
        return 0;
    if (r.side == kLeftSide && left != nullptr) {
        leftFiles.CopyTo(r.index, stepRecord, stepPaths[0]);
        stepRecord.reason = r.reason;
        *left = &stepRecord;
    }
    if (r.side == kRightSide && right != nullptr) {
        rightFiles.CopyTo(r.index, stepRecord, stepPaths[1]);
        stepRecord.reason = r.reason;
        *right = &stepRecord;
    }
    return 1;
}

CCompareEngine::PairResult CCompareEngine::NextPair() {
    if (leftPos == SizeOf(leftFiles))
        return TakeSingle(kRightSide);
    if (rightPos == SizeOf(rightFiles))
        return TakeSingle(kLeftSide);
    const int order = CompareNames(leftFiles.Name(leftPos), rightFiles.Name(rightPos));
    if (order < 0)
        return TakeSingle(kLeftSide);
    if (order > 0)
        return TakeSingle(kRightSide);
    if (leftGroup < 0 && rightGroup < 0) {
        if (!AwaitGroup())
            return PairResult{}; // stopped: nothing is reported
        leftGroup = 0;
    }
    return leftGroup >= 0 ? LeftPassStep() : RightPassStep();
}

CCompareEngine::PairResult CCompareEngine::TakeSingle(int side) {
    const std::int32_t index = side == kLeftSide ? leftPos++ : rightPos++;
    return Decided(side, index, false);
}

// The verdict on one entry, found by name or not, with its reason; an entry not found by name
// may still be found through a renamed copy.
CCompareEngine::PairResult CCompareEngine::Decided(int side, std::int32_t index, bool foundByName) {
    PairResult r{side, index, false, ResultReason::None};
    bool found = foundByName;
    if (found)
        r.reason = MatchReason(side, index);
    else if ((found = FoundRenamed(side, index)))
        r.reason = ResultReason::Renamed;
    if (found && IsMove(r.reason))
        ++moved[side == kLeftSide ? 0 : 1];
    const CEntryTable& files = side == kLeftSide ? leftFiles : rightFiles;
    r.report = found == matchMode && !(filesOnly && files.IsFolder(index));
    // Only what is reported needs to say why it differs.
    if (r.report && !found)
        r.reason = DifferReason(side, index);
    return r;
}

// Decides the group's next left entry against every right entry of its name.
CCompareEngine::PairResult CCompareEngine::LeftPassStep() {
    const std::int32_t i = leftPos + leftGroup;
    bool found = readers != nullptr && readers->Found(0, i);
    for (std::int32_t j = rightPos;
         readers == nullptr && SameName(rightFiles, j, rightPos) && !found; ++j)
        found = ComparePair(i, j);
    const PairResult r = Decided(kLeftSide, i, found);
    ++leftGroup;
    if (!SameName(leftFiles, leftPos + leftGroup, leftPos)) {
        leftGroup = -1;
        rightGroup = 0;
    }
    return r;
}

// Decides the group's next right entry against every left entry of its name.
CCompareEngine::PairResult CCompareEngine::RightPassStep() {
    const std::int32_t j = rightPos + rightGroup;
    bool found = readers != nullptr && readers->Found(1, j);
    for (std::int32_t i = leftPos; readers == nullptr && SameName(leftFiles, i, leftPos) && !found;
         ++i)
        found = ComparePair(i, j);
    const PairResult r = Decided(kRightSide, j, found);
    ++rightGroup;
    if (!SameName(rightFiles, rightPos + rightGroup, rightPos))
        FinishGroup();
    return r;
}

void CCompareEngine::FinishGroup() {
    std::int32_t next = leftPos + 1;
    while (SameName(leftFiles, next, leftPos))
        ++next;
    leftPos = next;
    rightPos += rightGroup;
    rightGroup = -1;
    ++groupCursor;
}

// The criteria other than content; content is judged by the readers.
bool CCompareEngine::ComparePair(std::int32_t leftIndex, std::int32_t rightIndex) const {
    if (leftFiles.IsFolder(leftIndex) != rightFiles.IsFolder(rightIndex))
        return false;
    // One file reached from both roots is no copy of itself; a folder that could not be listed
    // or searched is no copy of anything, as a file that cannot be read.
    if (SameFile(leftFiles.Identity(leftIndex), rightFiles.Identity(rightIndex)) ||
        leftFiles.IsUnread(leftIndex) || rightFiles.IsUnread(rightIndex))
        return false;
    if (bySize && leftFiles.Size(leftIndex) != rightFiles.Size(rightIndex))
        return false;
    if (byDate &&
        !DatesEqual(leftFiles.Modified(leftIndex), rightFiles.Modified(rightIndex), dateTolerance))
        return false;
    return true;
}

// Before the first verdict: the folders the scan noted as unread (it meets a folder's own entry
// before it tries to list the folder, perhaps on another thread) are marked, so that they fail
// as unreadable files do.
void CCompareEngine::MarkUnreadFolders() {
    unreadMarked = true;
    const std::unordered_set<std::string> paths = unread.Paths();
    if (paths.empty())
        return;
    std::string path;
    CFolderPathCache folders;
    for (const int side : {kLeftSide, kRightSide}) {
        CEntryTable& files = side == kLeftSide ? leftFiles : rightFiles;
        const std::string& root = side == kLeftSide ? checkRoot : searchRoot;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!files.IsFolder(i))
                continue;
            path.assign(root).append(files.FolderPath(i, folders)).append(files.Name(i));
            if (paths.count(path) != 0)
                files.MarkUnread(i);
        }
    }
}
