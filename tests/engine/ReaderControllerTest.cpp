// The reader controller's decisions on recorded throughput figures: how many readers one disk
// ends with when more readers read faster, when they do not, and when they read slower.
#include "engine/ReaderController.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Throughput in MB/s by reader count, as measured on one kind of storage; counts between two
// recorded ones read as the lower of them.
using Figures = std::map<unsigned, double>;

double RateAt(const Figures& figures, unsigned readers) {
    auto it = figures.upper_bound(readers);
    return std::prev(it)->second;
}

// Feeds the controller the figure of its count for `windows` windows; returns its choice.
unsigned Settle(CReaderController& c, const Figures& figures, std::size_t windows) {
    for (std::size_t k = 0; k < windows; ++k)
        c.Record(RateAt(figures, c.Readers()));
    return c.Chosen();
}

struct Case {
    const char* storage;
    Figures figures;
    unsigned start;
    unsigned expected;
};

} // namespace

TEST(ReaderController, SettlesWhereMoreReadersStopReadingFaster) {
    const Case cases[] = {
        // A spinning disk: every reader more makes the heads seek between files.
        {"spinning disk", {{1, 160}, {2, 120}, {4, 90}, {8, 70}, {16, 60}}, 2, 1},
        // A disk that reads as fast with one reader as with many (one queue, no seek cost).
        {"flat", {{1, 600}, {2, 610}, {4, 600}, {8, 590}, {16, 600}}, 4, 1},
        // Slightly faster with more, but not by enough to be worth the readers.
        {"barely faster", {{1, 600}, {2, 640}, {4, 660}, {8, 680}, {16, 690}}, 4, 1},
        // An NVMe drive: faster with every doubling.
        {"nvme", {{1, 500}, {2, 950}, {4, 1800}, {8, 3200}, {16, 4500}}, 4, 16},
        // A virtual disk (which calls itself rotational) that gains up to 8 readers.
        {"virtual disk", {{1, 600}, {2, 1000}, {4, 1500}, {8, 1900}, {16, 1950}}, 2, 8},
        // A network share: best at 4, slower beyond (its server's own limits).
        {"network share", {{1, 110}, {2, 200}, {4, 330}, {8, 300}, {16, 250}}, 4, 4},
    };
    for (const Case& c : cases) {
        CReaderController controller(16, c.start);
        EXPECT_EQ(controller.Readers(), c.start) << c.storage;
        EXPECT_EQ(Settle(controller, c.figures, 8), c.expected) << c.storage;
        EXPECT_TRUE(controller.Settled()) << c.storage;
        EXPECT_EQ(controller.Readers(), c.expected) << c.storage;
    }
}

TEST(ReaderController, KeepsWithinItsBoundsAndMeasuresAgainLater) {
    // Never more than the readers there are, never fewer than one.
    CReaderController few(3, 8);
    EXPECT_EQ(few.Readers(), 3u);
    EXPECT_EQ(Settle(few, {{1, 100}, {2, 200}, {3, 300}}, 8), 3u);
    CReaderController one(1, 4);
    EXPECT_EQ(Settle(one, {{1, 100}}, 8), 1u);
    EXPECT_EQ(one.Readers(), 1u);

    // Settled at one reader on a flat disk; then the disk's other load goes away and more
    // readers pay: after its settled windows the controller measures again and climbs.
    CReaderController c(16, 4);
    EXPECT_EQ(Settle(c, {{1, 600}, {16, 600}}, 4), 1u) << "4, 8, 2, 1: one window each";
    EXPECT_TRUE(c.Settled());
    const Figures freed{{1, 300}, {2, 600}, {4, 1200}, {8, 2400}, {16, 4800}};
    std::size_t windows = 0;
    while (c.Readers() == 1 && windows < CReaderController::kSettledWindows + 5) {
        c.Record(RateAt(freed, c.Readers()));
        ++windows;
    }
    // Its settled windows, then one that measures the chosen count again before it tries two.
    EXPECT_EQ(windows, CReaderController::kSettledWindows + 1);
    EXPECT_EQ(Settle(c, freed, 8), 16u);
}
