/*
 * Clamps the reported core count; an unknown count, 0, becomes 1.
 */
#include "engine/DefaultThreads.h"

#include <algorithm>
#include <thread>

unsigned DefaultThreadCount() noexcept {
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxDefaultThreads);
}
