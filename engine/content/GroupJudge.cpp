#include "engine/content/GroupJudge.h"

#include "engine/content/GroupSplit.h"
#include "engine/platform/FileIdentity.h"

#include <algorithm>
#include <tuple>

CGroupJudge::CGroupJudge(const PairingInputs& inputs)
    : in(inputs), folders(*inputs.roots[0], *inputs.roots[1]),
      comparer(*inputs.ignoreList, inputs.maxIgnoreLength, inputs.blockSize, inputs.stop),
      digest(inputs.blockSize, inputs.stop) {}

CGroupJudge::~CGroupJudge() = default;

void CGroupJudge::SetReading(bool memoryOnly, const ReadMeter& left, const ReadMeter& right) {
    cachedOnly = memoryOnly;
    comparer.SetCachedOnly(memoryOnly);
    comparer.SetMeters(left, right);
    digest.SetCachedOnly(memoryOnly);
    meters[0] = left;
    meters[1] = right;
}

// A verdict set before a read would have blocked stays true: each comes from whole files.
bool CGroupJudge::Judge(const NameGroup& g, std::uint8_t* leftFound, std::uint8_t* rightFound,
                        const GroupPart* part) {
    wouldBlock = false;
    if (part == nullptr) {
        std::fill(leftFound, leftFound + (g.leftEnd - g.left), 0);
        std::fill(rightFound, rightFound + (g.rightEnd - g.right), 0);
    }
    if (part == nullptr || part->first)
        JudgeFolders(g, leftFound, rightFound);
    leftFiles.clear();
    rightFiles.clear();
    for (std::int32_t i = part ? part->leftFrom : g.left; i < (part ? part->leftEnd : g.leftEnd);
         ++i) {
        if (!in.files[0]->IsFolder(i))
            leftFiles.push_back(i);
    }
    for (std::int32_t j = part ? part->rightFrom : g.right;
         j < (part ? part->rightEnd : g.rightEnd); ++j) {
        if (!in.files[1]->IsFolder(j))
            rightFiles.push_back(j);
    }
    if (leftFiles.empty() || rightFiles.empty())
        return !in.stop.Now();
    SetAsideSpecialFiles();
    if (leftFiles.empty() || rightFiles.empty())
        return !in.stop.Now();
    const bool done = JudgedByPairs(in) ? JudgeByPairs(g, leftFound, rightFound, part != nullptr)
                                        : JudgeByDigests(g, leftFound, rightFound);
    return done && !in.stop.Now();
}

// Asked relative to the root: the scan has just looked at the file, so this costs no disk
// access. A path too long for one call simply gets no key.
std::uint64_t CGroupJudge::DiskKey(const NameGroup& g) {
    for (std::int32_t i = g.left; i < g.leftEnd; ++i) {
        const CEntryTable& files = *in.files[0];
        if (files.IsFolder(i))
            continue;
        int error = 0;
        const FolderHandle root = folders.Open(0, std::string(), error);
        files.FolderTo(i, keyPath);
        keyPath.append(files.Name(i));
        return DiskOrderKey(root, keyPath);
    }
    return 0;
}

bool CGroupJudge::IsKnownSpecial(int side, std::int32_t index) const {
    const CEntryTable::Kind kind = in.files[side]->KindOf(index);
    return kind == CEntryTable::KindSpecial || kind == CEntryTable::KindDanglingLink;
}

// Why a file the scan found not to be a regular one cannot be read.
int CGroupJudge::SpecialReason(int side, std::int32_t index) const {
    return in.files[side]->KindOf(index) == CEntryTable::KindDanglingLink ? kUnreadDanglingLink
                                                                          : kUnreadNotRegularFile;
}

// What the scan found not to be a regular file cannot be read and never passes; it is noted
// when some file of the other side passes the other criteria with it, whatever the sizes say
// (a FIFO's size tells nothing of what it would give). The parts of a split group may each note
// it again: what could not be read is listed once per path.
void CGroupJudge::SetAsideSpecialFiles() {
    const auto hasCandidate = [&](int side, std::int32_t index) {
        for (const std::int32_t other : side == 0 ? rightFiles : leftFiles) {
            if (side == 0 ? CheapPass(index, other) : CheapPass(other, index))
                return true;
        }
        return false;
    };
    std::vector<std::int32_t> special[2];
    for (int side = 0; side < 2; ++side) {
        for (const std::int32_t index : side == 0 ? leftFiles : rightFiles) {
            if (IsKnownSpecial(side, index) && hasCandidate(side, index))
                special[side].push_back(index);
        }
    }
    for (int side = 0; side < 2; ++side) {
        std::vector<std::int32_t>& files = side == 0 ? leftFiles : rightFiles;
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](std::int32_t index) { return IsKnownSpecial(side, index); }),
                    files.end());
        for (const std::int32_t index : special[side])
            Note(side, index, SpecialReason(side, index));
    }
}

