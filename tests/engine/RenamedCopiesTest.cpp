// Renamed copies: a file with no passing counterpart of its name is looked for among the other
// side's files of its size, by content, on real trees.

#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/insight/CandidateLookup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr std::time_t kTime = 1600000000;

// Every file has 13 bytes, so that sizes alone pair nothing up.
//   report.txt  <- renamed as sub/report-old.txt on the right
//   dated.txt   <- renamed as x/dated-copy.txt, 100 s newer
//   grp.txt     differs from r/grp.txt, renamed as y/grp-renamed.txt
//   notes.txt and r/other.txt: same size, other content, no copy anywhere
//   same.txt    on both sides, equal: matched by name
void BuildTree(const TempTree& t) {
    t.File("l/report.txt", "alpha content", kTime);
    t.File("r/sub/report-old.txt", "alpha content", kTime);
    t.File("l/dated.txt", "delta content", kTime);
    t.File("r/x/dated-copy.txt", "delta content", kTime + 100);
    t.File("l/grp.txt", "epsilon conte", kTime);
    t.File("r/grp.txt", "zzzzzzzzzzzzz", kTime);
    t.File("r/y/grp-renamed.txt", "epsilon conte", kTime);
    t.File("l/notes.txt", "beta  content", kTime);
    t.File("r/other.txt", "gamma content", kTime);
    t.File("l/same.txt", "shared conten", kTime);
    t.File("r/same.txt", "shared conten", kTime);
}

struct Case {
    bool matchMode;
    bool byDate;
    std::vector<Reported> expected;
};

TEST(RenamedCopies, CopiesMatchAndNonCopiesDoNotInBothModesWithAnyNumberOfThreads) {
    TempTree t;
    BuildTree(t);
    const Case cases[] = {
        {true,
         false,
         {{'R', "x/dated-copy.txt"},
          {'L', "dated.txt"},
          {'R', "y/grp-renamed.txt"},
          {'L', "grp.txt"},
          {'R', "sub/report-old.txt"},
          {'L', "report.txt"},
          {'L', "same.txt"},
          {'R', "same.txt"}}},
        // Folders have no counterpart of their name: differ mode lists them.
        {false,
         false,
         {{'R', "grp.txt"},
          {'L', "notes.txt"},
          {'R', "other.txt"},
          {'R', "sub/"},
          {'R', "x/"},
          {'R', "y/"}}},
        // By date as well, the copy 100 s newer is no copy.
        {true,
         true,
         {{'R', "y/grp-renamed.txt"},
          {'L', "grp.txt"},
          {'R', "sub/report-old.txt"},
          {'L', "report.txt"},
          {'L', "same.txt"},
          {'R', "same.txt"}}},
        {false,
         true,
         {{'R', "x/dated-copy.txt"},
          {'L', "dated.txt"},
          {'R', "grp.txt"},
          {'L', "notes.txt"},
          {'R', "other.txt"},
          {'R', "sub/"},
          {'R', "x/"},
          {'R', "y/"}}},
    };
    for (const Case& c : cases) {
        for (const unsigned threads : {1u, 4u}) {
            RunOptions o;
            o.matchMode = c.matchMode;
            o.byContent = o.bySize = true;
            o.byDate = c.byDate;
            o.findRenamed = true;
            CCompareEngine engine;
            engine.SetThreads(threads);
            ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
            std::vector<UnreadEntry> unread;
            EXPECT_EQ(RunSteps(engine, &unread), c.expected)
                << "match " << c.matchMode << " date " << c.byDate << " threads " << threads;
            EXPECT_TRUE(unread.empty());
        }
    }
}

// Without the option, or where it cannot apply (no content criterion, an ignore list), only
// names pair files up.
TEST(RenamedCopies, OnlyRunsByContentWithoutIgnoreListLookForThem) {
    TempTree t;
    BuildTree(t);
    struct Off {
        bool findRenamed;
        bool byContent;
        std::vector<std::string> ignore;
    };
    const Off cases[] = {{false, true, {}}, {true, false, {}}, {true, true, {"#"}}};
    for (const Off& c : cases) {
        RunOptions o;
        o.matchMode = true;
        o.bySize = true;
        o.byContent = c.byContent;
        o.ignore = c.ignore;
        o.findRenamed = c.findRenamed;
        CCompareEngine engine;
        ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
        EXPECT_FALSE(engine.FindsRenamed() && !c.findRenamed);
        const std::vector<Reported> byName = {{'L', "same.txt"}, {'R', "same.txt"}};
        const std::vector<Reported> bySizeOnly = {
            {'L', "grp.txt"}, {'R', "grp.txt"}, {'L', "same.txt"}, {'R', "same.txt"}};
        EXPECT_EQ(RunSteps(engine), c.byContent ? byName : bySizeOnly)
            << c.findRenamed << c.byContent;
    }
}

