#pragma once

#include "engine/EntryTable.h"
#include "engine/scan/ScanPace.h"
#include "engine/scan/ScanWalker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// The parallel scan of a run: both sides at once, and large folders' subtrees on several
/// threads, with the entries recorded in exactly the order one walker would have recorded them.
///
/// Each side starts as one walker of its root. A walker with two or more folders pending hands
/// the one it would read last to a new walker whenever a thread is idle; the new walker records
/// into a chunk of its own, which belongs after everything the first walker records from then
/// on (ScanChunk). When a side's last walker is done, that thread sorts the side's entries by
/// name, taken from the chunks in depth-first order (so ties keep the one-walker order), into
/// the side's arrays; the side is then complete.
///
/// Walkers at once: as many as CScanPace allows (all of them when the count is fixed); a walker
/// beyond that count waits between two entries until a place is free, and walkers hand subtrees
/// over only while a place is free. The owner's WaitForSides samples the pace.
///
/// Threads: the pool's threads run walkers and complete sides; the owner (the engine's worker)
/// only waits for sides (WaitForSides) and destroys the pool. A stop request of the engine, or
/// the destruction of the pool, makes every walker give up at once; queued subtrees are dropped.
/// An exception in a pool thread makes every walker give up and is rethrown by WaitForSides.
class CScanPool {
public:
    /// The arrays a side fills; written only by the pool's threads until the side is complete.
    struct SideArrays {
        CEntryTable* files = nullptr;
        std::atomic<std::size_t>* count = nullptr; ///< progress count of the side
    };

    /// A pool of `threads` threads (at least one) whose walkers may each keep `descriptors`
    /// folders open; with `adaptive`, how many of them walk at once follows the entries walked
    /// per second (CScanPace). Nothing runs before Start.
    CScanPool(unsigned threads, std::size_t descriptors, bool adaptive = false);
    /// Makes every walker give up, joins the threads and frees every chunk.
    ~CScanPool();
    CScanPool(const CScanPool&) = delete;
    CScanPool& operator=(const CScanPool&) = delete;

    /// Before Start: adds side number `index` (0 or 1), whose root walker has been started on
    /// `side` (CScanWalker::Start) and records into `arrays`.
    void AddSide(int index, ScanSide& side, std::unique_ptr<CScanWalker> rootWalker,
                 SideArrays arrays);
    /// The flag that makes walkers give up; given to each side before its walker is made.
    const std::atomic<bool>* AbandonFlag() const noexcept { return &abandon; }
    /// The target side number `index`'s root walker records into (its own chunk), raising the
    /// count `count`.
    ScanTarget RootTarget(int index, std::atomic<std::size_t>* count) noexcept;
    /// Starts a thread per side; more are started, up to the pool's size, as walkers hand
    /// subtrees over, so that a small scan costs no more threads than it uses.
    void Start();
    /// Waits at most `timeout` until every side of `wanted` (bits 1 << index) is complete;
    /// returns the completed sides as bits, sides never added included. Rethrows an exception
    /// of a pool thread. Samples the pace first.
    unsigned WaitForSides(unsigned wanted, std::chrono::milliseconds timeout);
    /// Any thread: walkers now allowed to walk at once.
    unsigned WalkersAllowed() const noexcept { return allowed.load(std::memory_order_relaxed); }

    /// Entries between two updates of a side's progress count.
    static constexpr std::size_t kCountEvery = 256;
    /// Entries between two looks of a walker at the walkers allowed.
    static constexpr std::size_t kPaceEvery = 16;
    /// Sides of this many entries or more are sorted one at a time (about 20 MB of temporary
    /// memory each), smaller ones at once.
    static constexpr std::size_t kSortAloneFrom = 256 * 1024;

private:
    struct Side {
        ScanSide* shared = nullptr;
        SideArrays arrays;
        ScanChunk root;                                 // the root walker's entries
        std::vector<std::unique_ptr<ScanChunk>> chunks; // every handed-over subtree; guarded
        std::size_t outstanding = 0;                    // walkers not yet done; guarded
    };
    struct Task {
        int side = 0;
        std::unique_ptr<CScanWalker> walker; // the root walker, else made from `start`
        std::string start;
        ScanChunk* chunk = nullptr;
    };

    /// Entries walked by one thread; each on a cache line of its own.
    struct alignas(64) Walked {
        std::atomic<std::uint64_t> entries{0}; // written by its thread only
    };

    void Loop(std::size_t slot);
    void RunTask(Task& task, Walked& mine);
    void Pause();
    void SamplePace();
    void HandOver(int sideIndex, CScanWalker& walker, std::vector<ScanChunk*>& handedOver);
    void FinishTask(int sideIndex, bool complete);
    void CompleteSide(Side& side);
    bool Hungry() const noexcept;
    void AddThread();

    const unsigned threadCount;
    std::size_t descriptors;
    Side sides[2];
    std::atomic<bool> abandon{false};
    std::mutex lock;
    std::mutex sortLock; // held while a large side sorts, which bounds the peak memory
    std::condition_variable taskReady;  // a task was queued, a side completed, or the end
    std::condition_variable sideDone;   // a side completed, or a thread failed
    std::deque<Task> queue;             // guarded
    unsigned doneSides = 0;             // bits; guarded
    bool quitting = false;              // guarded
    bool cannotGrow = false;            // a thread could not be started; guarded
    std::exception_ptr failure;         // guarded
    std::atomic<unsigned> idle{0};      // threads waiting for a task
    std::atomic<std::size_t> queued{0}; // queue.size()
    std::atomic<unsigned> started{0};   // threads.size()
    std::atomic<unsigned> running{0};   // threads walking; changed under the lock
    std::atomic<unsigned> allowed{1};   // walkers allowed at once; changed under the lock
    CScanPace pace;                     // guarded
    std::unique_ptr<Walked[]> walked;   // per thread, in the order started
    std::vector<std::thread> threads;   // guarded; grows as subtrees are handed over
};
