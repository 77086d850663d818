/*
 * Hands a run's results from the worker thread to its consumers through a deque guarded by a
 * mutex. The end message is a flag beside the deque, so it comes out after the results and
 * survives DiscardResults. Every take goes through MoveOutLocked; blocking takes sleep on
 * `posted`, while the wake callback serves consumers that do not wait. The outcome travels
 * separately and is posted before the end message, so it is there once the end is taken.
 */
#include "engine/run/ResultQueue.h"

#include <utility>

void CResultQueue::SetWakeUp(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex);
    wake = std::move(fn);
    wakePending = false;
}

bool CResultQueue::PostResult(int wParam, FileRecord* record) noexcept {
    bool callWake = false;
    bool wasEmpty = false;
    try {
        std::lock_guard<std::mutex> lock(mutex);
        wasEmpty = !HasItemLocked();
        if (wParam == kResultEnd && record == nullptr) {
            endQueued = true;
        } else {
            // The slot is added empty first: if push_back throws, the record still belongs to the
            // caller, as a false return promises.
            items.push_back(ResultItem{wParam, nullptr});
            items.back().record.reset(record);
        }
        callWake = wake && !wakePending;
        wakePending = wakePending || callWake;
    } catch (...) {
        return false;
    }
    // Consumers wait only for an empty queue to fill, and each one that wakes takes or re-checks
    // before it sleeps again: one wake-up of all of them when the queue fills is enough, where a
    // wake-up per result would cost a system call each.
    if (wasEmpty)
        posted.notify_all();
    // Called after the lock is released, since Wake takes the same mutex when the callback throws.
    if (callWake)
        Wake();
    return true;
}

// Worker thread. The function is only replaced while no worker runs, so it is read unlocked.
void CResultQueue::Wake() {
    try {
        wake();
    } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        // The wake-up did not get through, so the next post tries again.
        wakePending = false;
    }
}

void CResultQueue::MoveOutLocked(std::size_t max, std::vector<ResultItem>& batch) {
    std::size_t count = 0;
    while (count < max && !items.empty()) {
        batch.push_back(std::move(items.front()));
        items.pop_front();
        ++count;
    }
    // The end comes after every result: only once they are all taken.
    if (count < max && items.empty() && endQueued) {
        // The end uses up a place in the batch too: with one result and the end queued, a `max` of
        // 1 takes the result and leaves the end for the next call.
        batch.push_back(ResultItem{});
        endQueued = false;
    }
    // While anything remains, posts make no further callback, so a consumer that takes part of the
    // queue must come back for the rest by itself.
    if (!HasItemLocked())
        wakePending = false;
}

ResultItem CResultQueue::WaitTake() {
    std::unique_lock<std::mutex> lock(mutex);
    posted.wait(lock, [this] { return HasItemLocked(); });
    std::vector<ResultItem> one;
    MoveOutLocked(1, one);
    return std::move(one.front());
}

std::vector<ResultItem> CResultQueue::WaitTakeAll() {
    std::unique_lock<std::mutex> lock(mutex);
    posted.wait(lock, [this] { return HasItemLocked(); });
    std::vector<ResultItem> batch;
    batch.reserve(items.size() + 1);
    // One more than the results, to leave room for the end.
    MoveOutLocked(items.size() + 1, batch);
    return batch;
}

void CResultQueue::WaitTakeAllFor(std::chrono::milliseconds timeout,
                                  std::vector<ResultItem>& batch) {
    std::unique_lock<std::mutex> lock(mutex);
    // On a timeout `batch` keeps what it held; otherwise new items are appended.
    if (!posted.wait_for(lock, timeout, [this] { return HasItemLocked(); }))
        return;
    batch.reserve(batch.size() + items.size() + 1);
    MoveOutLocked(items.size() + 1, batch);
}

std::size_t CResultQueue::TakeUpTo(std::size_t max, std::vector<ResultItem>& batch) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::size_t before = batch.size();
    MoveOutLocked(max, batch);
    return batch.size() - before;
}

bool CResultQueue::TryTake(ResultItem& item) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!HasItemLocked())
        return false;
    std::vector<ResultItem> one;
    MoveOutLocked(1, one);
    item = std::move(one.front());
    return true;
}

void CResultQueue::DiscardResults() {
    // Declared before the lock, so it is destroyed after it: the records are freed with the mutex
    // already released.
    std::deque<ResultItem> dropped;
    std::lock_guard<std::mutex> lock(mutex);
    dropped.swap(items);
    if (!HasItemLocked())
        wakePending = false;
}

void CResultQueue::Clear() {
    std::deque<ResultItem> dropped;
    std::lock_guard<std::mutex> lock(mutex);
    dropped.swap(items);
    endQueued = false;
    wakePending = false;
    outcome = RunOutcome();
}

std::size_t CResultQueue::Size() const {
    std::lock_guard<std::mutex> lock(mutex);
    return items.size() + (endQueued ? 1 : 0);
}

void CResultQueue::PostOutcome(RunOutcome posted_) noexcept {
    std::lock_guard<std::mutex> lock(mutex);
    outcome = std::move(posted_);
}

RunOutcome CResultQueue::TakeOutcome() {
    std::lock_guard<std::mutex> lock(mutex);
    RunOutcome taken = std::move(outcome);
    // Leaves a fresh outcome, so a second take does not see the old run's.
    outcome = RunOutcome();
    return taken;
}
