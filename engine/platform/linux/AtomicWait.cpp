#include "engine/platform/AtomicWait.h"

// std::atomic's wait and notify sit on a futex here.

void WaitWhileEquals(const std::atomic<bool>& value, bool old) noexcept {
    value.wait(old, std::memory_order_acquire);
}

void WaitWhileEquals(const std::atomic<int>& value, int old) noexcept {
    value.wait(old, std::memory_order_acquire);
}

void WakeAllWaiters(std::atomic<bool>& value) noexcept {
    value.notify_all();
}

void WakeAllWaiters(std::atomic<int>& value) noexcept {
    value.notify_all();
}
