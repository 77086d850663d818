#pragma once

#include <atomic>

// Waiting for an atomic value to change, as std::atomic's wait and notify do. On Windows the
// toolchain's std::atomic::wait has no futex underneath and can miss a notify, leaving a reader
// asleep for good; there the system's own address wait is used.

/// Blocks the calling thread while `value` holds `old` (acquire ordering once it returns).
void WaitWhileEquals(const std::atomic<bool>& value, bool old) noexcept;
/// The same for an int.
void WaitWhileEquals(const std::atomic<int>& value, int old) noexcept;
/// Wakes every thread waiting on `value`; call after storing its new value.
void WakeAllWaiters(std::atomic<bool>& value) noexcept;
/// The same for an int.
void WakeAllWaiters(std::atomic<int>& value) noexcept;
