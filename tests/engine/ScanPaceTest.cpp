// The scan's pace on recorded figures: how many walkers a scan ends with when more walkers walk
// faster, when they do not, when they walk what memory holds, when they had no work, and when
// the user fixed the count.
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

struct Walked {
    unsigned last = 0;   // walkers allowed at the end
    unsigned fewest = 0; // the fewest allowed at any time
};

// Samples the pace every 10 ms for `windows` windows, the walkers walking what the figures say
// for the count allowed, each on the processor for `cpuShare` of the time; `idle` says whether
// a walker's place is free with nothing to walk.
Walked Walk(CScanPace& pace, const Figures& figures, int windows, double cpuShare,
            bool idle = false) {
    const double seconds = windows * std::chrono::duration<double>(CScanPace::kWindow).count();
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    double walked = 0;
    double cpu = 0;
    Walked out{pace.Walkers(), pace.Walkers()};
    for (double t = 0; t < seconds; t += 0.010) {
        walked += RateAt(figures, pace.Walkers()) * 0.010;
        cpu += cpuShare * pace.Walkers() * 0.010;
        now += std::chrono::milliseconds(10);
        out.last = pace.Sample(now, static_cast<std::uint64_t>(walked), cpu, idle);
        out.fewest = std::min(out.fewest, out.last);
    }
    return out;
}

const Figures kCached{{1, 80000}, {2, 160000}, {4, 310000}, {8, 600000}, {16, 1100000}};

} // namespace

TEST(ScanPace, StartsWithEveryWalkerAndKeepsTheFewestThatWalkAsFast) {
    struct Case {
        const char* storage;
        Figures figures;
        double cpuShare; // of each walker's time, on the processor
        unsigned expected;
    };
    const Case cases[] = {
        // A spinning disk, cold: every walker more makes the heads seek between folders.
        {"spinning disk", {{1, 3000}, {2, 2800}, {4, 2500}, {8, 2200}, {16, 2000}}, 0.05, 1},
        // A disk whose queue gains a little from a second walker, not from more.
        {"disk with a queue", {{1, 2000}, {2, 2600}, {4, 2700}, {8, 2700}, {16, 2700}}, 0.05, 2},
        // A virtual disk that calls itself rotational but gains up to 8 walkers.
        {"virtual disk", {{1, 9000}, {2, 16000}, {4, 28000}, {8, 45000}, {16, 47000}}, 0.2, 8},
        // The same, its walkers also busy on the processor but still waiting for the disk.
        {"virtual disk, busier", {{1, 9000}, {8, 45000}, {16, 47000}}, 0.4, 8},
    };
    for (const Case& c : cases) {
        CScanPace pace(16, true);
        EXPECT_EQ(pace.Walkers(), 16u) << c.storage;
        EXPECT_EQ(Walk(pace, c.figures, 8, c.cpuShare).last, c.expected) << c.storage;
        EXPECT_TRUE(pace.Settled()) << c.storage;
    }
}

TEST(ScanPace, WalkersOnWhatMemoryHoldsAreNeverFewer) {
    // Folders already in memory: the walkers are on the processor, every one of them walks all
    // the time, and no window tries fewer (which could only walk slower).
    CScanPace pace(16, true);
    const Walked w = Walk(pace, kCached, 40, 0.9);
    EXPECT_EQ(w.last, 16u);
    EXPECT_EQ(w.fewest, 16u);
}

TEST(ScanPace, WindowsWithoutWorkAndFixedCountsDecideNothing) {
    const Figures flat{{1, 3000}, {16, 3000}};
    // Walkers without folders to walk: nothing is measured, all of them stay allowed.
    CScanPace starved(16, true);
    EXPECT_EQ(Walk(starved, flat, 8, 0.05, true).fewest, 16u);
    EXPECT_FALSE(starved.Settled());
    // A count the user gave is kept whatever the figures say.
    CScanPace fixed(6, false);
    EXPECT_EQ(Walk(fixed, flat, 8, 0.05).fewest, 6u);
    // One thread is one walker.
    CScanPace one(1, true);
    EXPECT_EQ(Walk(one, flat, 8, 0.05).last, 1u);
    // Settled low on a cold disk, the pace measures again later and climbs when more walkers
    // pay again (the folders came into memory meanwhile).
    CScanPace pace(16, true);
    EXPECT_EQ(Walk(pace, flat, 8, 0.05).last, 1u);
    EXPECT_EQ(Walk(pace, kCached, 30, 0.9).last, 16u);
}
