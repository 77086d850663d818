#include "engine/scan/ScanPace.h"

#include <algorithm>

CScanPace::CScanPace(unsigned most, bool adaptive_) noexcept
    : controller(std::max(most, 1u), std::max(most, 1u)), adaptive(adaptive_) {}

unsigned CScanPace::Sample(std::chrono::steady_clock::time_point now, std::uint64_t walked,
                           bool placeIdle) noexcept {
    if (!adaptive)
        return Walkers();
    if (!started) {
        started = true;
        windowStart = now;
        windowWalked = walked;
        return Walkers();
    }
    ++samples;
    idleSamples += placeIdle ? 1 : 0;
    const std::chrono::duration<double> length = now - windowStart;
    if (length < kWindow)
        return Walkers();
    // Walkers without work for more than a quarter of the window: their count was not measured.
    if (4 * idleSamples <= samples && walked > windowWalked)
        controller.Record(static_cast<double>(walked - windowWalked) / length.count());
    windowStart = now;
    windowWalked = walked;
    samples = idleSamples = 0;
    return Walkers();
}
