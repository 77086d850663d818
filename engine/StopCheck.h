#pragma once

#include "engine/EngineState.h"

#include <atomic>

/// Tells a thread of the run whether to give up: the run's state has become the stop request,
/// or the pool the thread belongs to is being torn down. Cheap to ask between blocks and
/// entries.
struct StopCheck {
    const std::atomic<int>* state = nullptr;   ///< The engine's state; null: never stopped by it.
    const std::atomic<bool>* cancel = nullptr; ///< The pool's own cancel flag; may be null.

    /// True when the work at hand should be abandoned.
    bool Now() const noexcept {
        return (state != nullptr && state->load(std::memory_order_acquire) == StopRequested) ||
               (cancel != nullptr && cancel->load(std::memory_order_acquire));
    }
};
