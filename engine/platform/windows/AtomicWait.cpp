/*
 * Puts a thread to sleep until an atomic no longer holds a given value. The new value must be
 * stored before WakeAllWaiters is called, since a woken thread that still reads the old one sleeps
 * again.
 */
#include "engine/platform/AtomicWait.h"

#include <windows.h>

namespace {

// WaitOnAddress may return early (spuriously, or for another value): check again each time.
template <class T> void WaitOnValue(const std::atomic<T>& value, T old) noexcept {
    static_assert(sizeof(std::atomic<T>) == sizeof(T), "the address must hold the value itself");
    while (value.load(std::memory_order_acquire) == old) {
        T expected = old;
        // The system compares the memory with `expected` before sleeping, so a change made just
        // after the load is not missed.
        WaitOnAddress(const_cast<std::atomic<T>*>(&value), &expected, sizeof(T), INFINITE);
    }
}

} // namespace

void WaitWhileEquals(const std::atomic<bool>& value, bool old) noexcept {
    WaitOnValue(value, old);
}

void WaitWhileEquals(const std::atomic<int>& value, int old) noexcept {
    WaitOnValue(value, old);
}

void WakeAllWaiters(std::atomic<bool>& value) noexcept {
    WakeByAddressAll(&value);
}

void WakeAllWaiters(std::atomic<int>& value) noexcept {
    WakeByAddressAll(&value);
}
