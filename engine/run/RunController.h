#pragma once

#include "engine/RunOutcome.h"
#include "engine/compare/CompareEngine.h"
#include "engine/run/ResultQueue.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// One comparison run at a time on a worker thread, for any consumer: the window, the command
/// line, tests. It refers to an engine it does not own, owns the result queue and the worker,
/// and keeps the contract of the hand-off: the engine is reset and configured only while no
/// run exists, exactly one worker per run, a stop waits for the worker's final reset, every
/// posted record is deleted exactly once, the end of a run is always delivered, last.
///
/// A run exists from Start until the consumer has taken its end message and called EndRun.
/// All members are for the consumer's thread; the wake-up is called on the worker thread.
class CRunController {
public:
    /// What a worker runs: CompareThreadProc's contract (results, then the outcome, then the
    /// end message, always last, then the engine's Reset).
    using WorkerProc = std::function<int(CCompareEngine*, IResultTarget*)>;

    /// Uses `engine`, which must outlive the controller. `wake` (optional) is called on the
    /// worker thread when the first result of a batch is queued (see CResultQueue::SetWakeUp);
    /// it must not block and must not call back into the controller.
    explicit CRunController(CCompareEngine& engine, std::function<void()> wake = {});
    /// Stops a running worker, waits for it and frees every result never taken.
    ~CRunController();
    CRunController(const CRunController&) = delete;
    CRunController& operator=(const CRunController&) = delete;

    /// While no run exists: the procedure later runs start; CompareThreadProc unless a test
    /// puts one in that posts chosen results and outcomes. An empty function restores it.
    void SetWorkerProc(WorkerProc proc);

    /// True while a run exists: from Start until EndRun, results or the end still queued
    /// included. No Reset, Configure or second Start may happen meanwhile.
    bool IsBusy() const;
    /// True while a run exists and its worker has not yet posted its end (the engine may still
    /// be working).
    bool IsWorking() const;
    /// True while results or the end message wait to be taken.
    bool HasQueued() const { return m_queue.Size() > 0; }

    /// Resets the engine for the next run, when no run exists; false (nothing done) otherwise.
    /// Configure the engine after this, then Start.
    bool Reset();
    /// Starts the worker on the configured engine, when no run exists and the engine is Idle or
    /// StopRequested; false (nothing started) otherwise. When the thread cannot be created the
    /// run still exists and ends at once: its end is queued and its outcome is a failure.
    bool Start();

    /// Asks a running worker to stop and returns at once; repeat it until the worker has
    /// begun (before its first step the engine does not take the request yet).
    void RequestStop();
    /// Waits up to `limit` for the worker to post its end; true once it has (or when there is
    /// no worker).
    bool WaitForWorker(std::chrono::milliseconds limit);
    /// Stop: asks the worker to stop until it answers, waits for its final reset without a time
    /// limit of its own (the engine honours a stop within its current step), then deletes every
    /// queued result. The end message stays queued: the consumer still ends the run by taking
    /// it. Does nothing without a run.
    void StopAndWait();

    /// Moves up to `max` of the oldest queued items (results, then the end) to `batch`, without
    /// waiting; returns how many.
    std::size_t TakeBatch(std::size_t max, std::vector<ResultItem>& batch);
    /// Waits up to `timeout` for queued items, then moves all of them to `batch`.
    void WaitTakeAllFor(std::chrono::milliseconds timeout, std::vector<ResultItem>& batch);
    /// After the end message was taken: joins the worker, ends the run and returns its outcome
    /// (what could not be read, and whether it failed). Whatever is still queued is deleted.
    RunOutcome EndRun();

private:
    void WorkerMain();
    void JoinWorker();

    CCompareEngine& m_engine;
    WorkerProc m_proc;
    CResultQueue m_queue;
    std::thread m_worker;
    bool m_bRunExists = false; // consumer thread only
    mutable std::mutex m_lock; // guards m_bWorkerDone
    std::condition_variable m_done;
    bool m_bWorkerDone = true; // set by the worker once its procedure returned
};
