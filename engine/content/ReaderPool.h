#pragma once

#include "engine/ReaderController.h"
#include "engine/RunOutcome.h"
#include "engine/content/ContentWork.h"
#include "engine/content/GroupJudge.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

class CRenamedCopies;

/// How many readers a pool starts and how many of them may read from the disks at once.
struct ReaderPlan {
    unsigned threads = 1; ///< Readers started; every one reads what memory already holds.
    /// Whether the readers allowed on the disks follow the throughput measured during the run
    /// (CReaderController); otherwise every reader may read from them.
    bool adaptive = false;
    unsigned startOnDisk = 1;              ///< Adaptive: readers on the disks at the start.
    std::uint64_t disks[2] = {0, 0};       ///< The disk of each root (DiskOf); equal for one disk.
    std::chrono::milliseconds window{250}; ///< Adaptive: length of one measuring window.
};

/// The reader threads of one pairing: they judge the name groups ahead of the pairing
/// position (GroupJudge.h) while the worker hands out results in name order. The worker stays
/// the only place results come from; the pool only fills in, per entry, whether it is found.
///
/// Order of work: the groups are taken in windows of about kWindowFiles files in name order;
/// within a window they are taken in the order of the disk (by the inode of their first file,
/// which on the usual file systems follows where the data lies), so that reads do not jump
/// across the whole tree. The inodes of a window are looked up by the readers in chunks, while
/// the window before it is read.
///
/// Memory first: every group is first judged reading only what memory already holds (the page
/// cache), by all readers at once. A group that meets data not in memory goes to the disk queue,
/// taken in the same order (name windows, disk order within each), and is judged again from the
/// start by a reader that may wait, of which at most ReaderPlan's count (or the controller's,
/// one per disk, the smallest of them) read at once. Verdicts come from whole files either way,
/// so results do not depend on which reader judged a group, nor how.
///
/// Large groups: a group compared pair by pair whose files a reader cannot keep in memory at
/// once (its share of keptPerRun) is split into parts that fit (GroupSplit.h), taken by any
/// reader; the last part to finish publishes the group.
///
/// Renamed copies (when the run looks for them): the readers also search, ahead of the pairing
/// position, for the copies of the files without a counterpart of their name (CRenamedCopies):
/// the files of the names one side alone has, in runs of entries taken before the groups of
/// their window, and the files of a group found by no file of its name, by the reader that
/// judged the group, before it publishes the group. Searches too are tried from memory first,
/// then from the disk queue.
///
/// Stops and failures: every reader looks at the run's stop request between blocks and between
/// files; the destructor cancels what is left and joins every thread. A reader that runs out of
/// memory (or meets any other exception) fails the pool: WaitForGroup then throws, so that the
/// run fails instead of presenting partial results.
class CReaderPool {
public:
    /// Files per window of disk-ordered work.
    static constexpr std::size_t kWindowFiles = 4096;
    /// Groups whose inodes one task looks up.
    static constexpr std::size_t kChunkGroups = 256;
    /// Starts plan.threads (at least 1) readers over `groups` (ascending in name order), who
    /// share `inputs.keptPerRun`. What `inputs` points at must outlive the pool. `work` (per
    /// group, or empty) is what each group adds to the run's progress counters once decided.
    /// With `renamed` (which must outlive the pool), the readers search for renamed copies too.
    CReaderPool(const PairingInputs& inputs, std::vector<NameGroup> groups, const ReaderPlan& plan,
                ContentWork work = {}, CRenamedCopies* renamed = nullptr);
    /// Cancels the work left and joins the readers.
    ~CReaderPool();
    CReaderPool(const CReaderPool&) = delete;
    CReaderPool& operator=(const CReaderPool&) = delete;

    /// The groups, in name order.
    const std::vector<NameGroup>& Groups() const noexcept { return groups; }
    /// Worker thread: waits until group `index` is judged. False when a stop was requested
    /// first. Throws std::bad_alloc (or std::runtime_error) when a reader has failed.
    bool WaitForGroup(std::size_t index);
    /// Worker thread, for a pool given renamed copies: waits until the search for the renamed
    /// copy of entry `entry` of side 0 or 1 is done (for an entry of a group, after
    /// WaitForGroup returned true for it). False when a stop was requested first. Throws as
    /// WaitForGroup does.
    bool WaitForRenamed(int side, std::int32_t entry);
    /// After WaitForGroup(k) returned true: whether entry `entry` of side 0 or 1, inside group
    /// k, has a counterpart that passes.
    bool Found(int side, std::int32_t entry) const noexcept {
        return (found[side][static_cast<std::size_t>(entry)] & kFoundBit) != 0;
    }
    /// The same: whether one of the counterparts that pass lies in the entry's own folder.
    bool FoundInPlace(int side, std::int32_t entry) const noexcept {
        return (found[side][static_cast<std::size_t>(entry)] & kFoundInPlaceBit) != 0;
    }

    /// Any thread: readers now allowed on the disks (the controller's current count).
    unsigned ReadersOnDisk() const noexcept {
        return diskLimitSeen.load(std::memory_order_relaxed);
    }

