#pragma once

#include "engine/ReaderController.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

/// How many walkers of a scan pool may walk at once, when the engine chooses: all of them at
/// first, since a scan of what memory already holds gains from every thread; then, window by
/// window, the count that walks the most entries per second (CReaderController, from all of them
/// downwards), so that a disk whose heads seek between walkers ends with one or two while a disk
/// that reads fast in parallel (an SSD, a virtual disk, whatever it calls itself) keeps many.
/// With a count given by the user the pace is fixed.
///
/// Walkers that spend most of a window on the processor walk what memory holds: with all of
/// them walking, such a window tries no smaller count (it could only walk slower). Walkers that
/// wait for the disk instead are measured. A window counts only when the walkers had work at
/// most samples (a walker's place left free for want of folders to walk says nothing of the
/// disk).
///
/// A plain decision on figures given to it: the pool samples it every few milliseconds with the
/// entries walked and the processor time used so far, and tests with recorded figures. Not
/// thread-safe (the pool calls it under its lock).
class CScanPace {
public:
    /// Length of one measuring window: a scan of what memory holds is mostly over before the
    /// first window ends, so that it never walks with fewer walkers to find out.
    static constexpr std::chrono::milliseconds kWindow{500};

    /// `most` walkers (at least 1), all of them allowed at first; `adaptive` false fixes them.
    CScanPace(unsigned most, bool adaptive) noexcept;

    /// Walkers allowed to walk now.
    unsigned Walkers() const noexcept { return controller.Readers(); }
    /// Whether the count is chosen and only the periodic re-check remains.
    bool Settled() const noexcept { return controller.Settled(); }
    /// Share of the window's processor time (per walker allowed) above which walkers count as
    /// walking what memory holds.
    static constexpr double kBusy = 0.5;

    /// One sample at `now`: `walked` entries walked and `cpuSeconds` of processor time used by
    /// the process since some fixed moment, and whether a walker's place was free with nothing to
    /// walk. Closes the window when it has lasted kWindow and returns the walkers allowed from
    /// now on.
    unsigned Sample(std::chrono::steady_clock::time_point now, std::uint64_t walked,
                    double cpuSeconds, bool placeIdle) noexcept;

private:
    CReaderController controller;
    bool adaptive;
    bool started = false;
    std::chrono::steady_clock::time_point windowStart{};
    std::uint64_t windowWalked = 0; // entries walked when the window began
    double windowCpu = 0;           // processor time when the window began
    unsigned most;
    std::size_t samples = 0;     // samples of this window
    std::size_t idleSamples = 0; // of which with a walker's place free and nothing to walk
};
