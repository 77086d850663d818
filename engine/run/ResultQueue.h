#pragma once

#include "engine/run/CompareWorker.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

/// One delivered result: the side (kResultLeft, kResultRight or kResultEnd) and the record,
/// owned by the item (null for the end message).
struct ResultItem {
    int wParam = kResultEnd;            ///< kResultLeft, kResultRight or kResultEnd.
    std::unique_ptr<FileRecord> record; ///< The posted copy; null for the end message.
};

/// First-in first-out result target between the worker and one consumer (the window, the
/// command line, tests). PostResult holds a mutex only for the append and never waits for the
/// consumer. The consumer takes items one at a time or in batches, waiting on a condition or
/// woken by a callback. The end message never needs memory of its own, so it always arrives,
/// last. Records never taken are deleted with the queue: every posted record is deleted
/// exactly once.
class CResultQueue final : public IResultTarget {
public:
    CResultQueue() = default;
    ~CResultQueue() override = default;
    CResultQueue(const CResultQueue&) = delete;
    CResultQueue& operator=(const CResultQueue&) = delete;

    /// Consumer, while no worker runs: `wake` is called on the worker thread when the first
    /// item arrives after the consumer last took items, so a receiver with an event loop gets
    /// one wake-up per batch instead of one per result. It must not block; when it throws, the
    /// next item tries again. An empty function turns the wake-up off.
    void SetWakeUp(std::function<void()> wake);

    /// Worker thread: appends one result and takes ownership of `record`. False (the caller
    /// keeps the record) only when the append itself fails for lack of memory; the end message
    /// (wParam kResultEnd, no record) is always accepted.
    bool PostResult(int wParam, FileRecord* record) noexcept override;
    /// Worker thread: keeps the run's outcome for TakeOutcome (the last one posted wins).
    void PostOutcome(RunOutcome outcome) noexcept override;
    /// Consumer, after the end message has been taken: the outcome of the run (empty before).
    RunOutcome TakeOutcome();
    /// Consumer: waits until an item is queued and takes the oldest.
    ResultItem WaitTake();
    /// Consumer: waits until an item is queued, then takes every queued item, oldest first.
    std::vector<ResultItem> WaitTakeAll();
    /// Consumer: waits up to `timeout` until an item is queued, then moves every queued item,
    /// oldest first, to the end of `batch`. Returns at once when items are queued; returns with
    /// nothing added when the time runs out, so a consumer can poll for other work meanwhile.
    void WaitTakeAllFor(std::chrono::milliseconds timeout, std::vector<ResultItem>& batch);
    /// Consumer: moves up to `max` of the oldest items to the end of `batch` without waiting;
    /// returns how many.
    std::size_t TakeUpTo(std::size_t max, std::vector<ResultItem>& batch);
    /// Consumer: takes the oldest item into `item` when there is one, without waiting.
    bool TryTake(ResultItem& item);
    /// Consumer: deletes every queued result; an end message already posted stays queued, so
    /// the consumer still sees the end of the run.
    void DiscardResults();
    /// Consumer, while no worker runs: empties the queue, end message and outcome included.
    void Clear();
    /// Number of items queued now, the end message included.
    std::size_t Size() const;

private:
    bool HasItemLocked() const { return !items.empty() || endQueued; }
    void MoveOutLocked(std::size_t max, std::vector<ResultItem>& batch);
    void Wake();

    mutable std::mutex mutex;
    std::condition_variable posted;
    std::deque<ResultItem> items; // results only; the end message is `endQueued`
    bool endQueued = false;       // the end message has been posted and not yet taken
    bool wakePending = false;     // the wake-up has been called and the consumer took nothing since
    std::function<void()> wake;
    RunOutcome outcome;
};
