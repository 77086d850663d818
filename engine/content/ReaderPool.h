#pragma once

#include "engine/RunOutcome.h"
#include "engine/content/GroupJudge.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
/// Large groups: a group compared pair by pair whose files a reader cannot keep in memory at
/// once (its share of keptPerRun) is split into parts that fit (GroupSplit.h), taken by any
/// reader; the last part to finish publishes the group.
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
    /// Starts `threads` (at least 1) readers over `groups` (ascending in name order), who
    /// share `inputs.keptPerRun`. What `inputs` points at must outlive the pool.
    CReaderPool(const PairingInputs& inputs, std::vector<NameGroup> groups, unsigned threads);
    /// Cancels the work left and joins the readers.
    ~CReaderPool();
    CReaderPool(const CReaderPool&) = delete;
    CReaderPool& operator=(const CReaderPool&) = delete;

    /// The groups, in name order.
    const std::vector<NameGroup>& Groups() const noexcept { return groups; }
    /// Worker thread: waits until group `index` is judged. False when a stop was requested
    /// first. Throws std::bad_alloc (or std::runtime_error) when a reader has failed.
    bool WaitForGroup(std::size_t index);
    /// After WaitForGroup(k) returned true: whether entry `entry` of side 0 or 1, inside group
    /// k, has a counterpart that passes.
    bool Found(int side, std::int32_t entry) const noexcept {
        return (found[side][static_cast<std::size_t>(entry)] & kFoundBit) != 0;
    }
    /// The same: whether one of the counterparts that pass lies in the entry's own folder.
    bool FoundInPlace(int side, std::int32_t entry) const noexcept {
        return (found[side][static_cast<std::size_t>(entry)] & kFoundInPlaceBit) != 0;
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
    /// at a rank of a window's disk order, or one part of a group split between readers.
    struct Task {
        enum Kind : std::uint8_t { Lookup, Rank, Part } kind;
        std::uint32_t part; // Part: index in `partList`
        std::uint32_t window;
        std::uint32_t item; // Lookup: chunk; Rank: rank in the window's order; Part: group
    };
    void PlanWindows();
    void Read();
    void LookUp(CGroupJudge& judge, Window& w, std::size_t chunk);
    void PlanParts();
    bool JudgePart(CGroupJudge& judge, std::size_t k, std::size_t part);
    void Finish(std::size_t index, std::uint8_t status);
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
    std::atomic<std::size_t> awaited{SIZE_MAX}; // the group the worker waits for
    std::mutex lock;                            // guards the wait and the failure
    std::condition_variable wake;
    RunFailure failure = RunFailure::None;
    std::string failureDetail;
    std::vector<std::thread> readers;
};
