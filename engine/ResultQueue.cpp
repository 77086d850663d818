#include "ResultQueue.h"

#include <utility>

bool CResultQueue::PostResult(int wParam, FileRecord* record) noexcept {
    bool wasEmpty = false;
    try {
        std::lock_guard<std::mutex> lock(mutex);
        wasEmpty = items.empty();
        items.push_back(ResultItem{wParam, nullptr});
        items.back().record.reset(record);
    } catch (...) {
        return false;
    }
    // Consumers wait only for an empty queue to fill, and each one that wakes takes or re-checks
    // before it sleeps again: one wake-up of all of them when the queue fills is enough, where a
    // wake-up per result would cost a system call each.
    if (wasEmpty)
        posted.notify_all();
    return true;
}

ResultItem CResultQueue::WaitTake() {
    std::unique_lock<std::mutex> lock(mutex);
    posted.wait(lock, [this] { return !items.empty(); });
    ResultItem item = std::move(items.front());
    items.pop_front();
    return item;
}

std::vector<ResultItem> CResultQueue::WaitTakeAll() {
    std::unique_lock<std::mutex> lock(mutex);
    posted.wait(lock, [this] { return !items.empty(); });
    std::vector<ResultItem> batch;
    batch.reserve(items.size());
    for (ResultItem& item : items)
        batch.push_back(std::move(item));
    items.clear();
    return batch;
}

void CResultQueue::WaitTakeAllFor(std::chrono::milliseconds timeout, std::vector<ResultItem>& batch) {
    std::unique_lock<std::mutex> lock(mutex);
    if (!posted.wait_for(lock, timeout, [this] { return !items.empty(); }))
        return;
    batch.reserve(batch.size() + items.size());
    for (ResultItem& item : items)
        batch.push_back(std::move(item));
    items.clear();
}

bool CResultQueue::TryTake(ResultItem& item) {
    std::lock_guard<std::mutex> lock(mutex);
    if (items.empty())
        return false;
    item = std::move(items.front());
    items.pop_front();
    return true;
}

std::size_t CResultQueue::Size() const {
    std::lock_guard<std::mutex> lock(mutex);
    return items.size();
}

void CResultQueue::PostOutcome(RunOutcome posted_) noexcept {
    std::lock_guard<std::mutex> lock(mutex);
    outcome = std::move(posted_);
}

RunOutcome CResultQueue::TakeOutcome() {
    std::lock_guard<std::mutex> lock(mutex);
    RunOutcome taken = std::move(outcome);
    outcome = RunOutcome();
    return taken;
}
