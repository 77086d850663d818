#include "engine/content/ReaderPool.h"

#include "engine/content/GroupSplit.h"
#include "engine/content/RenamedCopies.h"
#include "engine/platform/AtomicWait.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <new>
#include <numeric>
#include <stdexcept>

namespace {

std::atomic<bool> failNextGroup{false};

// How often a waiting worker looks at the stop request: well within the 100 ms a stop may take.
constexpr std::chrono::milliseconds kStopPoll{10};

// Entries of one side between two groups whose renamed copies one task looks for.
constexpr std::int32_t kRenamedRun = 64;

} // namespace

void CReaderPool::FailNextGroupForTests() noexcept {
    failNextGroup.store(true);
}

CReaderPool::CReaderPool(const PairingInputs& inputs, std::vector<NameGroup> groups_,
                         const ReaderPlan& plan_, ContentWork work_, CRenamedCopies* renamed_)
    : in(inputs), groups(std::move(groups_)), renamed(renamed_), plan(plan_),
      work(std::move(work_)) {
    counters = in.counters != nullptr ? in.counters : &ownCounters;
    plan.threads = std::max(1u, plan.threads);
    for (int side = 0; side < 2; ++side) {
        if (side == 1 && plan.disks[1] == plan.disks[0]) {
            diskOfSide[1] = diskOfSide[0];
            continue;
        }
        diskOfSide[side] = disks.size();
        disks.push_back(std::make_unique<Disk>(plan.threads, plan.startOnDisk));
    }
    diskLimitSeen.store(DiskLimit(), std::memory_order_relaxed);
    windowStart = std::chrono::steady_clock::now();
    in.stop.cancel = &cancel;
    in.readers = plan.threads;
    found[0].assign(in.files[0]->size(), 0);
    found[1].assign(in.files[1]->size(), 0);
    status = std::make_unique<std::atomic<std::uint8_t>[]>(groups.size());
    PlanParts();
    for (std::size_t k = 0; k < groups.size(); ++k)
        status[k].store(kPending, std::memory_order_relaxed);
    PlanRenamed();
    PlanWindows();
    const unsigned count = plan.threads;
    readers.reserve(count);
    try {
        for (unsigned t = 0; t < count; ++t)
            readers.emplace_back([this] { Read(); });
    } catch (const std::exception& e) {
        // A reader that cannot be started fails the run, whatever the others could do.
        cancel.store(true);
        diskWake.notify_all();
        for (std::thread& r : readers)
            r.join();
        throw std::runtime_error(std::string("cannot start a reader thread: ") + e.what());
    }
}

CReaderPool::~CReaderPool() {
    cancel.store(true);
    { const std::lock_guard<std::mutex> guard(diskLock); }
    diskWake.notify_all();
    for (std::thread& r : readers)
        r.join();
}

// Readers allowed on the disks: all of them, or what the slowest disk's controller says.
unsigned CReaderPool::DiskLimit() const noexcept {
    if (!plan.adaptive)
        return plan.threads;
    unsigned limit = plan.threads;
    for (const std::unique_ptr<Disk>& d : disks)
        limit = std::min(limit, d->controller.Readers());
    return std::max(limit, 1u);
}

// Under diskLock: closes the measuring window when it has lasted long enough. A window counts
// only when the disks were kept busy throughout (no reader's place on them went unused while
// disk work could still come) and read something; the controllers then get its figures.
void CReaderPool::EndWindowIfDue() {
    if (!plan.adaptive)
        return;
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::duration<double> length = now - windowStart;
    if (length < plan.window)
        return;
    bool read = false;
    for (const std::unique_ptr<Disk>& d : disks)
        read = read || d->bytes.load(std::memory_order_relaxed) > d->windowBytes;
    for (const std::unique_ptr<Disk>& d : disks) {
        const std::uint64_t bytes = d->bytes.load(std::memory_order_relaxed);
        if (!windowStarved && read)
            d->controller.Record(static_cast<double>(bytes - d->windowBytes) / length.count());
        d->windowBytes = bytes;
    }
    windowStart = now;
    windowStarved = false;
    diskLimitSeen.store(DiskLimit(), std::memory_order_relaxed);
}

