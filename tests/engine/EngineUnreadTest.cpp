// What a run could not read never passes: a folder it could not list or search fails as an
// unreadable file does, in both modes, on one thread and on several.
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/insight/CandidateLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <tuple>

namespace {

constexpr std::time_t kTime = 1'600'000'000;

std::string Outcome(const std::vector<Reported>& results, const std::vector<UnreadEntry>& unread,
                    const std::string& root) {
    std::vector<Reported> sorted = results;
    std::sort(sorted.begin(), sorted.end(), [](const Reported& a, const Reported& b) {
        return std::tie(a.side, a.entry) < std::tie(b.side, b.entry);
    });
    std::string out;
    for (const Reported& r : sorted)
        out += std::string(1, r.side) + ":" + r.entry + ";";
    out += "|";
    for (const UnreadEntry& u : unread)
        out += u.path.substr(root.size() + 1) + ";";
    return out;
}

TEST(EngineUnread, AFolderThatCouldNotBeListedOrSearchedNeverPasses) {
    struct Case {
        const char* what;
        unsigned mode;
    };
    const Case cases[] = {{"cannot be listed", 0}, {"cannot be searched", 0644}};
    for (const Case& c : cases) {
        TempTree t;
        for (const char* side : {"l", "r"}) {
            t.File(std::string(side) + "/a.txt", "a", kTime);
            t.File(std::string(side) + "/shut/inside.txt", "x", kTime);
            t.File(std::string(side) + "/open/b.txt", "b", kTime);
        }
        t.Chmod("l/shut", c.mode);
        t.Chmod("r/shut", c.mode);
        for (const unsigned threads : {1u, 4u}) {
            for (const bool match : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (match ? ", match" : ", differ") + ", threads " +
                             std::to_string(threads));
                const std::string got = RunUnprivileged([&] {
                    CCompareEngine engine;
                    engine.SetThreads(threads);
                    RunOptions o;
                    o.matchMode = match;
                    o.bySize = true;
                    o.byDate = false;
                    ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
                    std::vector<UnreadEntry> unread;
                    const std::vector<Reported> results = RunSteps(engine, &unread);
                    return Outcome(results, unread, t.Root());
                });
                if (got == "<no-unprivileged-user>")
                    GTEST_SKIP() << "no unprivileged user to run as";
                EXPECT_EQ(got, match ? "L:a.txt;L:open/;L:open/b.txt;R:a.txt;R:open/;R:open/b.txt;"
                                       "|l/shut;r/shut;"
                                     : "L:shut/;R:shut/;|l/shut;r/shut;");
            }
        }
    }
}

// One reason per entry, from one place: the run, the candidates and the command line's words
// give the same reason for the same file, whatever kind of unreadable it is.
TEST(EngineUnread, EveryPlaceGivesTheRunsReason) {
    TempTree t;
    t.File("l/fifo", "x", kTime);
    t.Fifo("r/fifo");
    t.File("l/dangling", "x", kTime);
    t.Link("r/dangling", "missing-target");
    t.File("l/locked", "x", kTime);
    t.File("r/locked", "x", kTime);
    t.Chmod("r/locked", 0);
    struct Case {
        const char* name;
        int error;
        const char* words;
    };
    const Case cases[] = {
        // In the order of their paths, as the run gives them.
        {"dangling", kUnreadDanglingLink, "the link leads nowhere"},
        {"fifo", kUnreadNotRegularFile, "not a regular file"},
        {"locked", EACCES, "Permission denied"},
    };
    for (const unsigned threads : {1u, 4u}) {
        const std::string got = RunUnprivileged([&] {
            CCompareEngine engine;
            engine.SetThreads(threads);
            RunOptions o;
            o.byContent = true;
            CompletedRun run = RunKeepingSnapshot(engine, o, t.Path("l"), t.Path("r"));
            if (!run.outcome.snapshot)
                return std::string("no snapshot");
            CCandidateLookup lookup(run.outcome.snapshot);
            std::string out;
            for (const UnreadEntry& u : run.outcome.unread) {
                const std::string name = u.path.substr(u.path.rfind('/') + 1);
                const Inspection i = lookup.Inspect(kLeftSide, "", name);
                const bool sameInPanel = i.candidates.size() == 1 &&
                                         i.candidates[0].notReadError == u.error &&
                                         i.candidates[0].notReadReason == DescribeUnread(u);
                out += name + ":" + std::to_string(u.error) + ":" + DescribeUnread(u) +
                       (sameInPanel ? "" : ":candidate differs") + ";";
            }
            return out;
        });
        if (got == "<no-unprivileged-user>")
            GTEST_SKIP() << "no unprivileged user to run as";
        std::string expected;
        for (const Case& c : cases)
            expected += std::string(c.name) + ":" + std::to_string(c.error) + ":" + c.words + ";";
        EXPECT_EQ(got, expected) << threads << " threads";
    }
}

} // namespace
