// Pairing: a merge of the two sorted arrays, with an inner walk over each group of equal names
// (first every left entry of the group, then every right entry), one entry per Step. When the
// run compares contents, the reader pool has judged (or is judging) each group; pairing waits
// for its verdicts when a group begins and then only looks them up.
#include "CompareEngine.h"

#include "NameOrder.h"
#include "ReaderPool.h"

#include <algorithm>

namespace {

std::int32_t SizeOf(const std::vector<FileRecord>& files) {
    return static_cast<std::int32_t>(files.size());
}

// Keys are folded names: equal keys are equal names.
bool SameName(const std::vector<std::string>& keys, std::int32_t i, std::int32_t first) {
    return i < static_cast<std::int32_t>(keys.size()) && keys[i] == keys[first];
}

} // namespace

int CCompareEngine::StepPairing(const FileRecord** left, const FileRecord** right) {
    EnsureKeys();
    if (byContent && !readersStarted)
        StartReaders();
    if (!renamedStarted)
        StartRenamed();
    if (leftPos == SizeOf(leftFiles) && rightPos == SizeOf(rightFiles)) {
        ChangeStateUnlessStopped(Idle);
        return 0;
    }
    const PairResult r = NextPair();
    if (!r.report || StopRequestedNow())
        return 0;
    if (r.side == kLeftSide && left != nullptr)
        *left = &leftFiles[r.index];
    if (r.side == kRightSide && right != nullptr)
        *right = &rightFiles[r.index];
    return 1;
}

CCompareEngine::PairResult CCompareEngine::NextPair() {
    if (leftPos == SizeOf(leftFiles))
        return TakeSingle(kRightSide);
    if (rightPos == SizeOf(rightFiles))
        return TakeSingle(kLeftSide);
    const int order = leftKeys[leftPos].compare(rightKeys[rightPos]);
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

// The sort makes the keys; arrays filled some other way (they are public) get theirs here.
void CCompareEngine::EnsureKeys() {
    if (leftKeys.size() != leftFiles.size()) {
        leftKeys.clear();
        for (const FileRecord& f : leftFiles)
            leftKeys.push_back(FoldedName(f.name));
    }
    if (rightKeys.size() != rightFiles.size()) {
        rightKeys.clear();
        for (const FileRecord& f : rightFiles)
            rightKeys.push_back(FoldedName(f.name));
    }
}

CCompareEngine::PairResult CCompareEngine::TakeSingle(int side) {
    PairResult r;
    r.side = side;
    r.index = side == kLeftSide ? leftPos++ : rightPos++;
    r.report = FoundRenamed(side, r.index) == matchMode;
    return r;
}

// Decides the group's next left entry against every right entry of its name.
CCompareEngine::PairResult CCompareEngine::LeftPassStep() {
    const std::int32_t i = leftPos + leftGroup;
    bool found = readers != nullptr && readers->Found(0, i);
    for (std::int32_t j = rightPos; readers == nullptr && SameName(rightKeys, j, rightPos) && !found; ++j)
        found = ComparePair(i, j);
    if (!found)
        found = FoundRenamed(kLeftSide, i);
    ++leftGroup;
    if (!SameName(leftKeys, leftPos + leftGroup, leftPos)) {
        leftGroup = -1;
        rightGroup = 0;
    }
    return PairResult{kLeftSide, i, found == matchMode};
}

// Decides the group's next right entry against every left entry of its name.
CCompareEngine::PairResult CCompareEngine::RightPassStep() {
    const std::int32_t j = rightPos + rightGroup;
    bool found = readers != nullptr && readers->Found(1, j);
    for (std::int32_t i = leftPos; readers == nullptr && SameName(leftKeys, i, leftPos) && !found; ++i)
        found = ComparePair(i, j);
    if (!found)
        found = FoundRenamed(kRightSide, j);
    ++rightGroup;
    if (!SameName(rightKeys, rightPos + rightGroup, rightPos))
        FinishGroup();
    return PairResult{kRightSide, j, found == matchMode};
}

void CCompareEngine::FinishGroup() {
    std::int32_t next = leftPos + 1;
    while (SameName(leftKeys, next, leftPos))
        ++next;
    leftPos = next;
    rightPos += rightGroup;
    rightGroup = -1;
    ++groupCursor;
}

// The criteria other than content; content is judged by the readers.
bool CCompareEngine::ComparePair(std::int32_t leftIndex, std::int32_t rightIndex) const {
    const FileRecord& l = leftFiles[leftIndex];
    const FileRecord& r = rightFiles[rightIndex];
    if ((l.isFolder != 0) != (r.isFolder != 0))
        return false;
    if (bySize && l.size != r.size)
        return false;
    if (byDate && !DatesEqual(l.modified, r.modified, dateTolerance))
        return false;
    return true;
}
