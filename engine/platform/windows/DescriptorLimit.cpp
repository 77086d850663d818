#include "engine/platform/DescriptorLimit.h"

#include <algorithm>

// Handles are limited only by memory (about 16 million per process): there is no soft limit
// to raise, and readers and walkers need never be fewer for it.
void RaiseDescriptorLimit() noexcept {}

std::size_t FreeDescriptors() {
    return std::size_t{1} << 20;
}

unsigned ReadersWithinDescriptorLimit(unsigned wanted) {
    return std::max(1u, wanted);
}
