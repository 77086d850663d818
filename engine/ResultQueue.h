#pragma once

#include "CompareWorker.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

/// One delivered result: the side (kResultLeft, kResultRight or kResultEnd) and the record,
/// owned by the item (null for the end message).
struct ResultItem {
    int wParam = kResultEnd;              ///< kResultLeft, kResultRight or kResultEnd.
    std::unique_ptr<FileRecord> record;   ///< The posted copy; null for the end message.
};

/// First-in first-out result target for consumers without a window (the command line, tests).
/// PostResult holds a mutex only for the append and never waits for the consumer; the consumer
/// takes items one at a time or in batches, waiting when there is nothing. Records never taken
/// are deleted with the queue: every posted record is deleted exactly once.
class CResultQueue final : public IResultTarget {
public:
    CResultQueue() = default;
    ~CResultQueue() override = default;
    CResultQueue(const CResultQueue&) = delete;
    CResultQueue& operator=(const CResultQueue&) = delete;

    /// Worker thread: appends one result and takes ownership of `record`. False (the caller
    /// keeps the record) only when the append itself fails for lack of memory.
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
    /// Consumer: takes the oldest item into `item` when there is one, without waiting.
    bool TryTake(ResultItem& item);
    /// Number of items queued now.
    std::size_t Size() const;

private:
    mutable std::mutex mutex;
    std::condition_variable posted;
    std::deque<ResultItem> items;
    RunOutcome outcome;
};
