#pragma once

#include "engine/ContentProgress.h"
#include "engine/DateTolerance.h"
#include "engine/EntryTable.h"
#include "engine/IgnoreSequence.h"
#include "engine/RunOutcome.h"
#include "engine/StopCheck.h"
#include "engine/content/ContentComparer.h"
#include "engine/content/ContentDigest.h"
#include "engine/content/KeptContents.h"
#include "engine/platform/FolderHandles.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// The run as the content readers see it: read-only while pairing runs, shared by every
/// reader thread. Index 0 is the left side (folder to check), 1 the right (searched in).
struct PairingInputs {
    const CEntryTable* files[2] = {}; ///< Sorted entries of each side, with the scan's kinds.
    const std::string* roots[2] = {}; ///< Roots, ending with '/'.
    bool bySize = false;
    bool byDate = false;
    DateTolerance dateTolerance; ///< How far apart dates may be (byDate).
    const std::vector<IgnoreSequence>* ignoreList = nullptr; ///< Sorted shortest first.
    std::uint32_t maxIgnoreLength = 0;
    std::size_t blockSize = 0;
    /// Leading bytes of one file kept in memory while a group is compared pair by pair.
    std::size_t keptPerFile = 0;
    /// Bytes all readers together keep in memory for that; each keeps an equal share.
    std::size_t keptPerRun = 0;
    /// How many readers share keptPerRun.
    unsigned readers = 1;
    StopCheck stop;
    /// The run's progress counters; null when nothing counts them.
    ContentCounters* counters = nullptr;
    /// Notes a file that could not be read (its path and errno); called from any reader thread.
    std::function<void(std::string path, int error)> noteUnread;
};

/// Bits of a verdict byte (CGroupJudge::Judge): the entry has a counterpart that passes...
inline constexpr std::uint8_t kFoundBit = 1;
/// ... and one of those lies in the entry's own folder (the same relative path).
inline constexpr std::uint8_t kFoundInPlaceBit = 2;

/// One group of equal names: [left, leftEnd) of the left side against [right, rightEnd) of
/// the right side, in the sorted arrays.
struct NameGroup {
    std::int32_t left = 0;
    std::int32_t leftEnd = 0;
    std::int32_t right = 0;
    std::int32_t rightEnd = 0;
};

/// A part of a name group too large to keep in memory at once (GroupSplit.h): the group's left
/// entries [leftFrom, leftEnd) against its right entries [rightFrom, rightEnd), indices into the
/// sorted arrays. The parts of a group take each of its pairs once.
struct GroupPart {
    std::int32_t leftFrom = 0;
    std::int32_t leftEnd = 0;
    std::int32_t rightFrom = 0;
    std::int32_t rightEnd = 0;
    bool first = false; ///< The group's first part, which also judges its folders.
};

/// Decides every entry of a name group at once: an entry is found when some entry of its name
/// on the other side passes every selected criterion (kind, size, date, content), exactly as
/// pairing one pair at a time would decide. One judge per reader thread; it keeps its blocks,
/// digest context and folder descriptors from group to group.
///
/// Content: with an empty ignore list, equal content means equal bytes, so a group needs each
/// file read once: files that have a candidate of equal size (and date, when asked) on the
/// other side are hashed by their first block, then wholly where that first block matches a
/// candidate's; a size with only a few candidate pairs is compared pair by pair instead. With an
/// ignore list the pairs are compared one by one, in memory: each file's leading bytes (up to
/// keptPerFile) are read once, when a pair first needs them, and a pair is compared on the disk
/// only when those bytes agree as far as they go. A file that cannot be opened or read (special
/// files included) never passes, and is noted.
class CGroupJudge {
public:
    /// `inputs` must outlive the judge.
    explicit CGroupJudge(const PairingInputs& inputs);
    ~CGroupJudge();
    CGroupJudge(const CGroupJudge&) = delete;
    CGroupJudge& operator=(const CGroupJudge&) = delete;

