#pragma once

#include "QueuedResult.h"
#include "engine/CompareWorker.h"

#include <deque>
#include <mutex>
#include <vector>

class QObject;

/// The worker's result target: collects the results in order and wakes the receiver with a
/// CResultEvent when the first of a batch arrives. The worker never waits for the receiver
/// beyond the short lock of an append. The receiver must outlive the worker (the main window
/// joins the worker before it goes away); results never taken are freed with the poster.
class CResultPoster : public IResultTarget {
public:
    /// Wakes `receiver`.
    explicit CResultPoster(QObject* receiver);
    ~CResultPoster() override;
    CResultPoster(const CResultPoster&) = delete;
    CResultPoster& operator=(const CResultPoster&) = delete;

    /// Worker thread: keeps the result (owning `record`); false only when out of memory, and
    /// the caller then still owns the record.
    bool PostResult(int wParam, FileRecord* record) noexcept override;
    /// Worker thread: keeps the run's outcome for TakeOutcome.
    void PostOutcome(RunOutcome outcome) noexcept override;
    /// User interface thread, after the end message: the outcome of the run.
    RunOutcome TakeOutcome();
    /// User interface thread: moves every waiting result, in order, to the end of `queue`.
    void TakeResults(std::deque<QueuedResult>& queue);
    /// User interface thread: frees every waiting result.
    void Discard();

private:
    QObject* m_pReceiver;
    std::mutex m_lock;                  ///< guards the two members below
    std::vector<QueuedResult> m_pending; ///< results not yet taken, oldest first
    bool m_bWakePosted = false;         ///< a wake-up event is on its way
    RunOutcome m_outcome;               ///< how the last run ended
};
