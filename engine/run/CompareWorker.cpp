#include "engine/run/CompareWorker.h"

#include <exception>
#include <new>

namespace {

// Posts a heap copy of `record`. A result that cannot be delivered fails the run: going on
// would present an incomplete list as the whole answer.
void PostCopy(IResultTarget& target, int wParam, const FileRecord& record) {
    auto copy = std::make_unique<FileRecord>(record);
    if (!target.PostResult(wParam, copy.get()))
        throw std::bad_alloc();
    copy.release();
}

void RunSteps(CCompareEngine& engine, IResultTarget& target) {
    engine.Begin();
    for (;;) {
        const int s = engine.state.load(std::memory_order_acquire);
        if (s == Idle || s == StopRequested)
            return;
        const FileRecord* left = nullptr;
        const FileRecord* right = nullptr;
        if (engine.Step(&left, &right) == 0)
            continue;
        if (left != nullptr)
            PostCopy(target, kResultLeft, *left);
        if (right != nullptr)
            PostCopy(target, kResultRight, *right);
    }
}

// Only a run that went to its end leaves a snapshot: a stopped or failed run saw only part
// of the trees. A snapshot that cannot be made costs the run nothing but the snapshot.
void KeepSnapshot(CCompareEngine& engine, RunOutcome& outcome) noexcept {
    if (!engine.GetKeepSnapshot() || outcome.failure != RunFailure::None ||
        engine.state.load(std::memory_order_acquire) != Idle)
        return;
    try {
        outcome.snapshot = engine.TakeSnapshot();
    } catch (...) {
        outcome.snapshot.reset();
    }
}

RunOutcome RunAndCollect(CCompareEngine& engine, IResultTarget& target) noexcept {
    RunOutcome outcome;
    try {
        RunSteps(engine, target);
    } catch (const std::bad_alloc&) {
        outcome.failure = RunFailure::OutOfMemory;
    } catch (const std::exception& e) {
        outcome.failure = RunFailure::Other;
        try {
            outcome.detail = e.what();
        } catch (...) {
        }
    } catch (...) {
        outcome.failure = RunFailure::Other;
    }
    try {
        outcome.unread = engine.TakeUnread();
    } catch (...) {
        // The list could not be copied: the run cannot say what it missed.
        outcome.unread.clear();
        if (outcome.failure == RunFailure::None)
            outcome.failure = RunFailure::OutOfMemory;
    }
    outcome.moved[0] = engine.MovedCount(0);
    outcome.moved[1] = engine.MovedCount(1);
    KeepSnapshot(engine, outcome);
    return outcome;
}

} // namespace

int CompareThreadProc(CCompareEngine* engine, IResultTarget* target) {
    target->PostOutcome(RunAndCollect(*engine, *target));
    target->PostResult(kResultEnd, nullptr);
    engine->Reset();
    return 0;
}
