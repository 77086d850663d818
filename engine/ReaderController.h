#pragma once

#include <cstddef>

/// Decides how many readers read from one disk at once, from the throughput measured while the
/// run reads: it starts with several, doubles the count while that reads clearly faster, halves
/// it while fewer read about as fast, and keeps the smallest count whose throughput is within
/// kGain of the best seen. Every kSettledWindows windows it measures again and tries the
/// neighbouring counts, since what the disk gives changes with what else reads from it.
///
/// A plain decision table: the reader pool feeds it one figure per measuring window (bytes per
/// second), the scan pool too (entries per second, CScanPace), and tests feed it recorded
/// figures. Not thread-safe (each pool calls it under its lock).
class CReaderController {
public:
    /// How much faster a count must read to be worth its readers (and how close a smaller count
    /// must come to the best to be preferred).
    static constexpr double kGain = 1.15;
    /// Windows spent at the chosen count before it is measured again.
    static constexpr std::size_t kSettledWindows = 20;

    /// Counts from 1 to `most` (at least 1), starting with `start` (clamped to that range).
    CReaderController(unsigned most, unsigned start) noexcept;

    /// The count to read with during the next window.
    unsigned Readers() const noexcept { return trying; }
    /// The best count known so far.
    unsigned Chosen() const noexcept { return best; }
    /// Whether the count is chosen and only the periodic re-check remains.
    bool Settled() const noexcept { return phase == Phase::Settled; }
    /// Records the bytes per second that one window read with Readers() readers, and returns
    /// the count for the next window.
    unsigned Record(double bytesPerSecond) noexcept;

private:
    enum class Phase { Measure, Up, Down, Settled };
    void Settle() noexcept;
    void TryDownOrSettle() noexcept;

    unsigned most;
    unsigned trying;
    unsigned best;
    double bestRate = 0; // what `best` read when last measured
    double peakRate = 0; // the fastest figure of this round
    bool movedUp = false;
    Phase phase = Phase::Measure;
    std::size_t settledWindows = 0;
};