bool CGroupJudge::CheapPass(std::int32_t left, std::int32_t right) const {
    const CEntryTable& l = *in.files[0];
    const CEntryTable& r = *in.files[1];
    // One file reached from both roots is no copy of itself; a folder that could not be listed
    // or searched is no copy of anything.
    if (SameFile(l.Identity(left), r.Identity(right)) || l.IsUnread(left) || r.IsUnread(right))
        return false;
    return l.IsFolder(left) == r.IsFolder(right) && (!in.bySize || l.Size(left) == r.Size(right)) &&
           (!in.byDate || DatesEqual(l.Modified(left), r.Modified(right), in.dateTolerance));
}

bool CGroupJudge::SameFolder(std::int32_t left, std::int32_t right) const {
    return in.files[0]->SameFolder(left, *in.files[1], right);
}

// The bits a pair that passes gives both its entries.
std::uint8_t CGroupJudge::FoundBits(std::int32_t left, std::int32_t right) const {
    return SameFolder(left, right) ? kFoundBit | kFoundInPlaceBit : kFoundBit;
}

// Folders pass on size and date alone; their content is never read.
void CGroupJudge::JudgeFolders(const NameGroup& g, std::uint8_t* leftFound,
                               std::uint8_t* rightFound) const {
    for (std::int32_t i = g.left; i < g.leftEnd; ++i) {
        if (!in.files[0]->IsFolder(i))
            continue;
        for (std::int32_t j = g.right; j < g.rightEnd; ++j) {
            if (in.files[1]->IsFolder(j) && CheapPass(i, j)) {
                const std::uint8_t bits = FoundBits(i, j);
                leftFound[i - g.left] |= bits;
                rightFound[j - g.right] |= bits;
            }
        }
    }
}

void CGroupJudge::Note(int side, std::int32_t index, int error) {
    const CEntryTable& files = *in.files[side];
    std::string path = *in.roots[side];
    files.AppendFolder(index, path);
    path.append(files.Name(index));
    in.noteUnread(std::move(path), error);
}

// Opens the entry's folder (through the cache) and says whether the file may be opened at all:
// what the scan found not to be a regular file is never opened.
bool CGroupJudge::Locate(int side, std::int32_t index, FileLocation& at) {
    const CEntryTable& files = *in.files[side];
    const bool known = files.KindOf(index) != CEntryTable::KindUnknown;
    if (IsKnownSpecial(side, index)) {
        Note(side, index, SpecialReason(side, index));
        return false;
    }
    int error = 0;
    const FolderHandle folder = folders.Open(side, files.FolderPath(index, paths[side]), error);
    if (!folder.IsOpen()) {
        Note(side, index, error);
        return false;
    }
    at = FileLocation{folder, files.NameText(index), known};
    return true;
}

DigestResult CGroupJudge::HashFile(int side, std::int32_t index, const ReadMeter& meter) {
    FileLocation at{};
    if (!Locate(side, index, at))
        return DigestResult{};
    digest.SetMeter(meter);
    const DigestResult d = digest.HashWhole(at);
    if (d.kind == DigestResult::Unreadable)
        Note(side, index, d.error);
    return d;
}

CGroupJudge::PairVerdict CGroupJudge::ComparePair(std::int32_t left, std::int32_t right) {
    FileLocation l{};
    FileLocation r{};
    const bool leftFound = Locate(0, left, l);
    const bool rightFound = Locate(1, right, r);
    if (!leftFound || !rightFound)
        return PairVerdict::NotEqual;
    const ContentVerdict v = comparer.Compare(l, r);
    switch (v.kind) {
    case ContentVerdict::Equal:
        return PairVerdict::Equal;
    case ContentVerdict::Different:
        return PairVerdict::NotEqual;
    case ContentVerdict::Stopped:
        return PairVerdict::Stopped;
    case ContentVerdict::WouldBlock:
        wouldBlock = true; // nothing decided: a reader that may wait compares it again
        return PairVerdict::Stopped;
    case ContentVerdict::Unreadable:
        break;
    }
    if (v.leftError != 0)
        Note(0, left, v.leftError);
    if (v.rightError != 0)
        Note(1, right, v.rightError);
    return PairVerdict::NotEqual;
}
