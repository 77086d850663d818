#include "engine/run/RunController.h"

#include <exception>
#include <string>
#include <utility>

namespace {

// How often a stop request is repeated while the worker has not begun its run yet.
constexpr std::chrono::milliseconds kStopRetry{1};

} // namespace

CRunController::CRunController(CCompareEngine& engine, std::function<void()> wake)
    : m_engine(engine), m_proc(CompareThreadProc) {
    m_queue.SetWakeUp(std::move(wake));
}

void CRunController::SetWorkerProc(WorkerProc proc) {
    if (!m_bRunExists)
        m_proc = proc ? std::move(proc) : WorkerProc(CompareThreadProc);
}

CRunController::~CRunController() {
    StopAndWait();
    JoinWorker();
}

bool CRunController::IsBusy() const {
    return m_bRunExists || HasQueued();
}

bool CRunController::IsWorking() const {
    if (!m_bRunExists)
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_bWorkerDone;
}

bool CRunController::Reset() {
    if (IsBusy())
        return false;
    m_queue.Clear();
    m_engine.Reset();
    return true;
}

bool CRunController::Start() {
    const int state = m_engine.state.load();
    if (IsBusy() || (state != Idle && state != StopRequested))
        return false;
    m_queue.TakeOutcome();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bWorkerDone = false;
    }
    m_bRunExists = true;
    try {
        m_worker = std::thread([this] { WorkerMain(); });
    } catch (const std::exception& e) {
        // No worker: the run ends at once, as a failure the consumer reports.
        RunOutcome outcome;
        outcome.failure = RunFailure::Other;
        try {
            outcome.detail = std::string("cannot start the worker thread: ") + e.what();
        } catch (...) {
        }
        m_engine.Reset();
        m_queue.PostOutcome(std::move(outcome));
        m_queue.PostResult(kResultEnd, nullptr);
        std::lock_guard<std::mutex> lock(m_lock);
        m_bWorkerDone = true;
        return false;
    }
    return true;
}

void CRunController::WorkerMain() {
    m_proc(&m_engine, &m_queue);
    std::lock_guard<std::mutex> lock(m_lock);
    m_bWorkerDone = true;
    m_done.notify_all();
}

void CRunController::RequestStop() {
    if (IsWorking())
        m_engine.RequestStop();
}

bool CRunController::WaitForWorker(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_done.wait_for(lock, limit, [this] { return m_bWorkerDone; });
}

void CRunController::StopAndWait() {
    if (!m_bRunExists) {
        m_queue.DiscardResults();
        return;
    }
    // Between Start and the worker's first step the engine still reads Idle and refuses the
    // request, so it is repeated until it lands or the worker is done.
    while (!WaitForWorker(std::chrono::milliseconds(0))) {
        if (m_engine.RequestStop())
            m_engine.WaitUntilNotStopping();
        else
            WaitForWorker(kStopRetry);
    }
    JoinWorker();
    m_queue.DiscardResults();
}

std::size_t CRunController::TakeBatch(std::size_t max, std::vector<ResultItem>& batch) {
    return m_queue.TakeUpTo(max, batch);
}

void CRunController::WaitTakeAllFor(std::chrono::milliseconds timeout,
                                    std::vector<ResultItem>& batch) {
    m_queue.WaitTakeAllFor(timeout, batch);
}

RunOutcome CRunController::EndRun() {
    JoinWorker();
    RunOutcome outcome = m_queue.TakeOutcome();
    // Also an end the consumer did not take: the run is over either way.
    m_queue.Clear();
    m_bRunExists = false;
    return outcome;
}

void CRunController::JoinWorker() {
    if (m_worker.joinable())
        m_worker.join();
}