// The next task for a reader: disk work while a place on the disks is free, else the next task
// to try from memory; waits while disk work may still come but has no place. Done when no
// task is left to try and none waits for the disk, or on a stop or a failure.
CReaderPool::Work CReaderPool::TakeWork(std::size_t& at) {
    std::unique_lock<std::mutex> guard(diskLock);
    for (;;) {
        if (in.stop.Now() || failed.load(std::memory_order_acquire))
            return Work::Done;
        EndWindowIfDue();
        const bool placeFree = onDisk < DiskLimit();
        if (!diskQueue.empty() && placeFree) {
            at = diskQueue.top();
            diskQueue.pop();
            ++onDisk;
            return Work::FromDisk;
        }
        std::size_t n = next.load(std::memory_order_relaxed);
        while (n < tasks.size() && tasks[n].kind == Task::AfterGroup)
            ++n; // only ever taken from the disk queue
        if (n < tasks.size()) {
            next.store(n + 1, std::memory_order_relaxed);
            at = n;
            ++fromMemory;
            return Work::FromMemory;
        }
        next.store(n, std::memory_order_relaxed);
        if (diskQueue.empty() && fromMemory == 0)
            return Work::Done;
        if (placeFree)
            windowStarved = true; // waiting for attempts that may or may not need the disk
        diskWake.wait_for(guard, kStopPoll);
    }
}

// Runs one task, from memory or from the disk. False when the reader should end (a stop).
bool CReaderPool::RunTask(CGroupJudge& judge, std::size_t at,
                          const std::atomic<std::uint64_t>& mine,
                          const ReadMeter (&renamedMeters)[2]) {
    const Task task = tasks[at];
    if (task.kind == Task::Renamed || task.kind == Task::AfterGroup)
        return SearchRenamed(judge, task.item, at, renamedMeters);
    Window& w = windows[task.window];
    if (task.kind == Task::Lookup) {
        LookUp(judge, w, task.item);
        return true;
    }
    if (failNextGroup.exchange(false))
        throw std::bad_alloc();
    if (task.kind == Task::Part) {
        return JudgePart(judge, task.item, task.part, at, renamedMeters);
    }
    WaitWhileEquals(w.ready, false);
    if (failed.load(std::memory_order_acquire))
        return false;
    const std::size_t k = w.first + w.order[task.item];
    if (parts[k] > 1)
        return true; // judged by its parts
    const NameGroup& g = groups[k];
    const std::uint64_t before = mine.load(std::memory_order_relaxed);
    const bool judged = judge.Judge(g, found[0].data() + g.left, found[1].data() + g.right);
    if (!judged && judge.WouldBlock()) {
        ToDisk(at);
        return true;
    }
    if (!judged) {
        Finish(k, kAbandoned);
        return false;
    }
    return Decide(judge, k, mine.load(std::memory_order_relaxed) - before, renamedMeters);
}

// A group whose verdicts are in: its search for renamed copies runs here at once, so that
// pairing finds both ready (where memory does not hold what it needs, the search goes to the
// disk queue); then the group is published. False on a stop.
bool CReaderPool::Decide(CGroupJudge& judge, std::size_t k, std::uint64_t bytesReadForIt,
                         const ReadMeter (&renamedMeters)[2]) {
    const bool goOn =
        renamed == nullptr || SearchRenamed(judge, groupUnits[k], groupTasks[k], renamedMeters);
    Finish(k, kDone, bytesReadForIt);
    return goOn;
}

// A task that met data not in memory waits for a reader that may read from the disk.
void CReaderPool::ToDisk(std::size_t at) {
    {
        const std::lock_guard<std::mutex> guard(diskLock);
        diskQueue.push(at);
    }
    diskWake.notify_one();
}

