/*
 * Hands results from the worker thread to the receiver's thread through a vector guarded by
 * m_lock. PostResult appends and posts one event per batch; TakeResults empties the vector and
 * clears m_bWakePosted, which lets the next result post again. The run's outcome travels
 * separately under the same lock and wakes nobody.
 */
#include "ResultPoster.h"

#include "ResultEvent.h"

#include <QCoreApplication>

#include <new>

CResultPoster::CResultPoster(QObject* receiver) : m_pReceiver(receiver)
{
}

CResultPoster::~CResultPoster() = default;

bool CResultPoster::PostResult(int wParam, FileRecord* record) noexcept
{
    bool wake = false;
    try {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_pending.push_back(QueuedResult{wParam, std::unique_ptr<FileRecord>(record)});
        wake = !m_bWakePosted;
        m_bWakePosted = true;
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (wake) {
        try {
            QCoreApplication::postEvent(m_pReceiver, new CResultEvent);
        } catch (const std::bad_alloc&) {
            // The next result, or the end message, tries the wake-up again.
            const std::lock_guard<std::mutex> guard(m_lock);
            m_bWakePosted = false;
        }
    }
    return true;
}

void CResultPoster::TakeResults(std::deque<QueuedResult>& queue)
{
    std::vector<QueuedResult> taken;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // Swapping keeps the lock short; the move into queue happens after it is released.
        taken.swap(m_pending);
        m_bWakePosted = false;
    }
    for (QueuedResult& result : taken)
        queue.push_back(std::move(result));
}

void CResultPoster::Discard()
{
    // Declared before the guard, so it is destroyed after it and the records are freed outside the
    // lock.
    std::vector<QueuedResult> dropped;
    const std::lock_guard<std::mutex> guard(m_lock);
    dropped.swap(m_pending);
    m_bWakePosted = false;
}

void CResultPoster::PostOutcome(RunOutcome outcome) noexcept
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_outcome = std::move(outcome);
}

RunOutcome CResultPoster::TakeOutcome()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    RunOutcome taken = std::move(m_outcome);
    m_outcome = RunOutcome();
    return taken;
}
