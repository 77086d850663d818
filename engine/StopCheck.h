#pragma once

#include <atomic>

/// Tells a reader whether to give up: the run's state has become the stop request (4), or the
/// reader pool is being torn down. Cheap to ask between blocks.
struct StopCheck {
    const std::atomic<int>* state = nullptr;   ///< The engine's state; null: never stopped by it.
    const std::atomic<bool>* cancel = nullptr; ///< The pool's own cancel flag; may be null.

    /// True when the work at hand should be abandoned.
    bool Now() const noexcept {
        constexpr int kStopRequested = 4; // EngineState::StopRequested
        return (state != nullptr && state->load(std::memory_order_acquire) == kStopRequested) ||
               (cancel != nullptr && cancel->load(std::memory_order_acquire));
    }
};
