#include "engine/scan/ScanPool.h"

#include "engine/NameSort.h"
#include "engine/platform/ProcessTime.h"

#include <algorithm>
// glibc can hand freed heap memory back at once; the sanitizers bring their own allocator,
// with which glibc's trimming must not be mixed.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define PV_TRIM_HEAP 1
#include <malloc.h>
#else
#define PV_TRIM_HEAP 0
#endif

#include <stdexcept>
#include <string>
#include <utility>

CScanPool::CScanPool(unsigned threads_, std::size_t descriptors_, bool adaptive)
    : threadCount(threads_ == 0 ? 1 : threads_), descriptors(descriptors_),
      pace(threadCount, adaptive), walked(std::make_unique<Walked[]>(threadCount)) {
    doneSides = 3; // each side is cleared as it is added
    allowed.store(pace.Walkers(), std::memory_order_relaxed);
}

CScanPool::~CScanPool() {
    {
        const std::lock_guard<std::mutex> guard(lock);
        quitting = true;
        abandon.store(true, std::memory_order_relaxed);
        queue.clear();
    }
    taskReady.notify_all();
    // No thread is added once `quitting` is set, so the list no longer changes.
    for (std::thread& t : threads)
        t.join();
}

ScanTarget CScanPool::RootTarget(int index, std::atomic<std::size_t>* count) noexcept {
    ScanTarget target;
    target.table = &sides[index].root.records;
    target.count = count;
    return target;
}

void CScanPool::AddSide(int index, ScanSide& shared, std::unique_ptr<CScanWalker> rootWalker,
                        SideArrays arrays) {
    Side& side = sides[index];
    side.shared = &shared;
    side.arrays = arrays;
    side.outstanding = 1;
    doneSides &= ~(1u << index);
    Task task;
    task.side = index;
    task.walker = std::move(rootWalker);
    queue.push_back(std::move(task));
    queued.store(queue.size(), std::memory_order_relaxed);
}

void CScanPool::Start() {
    const std::lock_guard<std::mutex> guard(lock);
    threads.reserve(threadCount);
    const std::size_t first = std::min<std::size_t>(queue.size(), threadCount);
    try {
        threads.emplace_back([this] { Loop(0); });
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("cannot start a scan thread: ") + e.what());
    }
    started.store(1, std::memory_order_relaxed);
    while (threads.size() < first && !cannotGrow)
        AddThread();
}

// Under the lock. A thread that cannot be started fails the run (WaitForSides rethrows): the
// system is out of threads or memory, and the run would not end well on fewer.
void CScanPool::AddThread() {
    if (quitting || cannotGrow || threads.size() >= threadCount)
        return;
    try {
        threads.emplace_back([this, slot = threads.size()] { Loop(slot); });
        started.store(static_cast<unsigned>(threads.size()), std::memory_order_relaxed);
    } catch (const std::exception& e) {
        cannotGrow = true;
        started.store(threadCount, std::memory_order_relaxed); // no longer hungry for threads
        abandon.store(true, std::memory_order_relaxed);
        if (!failure) {
            try {
                failure = std::make_exception_ptr(
                    std::runtime_error(std::string("cannot start a scan thread: ") + e.what()));
            } catch (...) {
                failure = std::current_exception();
            }
        }
        sideDone.notify_all();
    }
}

unsigned CScanPool::WaitForSides(unsigned wanted, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> guard(lock);
    SamplePace();
    sideDone.wait_for(guard, timeout, [&] { return (doneSides & wanted) == wanted || failure; });
    if (failure)
        std::rethrow_exception(failure);
    return doneSides;
}