// Windows of about kWindowFiles files; the tasks list the inode lookups of window w + 1
// before the groups of window w, so that a window's disk order is known by the time its
// groups are taken.
void CReaderPool::PlanWindows() {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t k = 0, files = 0, first = 0; k < groups.size(); ++k) {
        const NameGroup& g = groups[k];
        files += static_cast<std::size_t>(g.leftEnd - g.left + g.rightEnd - g.right);
        if (files >= kWindowFiles || k + 1 == groups.size()) {
            spans.emplace_back(first, k + 1);
            first = k + 1;
            files = 0;
        }
    }
    windowCount = spans.size();
    windows = std::make_unique<Window[]>(windowCount);
    for (std::size_t w = 0; w < windowCount; ++w) {
        Window& win = windows[w];
        win.first = spans[w].first;
        win.end = spans[w].second;
        win.chunks = (win.end - win.first + kChunkGroups - 1) / kChunkGroups;
        win.keys.assign(win.end - win.first, 0);
    }
    const auto addLookups = [&](std::size_t w) {
        for (std::size_t c = 0; c < windows[w].chunks; ++c)
            tasks.push_back(Task{Task::Lookup, 0, static_cast<std::uint32_t>(w),
                                 static_cast<std::uint32_t>(c)});
    };
    // The searches of the gaps before the window's groups (pairing meets a gap before the group
    // after it), which need no disk order: they come before the window's inode lookups. Each
    // group's own search waits for its verdicts.
    const auto addGaps = [&](std::size_t w, std::size_t firstGap, std::size_t endGap) {
        if (renamed == nullptr)
            return;
        for (std::size_t k = firstGap; k < endGap; ++k) {
            const std::size_t end = k < groups.size() ? groupUnits[k] : units.size();
            for (std::size_t u = gapUnits[k]; u < end; ++u) {
                if (unitStatus[u].load(std::memory_order_relaxed) == kPending)
                    tasks.push_back(Task{Task::Renamed, 0, static_cast<std::uint32_t>(w),
                                         static_cast<std::uint32_t>(u)});
            }
        }
    };
    const auto addAfterGroups = [&](std::size_t w) {
        if (renamed == nullptr)
            return;
        for (std::size_t k = windows[w].first; k < windows[w].end; ++k) {
            groupTasks[k] = tasks.size();
            tasks.push_back(
                Task{Task::AfterGroup, 0, static_cast<std::uint32_t>(w), groupUnits[k]});
        }
    };
    // The parts of split groups first (they are few and long), then every rank, then the
    // searches after each group; a rank that falls on a split group is passed over.
    const auto addGroups = [&](std::size_t w) {
        const auto from = std::lower_bound(splits.begin(), splits.end(), windows[w].first);
        const auto to = std::lower_bound(splits.begin(), splits.end(), windows[w].end);
        for (auto split = from; split != to; ++split) {
            const std::uint32_t k = *split;
            const std::uint32_t first = firstPart[static_cast<std::size_t>(split - splits.begin())];
            for (std::uint32_t p = 0; p < parts[k]; ++p)
                tasks.push_back(Task{Task::Part, first + p, static_cast<std::uint32_t>(w), k});
        }
        for (std::size_t r = 0; r < windows[w].end - windows[w].first; ++r)
            tasks.push_back(
                Task{Task::Rank, 0, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(r)});
        addAfterGroups(w);
    };
    tasks.reserve(groups.size() + partList.size() + groups.size() / kChunkGroups + 2 * windowCount);
    for (std::size_t w = 0; w < windowCount; ++w) {
        addGaps(w, windows[w].first, windows[w].end);
        addLookups(w);
        if (w > 0)
            addGroups(w - 1);
    }
    if (windowCount > 0)
        addGroups(windowCount - 1);
    addGaps(windowCount, groups.size(), groups.size() + 1); // the names after the last group
}

