#pragma once

#include <atomic>
#include <cstdint>

/// Where the bytes that content comparison reads are counted: all of them (the run's progress),
/// for a read that may wait for the disk that disk's own count (the reader controller's
/// throughput), and the reader thread's own. Any counter may be null. Counting is one relaxed
/// addition per block.
struct ReadMeter {
    std::atomic<std::uint64_t>* total = nullptr;  ///< Every byte read.
    std::atomic<std::uint64_t>* disk = nullptr;   ///< Bytes read by reads allowed to wait.
    std::atomic<std::uint64_t>* reader = nullptr; ///< Bytes read by one reader thread.

    /// Counts `bytes` read.
    void Add(std::uint64_t bytes) const noexcept {
        if (total != nullptr)
            total->fetch_add(bytes, std::memory_order_relaxed);
        if (disk != nullptr)
            disk->fetch_add(bytes, std::memory_order_relaxed);
        if (reader != nullptr)
            reader->fetch_add(bytes, std::memory_order_relaxed);
    }
};
