/*
 * Passes results between two threads through one vector under a mutex, with a condition variable
 * to wake the reader.
 */
#include "ResultBatchQueue.h"

bool CResultBatchQueue::PostResult(int wParam, FileRecord* record) noexcept {
    bool wasEmpty = false;
    try {
        std::lock_guard lock(m_mutex);
        wasEmpty = m_pending.empty();
        // Queued with a null record first: if push_back throws, the caller still owns `record`.
        // The reset cannot throw.
        m_pending.push_back(PostedResult{wParam, nullptr});
        m_pending.back().record.reset(record);
    } catch (...) {
        return false;
    }
    // The reader only waits while the queue is empty, so only the first result needs a wake-up.
    if (wasEmpty)
        m_ready.notify_one();
    return true;
}

void CResultBatchQueue::TakeAll(std::vector<PostedResult>& batch,
                                std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    if (m_pending.empty())
        m_ready.wait_for(lock, timeout, [this] { return !m_pending.empty(); });
    if (batch.empty()) {
        // Swapping hands the batch's empty storage to the worker for reuse.
        batch.swap(m_pending);
        return;
    }
    for (PostedResult& result : m_pending)
        batch.push_back(std::move(result));
    m_pending.clear();
}