// Under the lock: the pace's sample of now. More walkers allowed wake those waiting.
void CScanPool::SamplePace() {
    std::uint64_t entries = 0;
    for (std::size_t t = 0; t < threads.size(); ++t)
        entries += walked[t].entries.load(std::memory_order_relaxed);
    const unsigned now = running.load(std::memory_order_relaxed);
    const unsigned before = allowed.load(std::memory_order_relaxed);
    const bool placeIdle = now < before && queue.empty() && doneSides != 3;
    const unsigned after =
        pace.Sample(std::chrono::steady_clock::now(), entries, ProcessCpuSeconds(), placeIdle);
    if (after == before)
        return;
    allowed.store(after, std::memory_order_relaxed);
    if (after > before)
        taskReady.notify_all();
}

void CScanPool::Loop(std::size_t slot) {
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> guard(lock);
            idle.fetch_add(1, std::memory_order_relaxed);
            taskReady.wait(guard, [&] {
                return quitting || doneSides == 3 ||
                       (!queue.empty() && running.load(std::memory_order_relaxed) <
                                              allowed.load(std::memory_order_relaxed));
            });
            idle.fetch_sub(1, std::memory_order_relaxed);
            if (quitting || queue.empty())
                return;
            task = std::move(queue.front());
            queue.pop_front();
            queued.store(queue.size(), std::memory_order_relaxed);
            running.fetch_add(1, std::memory_order_relaxed);
        }
        bool complete = false;
        try {
            RunTask(task, walked[slot]);
            complete = !abandon.load(std::memory_order_relaxed);
        } catch (...) {
            const std::lock_guard<std::mutex> guard(lock);
            if (!failure)
                failure = std::current_exception();
            abandon.store(true, std::memory_order_relaxed);
        }
        task.walker.reset(); // its descriptors are closed before the side can complete
        {
            const std::lock_guard<std::mutex> guard(lock);
            running.fetch_sub(1, std::memory_order_relaxed);
        }
        taskReady.notify_all(); // a place is free: a task or a waiting walker may take it
        FinishTask(task.side, complete);
    }
}

// A walker beyond the walkers allowed gives its place up until one is free again (or the pool
// gives up, which the walker then sees at its next entry).
void CScanPool::Pause() {
    std::unique_lock<std::mutex> guard(lock);
    if (running.load(std::memory_order_relaxed) <= allowed.load(std::memory_order_relaxed))
        return;
    running.fetch_sub(1, std::memory_order_relaxed);
    taskReady.wait(guard, [&] {
        return quitting || abandon.load(std::memory_order_relaxed) ||
               running.load(std::memory_order_relaxed) < allowed.load(std::memory_order_relaxed);
    });
    running.fetch_add(1, std::memory_order_relaxed);
}

void CScanPool::RunTask(Task& task, Walked& mine) {
    Side& side = sides[task.side];
    std::vector<ScanChunk*>& handedOver =
        task.chunk != nullptr ? task.chunk->handedOver : side.root.handedOver;
    if (!task.walker) {
        ScanTarget target;
        target.table = &task.chunk->records;
        target.count = side.arrays.count;
        task.walker = std::make_unique<CScanWalker>(*side.shared, std::move(task.start), target,
                                                    descriptors, kCountEvery);
    }
    CScanWalker& walker = *task.walker;
    std::size_t sincePace = 0;
    while (walker.Advance()) {
        walker.RecordNext();
        mine.entries.store(mine.entries.load(std::memory_order_relaxed) + 1,
                           std::memory_order_relaxed);
        if (++sincePace == kPaceEvery) {
            sincePace = 0;
            if (running.load(std::memory_order_relaxed) > allowed.load(std::memory_order_relaxed))
                Pause();
        }
        if (Hungry() && walker.CanHandOver())
            HandOver(task.side, walker, handedOver);
    }
    walker.FlushCount();
}

// A walker's place is free, and more threads wait than tasks are queued or the pool can still
// grow: give them work.
bool CScanPool::Hungry() const noexcept {
    const unsigned may = allowed.load(std::memory_order_relaxed);
    return running.load(std::memory_order_relaxed) < may &&
           (idle.load(std::memory_order_relaxed) > queued.load(std::memory_order_relaxed) ||
            started.load(std::memory_order_relaxed) < std::min(threadCount, may));
}

