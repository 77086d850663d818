/*
 * Searches for a reader count one window at a time. Record takes the figure measured with
 * `trying`, so the caller must have read with the count last returned. Measure sets the baseline,
 * Up doubles, Down halves, and Settled waits before a new round starts from `best`.
 */
#include "engine/ReaderController.h"

#include <algorithm>

// `most` is initialised first, so std::clamp gets an upper bound of at least 1.
CReaderController::CReaderController(unsigned most_, unsigned start) noexcept
    : most(std::max(most_, 1u)), trying(std::clamp(start, 1u, most)), best(trying) {}

void CReaderController::Settle() noexcept {
    phase = Phase::Settled;
    trying = best;
    settledWindows = 0;
}

// A count reached by doubling is not halved again: the smaller one has just measured clearly
// slower.
void CReaderController::TryDownOrSettle() noexcept {
    if (best > 1 && !movedUp) {
        phase = Phase::Down;
        trying = best / 2;
    } else {
        Settle();
    }
}

unsigned CReaderController::Record(double rate) noexcept {
    switch (phase) {
    case Phase::Measure:
        best = trying;
        bestRate = peakRate = rate;
        movedUp = false;
        if (best < most) {
            phase = Phase::Up;
            trying = std::min(best * 2, most);
        } else {
            TryDownOrSettle();
        }
        break;
    case Phase::Up:
        peakRate = std::max(peakRate, rate);
        if (rate >= bestRate * kGain) {
            best = trying;
            bestRate = rate;
            movedUp = true;
            if (best < most)
                trying = std::min(best * 2, most);
            else
                Settle();
        } else {
            TryDownOrSettle();
        }
        break;
    // The test uses the round's peak, not the last rate, so small losses cannot add up: after a
    // peak of 100, a rate of 90 passes (103.5) but 80 then fails (92).
    case Phase::Down:
        // Fewer readers that read about as fast as the best of this round are better: they
        // leave the disk's heads (or its queue) to one stream more often.
        if (rate * kGain >= peakRate) {
            best = trying;
            bestRate = rate;
            if (best > 1)
                trying = best / 2;
            else
                Settle();
        } else {
            Settle();
        }
        break;
    case Phase::Settled:
        if (++settledWindows >= kSettledWindows) {
            phase = Phase::Measure;
            trying = best;
        }
        break;
    }
    return trying;
}