// Looks up the inodes of one chunk of a window; the last chunk done sorts the window.
void CReaderPool::LookUp(CGroupJudge& judge, Window& w, std::size_t chunk) {
    const std::size_t from = w.first + chunk * kChunkGroups;
    const std::size_t to = std::min(w.end, from + kChunkGroups);
    for (std::size_t k = from; k < to && !in.stop.Now(); ++k)
        w.keys[k - w.first] = judge.DiskKey(groups[k]);
    if (w.chunksDone.fetch_add(1, std::memory_order_acq_rel) + 1 != w.chunks)
        return;
    std::vector<std::uint32_t> order(w.end - w.first);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&w](std::uint32_t a, std::uint32_t b) { return w.keys[a] < w.keys[b]; });
    w.order = std::move(order);
    w.ready.store(true, std::memory_order_release);
    WakeAllWaiters(w.ready);
}

// The groups whose files a reader cannot keep in memory at once are split into parts that fit.
void CReaderPool::PlanParts() {
    parts.assign(groups.size(), 1);
    partsLeft = std::make_unique<std::atomic<std::uint32_t>[]>(groups.size());
    for (std::size_t k = 0; k < groups.size(); ++k) {
        std::vector<GroupPart> split = SplitGroup(in, groups[k]);
        if (split.size() > 1) {
            splits.push_back(static_cast<std::uint32_t>(k));
            firstPart.push_back(static_cast<std::uint32_t>(partList.size()));
            parts[k] = static_cast<std::uint32_t>(split.size());
            partList.insert(partList.end(), split.begin(), split.end());
        }
        partsLeft[k].store(parts[k], std::memory_order_relaxed);
    }
}

// One part of a split group; the last part to finish publishes the group. False on a stop.
bool CReaderPool::JudgePart(CGroupJudge& judge, std::size_t k, std::size_t part, std::size_t at,
                            const ReadMeter (&renamedMeters)[2]) {
    const NameGroup& g = groups[k];
    const bool judged =
        judge.Judge(g, found[0].data() + g.left, found[1].data() + g.right, &partList[part]);
    if (!judged && judge.WouldBlock()) {
        ToDisk(at);
        return true;
    }
    if (!judged) {
        Finish(k, kAbandoned);
        return false;
    }
    if (partsLeft[k].fetch_sub(1, std::memory_order_acq_rel) == 1)
        return Decide(judge, k, 0, renamedMeters);
    return true;
}

// Readers waiting for a window's order must not wait for a reader that has failed.
void CReaderPool::ReleaseWindows() noexcept {
    for (std::size_t w = 0; w < windowCount; ++w) {
        windows[w].ready.store(true, std::memory_order_release);
        WakeAllWaiters(windows[w].ready);
    }
}

// One reader: takes the next task until none is left, the run stops or the pool fails. Each
// reader has its own judge (blocks, digest context, folder descriptors).
void CReaderPool::Read() {
    try {
        CGroupJudge judge(in);
        std::atomic<std::uint64_t> mine{0}; // this reader's bytes, for the progress of a group
        const ReadMeter memory{&counters->bytesRead, nullptr, &mine};
        const ReadMeter disk[2] = {{&counters->bytesRead, &disks[diskOfSide[0]]->bytes, &mine},
                                   {&counters->bytesRead, &disks[diskOfSide[1]]->bytes, &mine}};
        // Renamed copies are no part of the comparison's progress; from the disk, their bytes
        // count for the disk's throughput.
        const ReadMeter renamedFromMemory[2] = {};
        const ReadMeter renamedFromDisk[2] = {{nullptr, &disks[diskOfSide[0]]->bytes, nullptr},
                                              {nullptr, &disks[diskOfSide[1]]->bytes, nullptr}};
        for (;;) {
            std::size_t at = 0;
            const Work taken = TakeWork(at);
            if (taken == Work::Done)
                return;
            const bool fromDisk = taken == Work::FromDisk;
            if (fromDisk)
                judge.SetReading(false, disk[0], disk[1]);
            else
                judge.SetReading(true, memory, memory);
            bool goOn = false;
            try {
                goOn = RunTask(judge, at, mine, fromDisk ? renamedFromDisk : renamedFromMemory);
            } catch (...) {
                Release(fromDisk);
                throw;
            }
            Release(fromDisk);
            if (!goOn)
                return;
        }
    } catch (const std::bad_alloc&) {
        Fail(RunFailure::OutOfMemory, std::string());
    } catch (const std::exception& e) {
        Fail(RunFailure::Other, e.what());
    } catch (...) {
        Fail(RunFailure::Other, "unknown error in a reader");
    }
}