#if !defined(_WIN32) // FIFOs
// A file that cannot be read is noted and never matches, not even an empty file of its size.
TEST(RenamedCopies, UnreadableFilesAreNotedAndNeverMatch) {
    TempTree t;
    t.Fifo("l/pipe");
    t.File("r/empty", "");
    t.File("l/also-empty", "");
    for (const unsigned threads : {1u, 4u}) {
        RunOptions o;
        o.matchMode = true;
        o.byContent = o.bySize = true;
        o.findRenamed = true;
        CCompareEngine engine;
        engine.SetThreads(threads);
        ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
        std::vector<UnreadEntry> unread;
        const std::vector<Reported> expected = {{'L', "also-empty"}, {'R', "empty"}};
        EXPECT_EQ(RunSteps(engine, &unread), expected);
        ASSERT_EQ(unread.size(), 1u);
        EXPECT_EQ(unread[0].path, t.Path("l/pipe"));
    }
}
#endif

// Two files far too large to hash in the test's lifetime: a stop ends the search at once.
TEST(RenamedCopies, AStopEndsTheSearch) {
    TempTree t;
    t.SparseFile("l/huge-a", 1ull << 40);
    t.SparseFile("r/huge-b", 1ull << 40);
    RunOptions o;
    o.matchMode = true;
    o.byContent = o.bySize = true;
    o.findRenamed = true;
    CCompareEngine engine;
    ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
    std::vector<Reported> reported;
    std::atomic<bool> done{false};
    std::thread run([&] {
        reported = RunSteps(engine);
        done = true;
    });
    while (!done && engine.state.load() != Pairing)
        std::this_thread::yield();
    engine.RequestStop();
    run.join();
    EXPECT_TRUE(reported.empty());
}

TEST(RenamedCopies, TheInspectorNamesTheCopyThatMadeAFileMatch) {
    TempTree t;
    BuildTree(t);
    RunOptions o;
    o.matchMode = true;
    o.byContent = o.bySize = true;
    o.findRenamed = true;
    CCompareEngine engine;
    CompletedRun run = RunKeepingSnapshot(engine, o, t.Path("l"), t.Path("r"));
    ASSERT_NE(run.outcome.snapshot, nullptr);
    CCandidateLookup inspector(run.outcome.snapshot);

    const Inspection report = inspector.Inspect(kLeftSide, "", "report.txt");
    ASSERT_EQ(report.candidates.size(), 1u);
    EXPECT_EQ(report.deciding, 0);
    EXPECT_TRUE(report.candidates[0].renamedCopy);
    EXPECT_EQ(Describe(*report.candidates[0].record), "sub/report-old.txt");
    EXPECT_EQ(report.candidates[0].content, ContentOutcome::Equal);

    // The same-named candidate fails on content; the copy after it decides.
    const Inspection grp = inspector.Inspect(kLeftSide, "", "grp.txt");
    ASSERT_EQ(grp.candidates.size(), 2u);
    EXPECT_FALSE(grp.candidates[0].renamedCopy);
    EXPECT_EQ(grp.candidates[0].content, ContentOutcome::Different);
    EXPECT_EQ(grp.deciding, 1);
    EXPECT_EQ(Describe(*grp.candidates[1].record), "y/grp-renamed.txt");

    const Inspection back = inspector.Inspect(kRightSide, Native("sub/"), "report-old.txt");
    ASSERT_EQ(back.candidates.size(), 1u);
    EXPECT_TRUE(back.candidates[0].renamedCopy);
    EXPECT_EQ(Describe(*back.candidates[0].record), "report.txt");

    // Matched by name: no copy named. Not matched: no candidate at all.
    const Inspection same = inspector.Inspect(kLeftSide, "", "same.txt");
    ASSERT_EQ(same.candidates.size(), 1u);
    EXPECT_FALSE(same.candidates[0].renamedCopy);
    EXPECT_TRUE(inspector.Inspect(kLeftSide, "", "notes.txt").candidates.empty());
}

} // namespace
