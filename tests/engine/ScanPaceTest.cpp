// The scan's pace on recorded figures: how many walkers a scan ends with when more walkers walk
// faster, when they do not, when they had no work, and when the user fixed the count.
#include "engine/scan/ScanPace.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Entries walked per second by walker count, as measured on one kind of storage; counts between
// two recorded ones walk as the lower of them.
using Figures = std::map<unsigned, double>;

double RateAt(const Figures& figures, unsigned walkers) {
    return std::prev(figures.upper_bound(walkers))->second;
}

// Samples the pace every 10 ms for `windows` windows, the walkers walking what the figures say for
// the count allowed; `idle` says whether a walker's place is free with nothing to walk. Returns the
// count allowed at the end.
unsigned Walk(CScanPace& pace, const Figures& figures, int windows, bool idle = false) {
    const double seconds = windows * std::chrono::duration<double>(CScanPace::kWindow).count();
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    double walked = 0;
    constexpr std::chrono::milliseconds kStep{10};
    for (double t = 0; t < seconds; t += 0.010) {
        walked += RateAt(figures, pace.Walkers()) * 0.010;
        now += kStep;
        pace.Sample(now, static_cast<std::uint64_t>(walked), idle);
    }
    return pace.Walkers();
}

} // namespace

TEST(ScanPace, StartsWithEveryWalkerAndKeepsTheFewestThatWalkAsFast) {
    struct Case {
        const char* storage;
        Figures figures;
        unsigned expected;
    };
    const Case cases[] = {
        // A spinning disk, cold: every walker more makes the heads seek between folders.
        {"spinning disk", {{1, 3000}, {2, 2800}, {4, 2500}, {8, 2200}, {16, 2000}}, 1},
        // A disk whose queue gains a little from a second walker, not from more.
        {"disk with a queue", {{1, 2000}, {2, 2600}, {4, 2700}, {8, 2700}, {16, 2700}}, 2},
        // Folders already in memory: every core walks.
        {"page cache", {{1, 80000}, {2, 160000}, {4, 310000}, {8, 600000}, {16, 1100000}}, 16},
        // A virtual disk that calls itself rotational but gains up to 8 walkers.
        {"virtual disk", {{1, 9000}, {2, 16000}, {4, 28000}, {8, 45000}, {16, 47000}}, 8},
    };
    for (const Case& c : cases) {
        CScanPace pace(16, true);
        EXPECT_EQ(pace.Walkers(), 16u) << c.storage;
        EXPECT_EQ(Walk(pace, c.figures, 8), c.expected) << c.storage;
        EXPECT_TRUE(pace.Settled()) << c.storage;
    }
}

TEST(ScanPace, WindowsWithoutWorkAndFixedCountsDecideNothing) {
    const Figures flat{{1, 3000}, {16, 3000}};
    // Walkers without folders to walk: nothing is measured, all of them stay allowed.
    CScanPace starved(16, true);
    EXPECT_EQ(Walk(starved, flat, 8, true), 16u);
    EXPECT_FALSE(starved.Settled());
    // A count the user gave is kept whatever the figures say.
    CScanPace fixed(6, false);
    EXPECT_EQ(Walk(fixed, flat, 8), 6u);
    // One thread is one walker.
    CScanPace one(1, true);
    EXPECT_EQ(Walk(one, flat, 8), 1u);
    // Settled low, the pace measures again later and climbs when more walkers pay again (the
    // folders came into memory meanwhile).
    CScanPace pace(16, true);
    EXPECT_EQ(Walk(pace, flat, 8), 1u);
    const Figures cached{{1, 80000}, {2, 160000}, {4, 310000}, {8, 600000}, {16, 1100000}};
    EXPECT_EQ(Walk(pace, cached, 30), 16u);
}