// A reader is done with its task: its place (on the disks, or among the attempts from memory)
// is free again.
void CReaderPool::Release(bool fromDisk) {
    {
        const std::lock_guard<std::mutex> guard(diskLock);
        --(fromDisk ? onDisk : fromMemory);
    }
    diskWake.notify_all();
}

// Publishes a group's verdicts (release: the worker reads them after its acquire) and wakes
// the worker when it waits for this very group.
// A group decided counts its files as done, and the bytes it did not need to read (a
// comparison stops at its first difference) as done too; split groups count their files only.
void CReaderPool::Finish(std::size_t index, std::uint8_t value, std::uint64_t bytesReadForIt) {
    if (value == kDone && index < work.files.size()) {
        counters->filesDone.fetch_add(work.files[index], std::memory_order_relaxed);
        if (parts[index] <= 1 && work.bytes[index] > bytesReadForIt)
            counters->bytesSkipped.fetch_add(work.bytes[index] - bytesReadForIt,
                                             std::memory_order_relaxed);
    }
    status[index].store(value, std::memory_order_seq_cst);
    if (awaited.load(std::memory_order_seq_cst) == index) {
        { const std::lock_guard<std::mutex> guard(lock); }
        wake.notify_all();
    }
}

void CReaderPool::Fail(RunFailure why, std::string detail) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (failure == RunFailure::None) {
            failure = why;
            failureDetail = std::move(detail);
        }
        failed.store(true, std::memory_order_release);
    }
    ReleaseWindows();
    wake.notify_all();
    { const std::lock_guard<std::mutex> guard(diskLock); }
    diskWake.notify_all();
}

bool CReaderPool::WaitForGroup(std::size_t index) {
    return WaitForStatus(status[index], index);
}

bool CReaderPool::WaitForRenamed(int side, std::int32_t entry) {
    const auto& starts = unitAt[side];
    const auto after =
        std::upper_bound(starts.begin(), starts.end(), entry,
                         [](std::int32_t e, const auto& start) { return e < start.first; });
    if (after == starts.begin())
        throw std::logic_error("an entry outside every search for renamed copies");
    const std::uint32_t unit = std::prev(after)->second;
    return WaitForStatus(unitStatus[unit], groups.size() + unit);
}

// Waits until `of` is done; `key` is what the readers compare with `awaited` to wake us.
bool CReaderPool::WaitForStatus(const std::atomic<std::uint8_t>& of, std::size_t key) {
    std::unique_lock<std::mutex> guard(lock);
    awaited.store(key, std::memory_order_seq_cst);
    for (;;) {
        if (failure == RunFailure::OutOfMemory)
            throw std::bad_alloc();
        if (failure == RunFailure::Other)
            throw std::runtime_error(failureDetail);
        const std::uint8_t s = of.load(std::memory_order_seq_cst);
        if (s == kDone)
            return true;
        const StopCheck runStop{in.stop.state, nullptr};
        if (s == kAbandoned || runStop.Now())
            return false;
        wake.wait_for(guard, kStopPoll);
    }
}

