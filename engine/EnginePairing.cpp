// Pairing: a merge of the two sorted arrays, with an inner walk over each group of equal names
// (first every left entry of the group, then every right entry), one entry per Step.
#include "CompareEngine.h"

#include "NameOrder.h"

#include <algorithm>

namespace {

// A group of thousands of same-named files on each side could otherwise keep a verdict for
// every pair; beyond this many (16 MiB), pairs are simply compared again.
constexpr std::size_t kMaxGroupVerdicts = std::size_t{1} << 20;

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
        leftGroup = 0;
        ForgetGroupVerdicts();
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
    r.report = !matchMode;
    return r;
}

// Decides the group's next left entry against every right entry of its name.
CCompareEngine::PairResult CCompareEngine::LeftPassStep() {
    const std::int32_t i = leftPos + leftGroup;
    bool found = false;
    for (std::int32_t j = rightPos; SameName(rightKeys, j, rightPos) && !found; ++j) {
        if (StopRequestedNow())
            break;
        found = ComparePair(i, j);
    }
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
    bool found = false;
    for (std::int32_t i = leftPos; SameName(leftKeys, i, leftPos) && !found; ++i) {
        if (StopRequestedNow())
            break;
        found = ComparePair(i, j);
    }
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
    ForgetGroupVerdicts();
}

void CCompareEngine::ForgetGroupVerdicts() noexcept {
    groupVerdicts.clear();
}

bool CCompareEngine::ComparePair(std::int32_t leftIndex, std::int32_t rightIndex) {
    const FileRecord& l = leftFiles[leftIndex];
    const FileRecord& r = rightFiles[rightIndex];
    if ((l.isFolder != 0) != (r.isFolder != 0))
        return false;
    if (bySize && l.size != r.size)
        return false;
    if (byDate && !DatesEqual(l.modified, r.modified, dateTolerance))
        return false;
    if (!byContent || l.isFolder != 0)
        return true;
    return ContentPasses(leftIndex, rightIndex);
}

// Equal contents pass, and so does a pair that cannot be read. The left pass of a group keeps
// its real verdicts for the right pass, which meets the same pairs again; an unreadable file is
// tried again, and a comparison cut short by a stop decides nothing. The left pass visits
// pairs in ascending key order, so the kept verdicts form a sorted array; the right pass only
// looks them up, as it never meets a pair twice.
bool CCompareEngine::ContentPasses(std::int32_t leftIndex, std::int32_t rightIndex) {
    const std::uint64_t key = (static_cast<std::uint64_t>(leftIndex) << 32)
        | static_cast<std::uint32_t>(rightIndex);
    const bool leftPass = leftGroup >= 0;
    if (!leftPass) {
        const auto it = std::lower_bound(groupVerdicts.begin(), groupVerdicts.end(), key,
                                         [](const GroupVerdict& v, std::uint64_t k) { return v.key < k; });
        if (it != groupVerdicts.end() && it->key == key)
            return it->equal;
    }
    const FileRecord& l = leftFiles[leftIndex];
    const FileRecord& r = rightFiles[rightIndex];
    // What the scan found not to be a regular file is never opened (it cannot be read).
    const bool known = leftRegular.size() == leftFiles.size() && rightRegular.size() == rightFiles.size();
    if (known && (leftRegular[leftIndex] == 0 || rightRegular[rightIndex] == 0))
        return true;
    // The paths are built in buffers kept for the run: no allocation per pair.
    leftPath.assign(checkRoot).append(l.folder).append(l.name);
    rightPath.assign(searchRoot).append(r.folder).append(r.name);
    bool unreadable = false;
    const bool equal = CompareFiles(leftPath, rightPath, known, unreadable);
    if (unreadable)
        return true;
    const bool ascending = groupVerdicts.empty() || groupVerdicts.back().key < key;
    if (leftPass && ascending && !StopRequestedNow() && groupVerdicts.size() < kMaxGroupVerdicts)
        groupVerdicts.push_back(GroupVerdict{key, equal});
    return equal;
}