void CScanPool::HandOver(int sideIndex, CScanWalker& walker, std::vector<ScanChunk*>& handedOver) {
    auto chunk = std::make_unique<ScanChunk>();
    handedOver.reserve(handedOver.size() + 1);
    Task task;
    task.side = sideIndex;
    task.chunk = chunk.get();
    {
        const std::lock_guard<std::mutex> guard(lock);
        Side& side = sides[sideIndex];
        side.chunks.reserve(side.chunks.size() + 1);
        queue.emplace_back(); // allocate first: nothing below throws
        task.start = walker.HandOver();
        handedOver.push_back(chunk.get());
        side.chunks.push_back(std::move(chunk));
        ++side.outstanding;
        queue.back() = std::move(task);
        queued.store(queue.size(), std::memory_order_relaxed);
        if (idle.load(std::memory_order_relaxed) < queue.size())
            AddThread();
    }
    taskReady.notify_one();
}

void CScanPool::FinishTask(int sideIndex, bool complete) {
    Side& side = sides[sideIndex];
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (--side.outstanding != 0)
            return;
    }
    // The side's last walker: no other thread touches its arrays or chunks any more. After a
    // stop nothing is sorted: the run reports nothing and frees it all.
    const bool stopped = side.shared->stop.Now();
    if (complete && !stopped && !abandon.load(std::memory_order_relaxed)) {
        try {
            CompleteSide(side);
        } catch (...) {
            const std::lock_guard<std::mutex> guard(lock);
            if (!failure)
                failure = std::current_exception();
            abandon.store(true, std::memory_order_relaxed);
        }
    }
    {
        const std::lock_guard<std::mutex> guard(lock);
        doneSides |= 1u << sideIndex;
    }
    sideDone.notify_all();
    taskReady.notify_all();
}

// Gathers the side's entries into its table in depth-first order: each chunk's own entries,
// then its handed-over chunks, the last handed over first; each chunk is freed as soon as its
// entries are taken. Then the table is sorted by name.
void CScanPool::CompleteSide(Side& side) {
    CEntryTable& table = *side.arrays.files;
    std::size_t total = side.root.records.size();
    std::size_t nameBytes = side.root.records.NameBytes();
    for (const std::unique_ptr<ScanChunk>& chunk : side.chunks) {
        total += chunk->records.size();
        nameBytes += chunk->records.NameBytes();
    }
    table.clear();
    table.reserve(total, nameBytes);
    struct Level {
        const std::vector<ScanChunk*>* chunks;
        std::size_t left; // chunks of this level not yet taken, taken from the back
    };
    table.TakeAll(side.root.records);
    std::vector<Level> stack{{&side.root.handedOver, side.root.handedOver.size()}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.left == 0) {
            stack.pop_back();
            continue;
        }
        ScanChunk& chunk = *(*level.chunks)[--level.left];
        table.TakeAll(chunk.records);
        stack.push_back(Level{&chunk.handedOver, chunk.handedOver.size()});
    }
    side.root = ScanChunk();
    side.chunks.clear();
#if PV_TRIM_HEAP
    // The chunks came from the scan threads' own heaps, which keep freed memory for reuse by
    // those threads; the scan is over for this side, so a large side's goes back to the system
    // before the sort needs its own.
    if (total >= kSortAloneFrom)
        malloc_trim(0);
#endif
    // The sort needs a third as much memory again as the entries: two large sides do not sort
    // at the same time, so that the peak is that of one side's sort. Small ones need not wait.
    std::unique_lock<std::mutex> sorting(sortLock, std::defer_lock);
    if (total >= kSortAloneFrom) {
        sorting.lock();
        if (side.shared->stop.Now())
            return; // stopped while the other side sorted
    }
    SortTableByName(table);
    side.arrays.count->store(table.size(), std::memory_order_relaxed);
}