// The searches for renamed copies, in name order: before each group (and after the last) the
// entries of the names one side alone has, in runs of kRenamedRun entries of one side; then the
// group's own entries. A unit with nothing to search for is done at once.
void CReaderPool::PlanRenamed() {
    if (renamed == nullptr)
        return;
    gapUnits.assign(groups.size() + 1, 0);
    groupUnits.assign(groups.size(), 0);
    groupTasks.assign(groups.size(), 0);
    std::vector<bool> pending;
    const std::int32_t sizes[2] = {static_cast<std::int32_t>(in.files[0]->size()),
                                   static_cast<std::int32_t>(in.files[1]->size())};
    for (std::size_t k = 0; k <= groups.size(); ++k) {
        gapUnits[k] = static_cast<std::uint32_t>(units.size());
        for (int side = 0; side < 2; ++side) {
            const std::int32_t from =
                k == 0 ? 0 : (side == 0 ? groups[k - 1].leftEnd : groups[k - 1].rightEnd);
            const std::int32_t to =
                k == groups.size() ? sizes[side] : (side == 0 ? groups[k].left : groups[k].right);
            for (std::int32_t first = from; first < to; first += kRenamedRun) {
                const RenamedUnit unit{side, first, std::min(to, first + kRenamedRun), 0};
                bool toSearch = false;
                for (std::int32_t i = unit.from; i < unit.to && !toSearch; ++i)
                    toSearch = NeedsSearch(side, i, false);
                unitAt[side].emplace_back(unit.from, static_cast<std::uint32_t>(units.size()));
                units.push_back(unit);
                pending.push_back(toSearch);
            }
        }
        if (k == groups.size())
            break;
        groupUnits[k] = static_cast<std::uint32_t>(units.size());
        unitAt[0].emplace_back(groups[k].left, static_cast<std::uint32_t>(units.size()));
        unitAt[1].emplace_back(groups[k].right, static_cast<std::uint32_t>(units.size()));
        units.push_back(RenamedUnit{-1, 0, 0, static_cast<std::uint32_t>(k)});
        pending.push_back(true); // decided once the group is judged
    }
    unitStatus = std::make_unique<std::atomic<std::uint8_t>[]>(units.size());
    for (std::size_t u = 0; u < units.size(); ++u)
        unitStatus[u].store(pending[u] ? kPending : kDone, std::memory_order_relaxed);
}

// Whether entry `entry` of `side` is searched for: an entry of a group only when no entry of
// its name passes (the group is judged).
bool CReaderPool::NeedsSearch(int side, std::int32_t entry, bool inGroup) const noexcept {
    return (!inGroup || !Found(side, entry)) && renamed->MaySearch(side, entry);
}

// Searches for the renamed copies of one unit's entries, in order. A search that meets data
// not in memory sends the unit to the disk queue; it goes on from the digests already made.
// False on a stop.
bool CReaderPool::SearchRenamed(CGroupJudge& judge, std::size_t u, std::size_t at,
                                const ReadMeter (&meters)[2]) {
    const RenamedUnit unit = units[u];
    for (int side = 0; side < 2; ++side) {
        if (unit.side >= 0 && unit.side != side)
            continue;
        const NameGroup g = unit.side < 0 ? groups[unit.group] : NameGroup{};
        const std::int32_t from = unit.side >= 0 ? unit.from : (side == 0 ? g.left : g.right);
        const std::int32_t to = unit.side >= 0 ? unit.to : (side == 0 ? g.leftEnd : g.rightEnd);
        for (std::int32_t i = from; i < to; ++i) {
            if (!NeedsSearch(side, i, unit.side < 0))
                continue;
            const CRenamedCopies::Search r = renamed->Look(side, i, judge, meters);
            if (r == CRenamedCopies::Search::WouldBlock) {
                ToDisk(at);
                return true;
            }
            if (r == CRenamedCopies::Search::Stopped)
                return false;
        }
    }
    FinishUnit(u);
    return true;
}

// Publishes a unit's answers (release: the worker reads them after its acquire) and wakes the
// worker when it waits for this very unit.
void CReaderPool::FinishUnit(std::size_t unit) {
    unitStatus[unit].store(kDone, std::memory_order_seq_cst);
    if (awaited.load(std::memory_order_seq_cst) == groups.size() + unit) {
        { const std::lock_guard<std::mutex> guard(lock); }
        wake.notify_all();
    }
}