    /// For tests: the next group a reader takes throws std::bad_alloc, as an allocation would
    /// when memory runs out.
    static void FailNextGroupForTests() noexcept;

private:
    enum : std::uint8_t { kPending = 0, kDone = 1, kAbandoned = 2 };
    /// A run of groups in name order, judged in disk order.
    struct Window {
        std::size_t first = 0;  // first group
        std::size_t end = 0;    // one past the last group
        std::size_t chunks = 0; // inode lookup tasks
        std::atomic<std::size_t> chunksDone{0};
        std::vector<std::uint64_t> keys;  // inode of each group's first file, 0 when unknown
        std::vector<std::uint32_t> order; // the window's groups in disk order, once ready
        std::atomic<bool> ready{false};
    };
    /// One unit of a reader's work: look up the inodes of a chunk of a window, judge the group
    /// at a rank of a window's disk order, one part of a group split between readers, or search
    /// for the renamed copies of a run of entries (in order) or of a judged group's entries
    /// (AfterGroup: the reader that judged the group searches at once; the task is taken only
    /// from the disk queue, when that search met data not in memory).
    struct Task {
        enum Kind : std::uint8_t { Lookup, Rank, Part, Renamed, AfterGroup } kind;
        std::uint32_t part; // Part: index in `partList`
        std::uint32_t window;
        std::uint32_t item; // Lookup: chunk; Rank: rank in the window's order; Part: group;
                            // Renamed, AfterGroup: index in `units`
    };
    /// Entries whose renamed copies one task looks for: [from, to) of one side (side 0 or 1),
    /// or the entries of group `group` found by no entry of their name (side -1).
    struct RenamedUnit {
        int side = -1;
        std::int32_t from = 0;
        std::int32_t to = 0;
        std::uint32_t group = 0;
    };
    /// One disk's reads: its bytes and the controller of its readers.
    struct Disk {
        explicit Disk(unsigned most, unsigned start) : controller(most, start) {}
        std::atomic<std::uint64_t> bytes{0};
        std::uint64_t windowBytes = 0; // `bytes` when the window began (under diskLock)
        CReaderController controller;
    };
    /// What a reader does next.
    enum class Work { FromMemory, FromDisk, Done };
    void PlanWindows();
    void Read();
    Work TakeWork(std::size_t& at);
    void EndWindowIfDue();
    unsigned DiskLimit() const noexcept;
    bool RunTask(CGroupJudge& judge, std::size_t at, const std::atomic<std::uint64_t>& mine,
                 const ReadMeter (&renamedMeters)[2]);
    void PlanRenamed();
    bool SearchRenamed(CGroupJudge& judge, std::size_t unit, std::size_t at,
                       const ReadMeter (&meters)[2]);
    bool NeedsSearch(int side, std::int32_t entry, bool inGroup) const noexcept;
    void FinishUnit(std::size_t unit);
    bool WaitForStatus(const std::atomic<std::uint8_t>& of, std::size_t key);
    void ToDisk(std::size_t at);
    void Release(bool fromDisk);
    void LookUp(CGroupJudge& judge, Window& w, std::size_t chunk);
    void PlanParts();
    bool JudgePart(CGroupJudge& judge, std::size_t k, std::size_t part, std::size_t at,
                   const ReadMeter (&renamedMeters)[2]);
    bool Decide(CGroupJudge& judge, std::size_t k, std::uint64_t bytesReadForIt,
                const ReadMeter (&renamedMeters)[2]);
    void Finish(std::size_t index, std::uint8_t status, std::uint64_t bytesReadForIt = 0);
    void Fail(RunFailure failure, std::string detail);
    void ReleaseWindows() noexcept;

    PairingInputs in; // the run's, with the pool's cancel flag added to its stop check
    std::vector<NameGroup> groups;
    std::vector<std::uint8_t> found[2];                  // per entry of each side
    std::unique_ptr<std::atomic<std::uint8_t>[]> status; // per group
    std::vector<std::uint32_t> parts;     // per group: 1, or the parts it is split into
    std::vector<std::uint32_t> splits;    // the groups split into parts, ascending
    std::vector<GroupPart> partList;      // their parts, group by group
    std::vector<std::uint32_t> firstPart; // per split group: its first part in `partList`
    std::unique_ptr<std::atomic<std::uint32_t>[]> partsLeft; // per group: parts not yet judged
    std::unique_ptr<Window[]> windows;
    std::size_t windowCount = 0;
    std::vector<Task> tasks;          // in the order readers take them
    std::atomic<std::size_t> next{0}; // next position in `tasks`
    std::atomic<bool> cancel{false};
    std::atomic<bool> failed{false};
    // What the worker waits for: a group, or groups.size() + a renamed unit.
    std::atomic<std::size_t> awaited{SIZE_MAX};
    std::mutex lock; // guards the wait and the failure
    std::condition_variable wake;
    RunFailure failure = RunFailure::None;
    std::string failureDetail;
    std::vector<std::thread> readers;

    CRenamedCopies* renamed = nullptr;
    std::vector<RenamedUnit> units; // in name order, each gap then its group
    std::unique_ptr<std::atomic<std::uint8_t>[]> unitStatus; // per unit
    std::vector<std::uint32_t> gapUnits; // per group and one more: first unit of the gap before it
    std::vector<std::uint32_t> groupUnits; // per group: its unit
    std::vector<std::size_t> groupTasks;   // per group: its unit's AfterGroup task in `tasks`
    // Per side: the first entry of each unit that holds entries of that side, and the unit.
    std::vector<std::pair<std::int32_t, std::uint32_t>> unitAt[2];

    ReaderPlan plan;
    std::vector<std::unique_ptr<Disk>> disks; // one per distinct disk of the two roots
    std::size_t diskOfSide[2] = {0, 0};
    ContentWork work;
    ContentCounters ownCounters; // when the run gives none
    ContentCounters* counters = nullptr;
    std::atomic<unsigned> diskLimitSeen{0};
    std::mutex diskLock; // guards what follows, and the taking of tasks
    std::condition_variable diskWake;
    // Tasks (their positions in `tasks`) that met data not in memory, earliest first.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> diskQueue;
    unsigned onDisk = 0;        // readers judging a task from the disk
    unsigned fromMemory = 0;    // readers trying a task from memory (may add disk work)
    bool windowStarved = false; // a disk reader's place went unused during this window
    std::chrono::steady_clock::time_point windowStart;
};
