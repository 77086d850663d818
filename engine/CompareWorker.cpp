#include "CompareWorker.h"

#include <exception>
#include <new>

namespace {

// Posts a heap copy of `record`; an undeliverable copy is freed and the run goes on.
void PostCopy(IResultTarget& target, int wParam, const FileRecord& record) noexcept {
    FileRecord* copy = nullptr;
    try {
        copy = new FileRecord(record);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (!target.PostResult(wParam, copy))
        delete copy;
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

} // namespace

int CompareThreadProc(CCompareEngine* engine, IResultTarget* target) {
    try {
        RunSteps(*engine, *target);
    } catch (const std::exception&) {
        // Out of memory while scanning or sorting: end the run as if it had been stopped.
    }
    target->PostResult(kResultEnd, nullptr);
    engine->Reset();
    return 0;
}
