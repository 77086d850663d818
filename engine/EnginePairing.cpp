// Pairing: a merge of the two sorted arrays, with an inner walk over each group of equal names
// (first every left entry of the group, then every right entry), one entry per Step.
#include "CompareEngine.h"

#include "NameOrder.h"

namespace {

// A group of thousands of same-named files on each side could otherwise keep a verdict for
// every pair; beyond this many (some tens of MiB), pairs are simply compared again.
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

// clear() wipes every bucket, and a table keeps as many buckets as its largest group needed:
// wiping them for each of the many small groups after a large one cost more than all the
// rest of pairing. An empty table is left alone; a large one is replaced by a new, small one.
void CCompareEngine::ForgetGroupVerdicts() {
    constexpr std::size_t kSmallTable = 64;
    if (groupVerdicts.empty())
        return;
    if (groupVerdicts.bucket_count() > kSmallTable)
        groupVerdicts = std::unordered_map<std::uint64_t, bool>();
    else
        groupVerdicts.clear();
}

bool CCompareEngine::ComparePair(std::int32_t leftIndex, std::int32_t rightIndex) {
    const FileRecord& l = leftFiles[leftIndex];
    const FileRecord& r = rightFiles[rightIndex];
    if ((l.isFolder != 0) != (r.isFolder != 0))
        return false;
    if (bySize && l.size != r.size)
        return false;
    if (byDate && l.modified != r.modified)
        return false;
    if (!byContent || l.isFolder != 0)
        return true;
    return ContentPasses(leftIndex, rightIndex);
}

// Equal contents pass, and so does a pair that cannot be read. Only real verdicts are kept for
// the group's right pass; an unreadable file is tried again, and a comparison cut short by a
// stop decides nothing.
bool CCompareEngine::ContentPasses(std::int32_t leftIndex, std::int32_t rightIndex) {
    const std::uint64_t key = (static_cast<std::uint64_t>(leftIndex) << 32)
        | static_cast<std::uint32_t>(rightIndex);
    if (const auto it = groupVerdicts.find(key); it != groupVerdicts.end())
        return it->second;
    const FileRecord& l = leftFiles[leftIndex];
    const FileRecord& r = rightFiles[rightIndex];
    // What the scan found not to be a regular file is never opened (it cannot be read).
    const bool known = leftRegular.size() == leftFiles.size() && rightRegular.size() == rightFiles.size();
    if (known && (leftRegular[leftIndex] == 0 || rightRegular[rightIndex] == 0))
        return true;
    bool unreadable = false;
    const bool equal = CompareFiles(checkRoot + l.folder + l.name, searchRoot + r.folder + r.name,
                                    known, unreadable);
    if (unreadable)
        return true;
    if (!StopRequestedNow() && groupVerdicts.size() < kMaxGroupVerdicts)
        groupVerdicts.emplace(key, equal);
    return equal;
}