    /// Sets leftFound[0 .. leftEnd-left) and rightFound[0 .. rightEnd-right) to 0 or kFoundBit,
    /// with kFoundInPlaceBit added when a passing counterpart lies in the entry's own folder.
    /// False when a stop came first (the verdicts are then incomplete and mean nothing). Given
    /// a `part`, it judges only that part's pairs (the first part also the folders), relies on
    /// the verdicts starting at 0 and only ever adds bits to them (atomically), so that the
    /// parts of one group may be judged at once on several threads.
    bool Judge(const NameGroup& group, std::uint8_t* leftFound, std::uint8_t* rightFound,
               const GroupPart* part = nullptr);
    /// Where the group lies on the disk, for ordering reads: the DiskOrderKey of its first
    /// left file (0 when there is none or it cannot be told).
    std::uint64_t DiskKey(const NameGroup& group);
    /// How the next groups are read: only what memory already holds (`cachedOnly`), or
    /// waiting for the disk; and where the bytes read of each side are counted.
    void SetReading(bool cachedOnly, const ReadMeter& left, const ReadMeter& right);
    /// Hashes the whole of entry `index` of side 0 or 1 (a file) with the judge's folders and
    /// digest, reading as SetReading says and counting the bytes read on `meter`. A file that
    /// cannot be read (special files included) is noted; nothing is noted on a stop, nor when
    /// some data was not in memory (WouldBlock).
    DigestResult HashFile(int side, std::int32_t index, const ReadMeter& meter);
    /// After Judge returned false: true when it gave up because some data was not in memory
    /// (the group is then judged again by a reader that may wait), false after a stop.
    bool WouldBlock() const noexcept { return wouldBlock; }

private:
    struct Member;
    /// What comparing one pair's contents gave.
    enum class PairVerdict : std::uint8_t {
        NotCompared, ///< Not yet compared (a remembered verdict only).
        Equal,       ///< The contents count as equal.
        NotEqual,    ///< They differ, or either file cannot be read.
        Stopped,     ///< A stop came first; nothing is decided.
    };
    bool CheapPass(std::int32_t left, std::int32_t right) const;
    bool SameFolder(std::int32_t left, std::int32_t right) const;
    std::uint8_t FoundBits(std::int32_t left, std::int32_t right) const;
    void MarkInPlaceRuns(const NameGroup& g, const std::vector<Member>& members, std::size_t from,
                         std::size_t to, std::uint8_t* leftFound, std::uint8_t* rightFound) const;
    bool IsKnownSpecial(int side, std::int32_t index) const;
    int SpecialReason(int side, std::int32_t index) const;
    void SetAsideSpecialFiles();
    void JudgeFolders(const NameGroup& g, std::uint8_t* leftFound, std::uint8_t* rightFound) const;
    bool JudgeByDigests(const NameGroup& g, std::uint8_t* leftFound, std::uint8_t* rightFound);
    bool JudgeByPairs(const NameGroup& g, std::uint8_t* leftFound, std::uint8_t* rightFound,
                      bool shared);
    PairVerdict KeptVerdict(std::size_t left, std::size_t right);
    bool Keep(std::size_t member);
    bool Locate(int side, std::int32_t index, FileLocation& at);
    void Note(int side, std::int32_t index, int error);
    PairVerdict ComparePair(std::int32_t left, std::int32_t right);
    bool HashMembers(std::vector<Member>& members, std::size_t from, std::size_t to, bool whole);

    const PairingInputs& in;
    CFolderHandles folders;
    CContentComparer comparer;
    CContentDigest digest;
    std::vector<std::int32_t> leftFiles; // scratch: file members of the group, per side
    std::vector<std::int32_t> rightFiles;
    std::vector<PairVerdict> memo;  // pair verdicts of the group, ignore-list runs
    CKeptContents kept;             // leading bytes of the group's files: left, then right
    std::vector<std::size_t> rooms; // scratch: the room of each of them
    std::string keyPath;            // scratch path of DiskKey
    CFolderPathCache paths[2];      // the folders Locate opened last, per side
    ReadMeter meters[2];            // SetReading
    bool wouldBlock = false;        // the last Judge met data not in memory
    bool cachedOnly = false;        // SetReading
};
