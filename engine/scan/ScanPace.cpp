/*
 * In adaptive mode, turns running totals into entries per second for the controller, whose count
 * answers each sample. The first sample only sets the baseline. Later ones gather until kWindow
 * has passed; then a new window begins, whether or not the old one was recorded.
 */
#include "engine/scan/ScanPace.h"

#include <algorithm>

CScanPace::CScanPace(unsigned most_, bool adaptive_) noexcept
    : controller(std::max(most_, 1u), std::max(most_, 1u)), adaptive(adaptive_),
      most(std::max(most_, 1u)) {}

unsigned CScanPace::Sample(std::chrono::steady_clock::time_point now, std::uint64_t walked,
                           double cpuSeconds, bool placeIdle) noexcept {
    if (!adaptive)
        return Walkers();
    if (!started) {
        started = true;
        windowStart = now;
        windowWalked = walked;
        windowCpu = cpuSeconds;
        return Walkers();
    }
    ++samples;
    idleSamples += placeIdle ? 1 : 0;
    const std::chrono::duration<double> length = now - windowStart;
    if (length < kWindow)
        return Walkers();
    // Walkers without work for more than a quarter of the window: their count was not measured.
    const bool measured = 4 * idleSamples <= samples && walked > windowWalked;
    // With 4 walkers and a 0.5 s window, busy starts at 0.5 * 0.5 * 4 = 1 second of processor
    // time.
    const bool busy = cpuSeconds - windowCpu >= kBusy * length.count() * Walkers();
    if (measured && !(busy && Walkers() == most))
        controller.Record(static_cast<double>(walked - windowWalked) / length.count());
    windowStart = now;
    windowWalked = walked;
    windowCpu = cpuSeconds;
    samples = idleSamples = 0;
    return Walkers();
}
