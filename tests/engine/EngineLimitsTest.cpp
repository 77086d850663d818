// Whatever runs out, a run ends: memory or threads that the system refuses on any of the
// engine's threads (worker, scan threads, readers, hashing threads) end it as a failed run,
// with its end message, never by a crash or a hang. Each limit is tried in a child process.
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/run/RunController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A child that hangs is ended by this alarm, so that a hang fails the test instead of holding it.
constexpr unsigned kHangSeconds = 120;

// Two trees of equal files in many folders: scan threads, readers and (by content, no ignore
// list) the renamed-copy search all have work.
void BuildTrees(const TempTree& t) {
    for (int d = 0; d < 40; ++d) {
        for (int f = 0; f < 25; ++f) {
            const std::string rel = "d" + std::to_string(d) + "/f" + std::to_string(f) + ".txt";
            const std::string bytes(static_cast<std::size_t>(100 + f),
                                    static_cast<char>('a' + d % 26));
            t.File("l/" + rel, bytes);
            t.File("r/" + rel, bytes);
            t.File("r/renamed/" + std::to_string(d) + "-" + std::to_string(f), bytes);
        }
    }
}

// One whole run through the run controller, as both programs start it: "ok", "failed" (the
// run said so), or what went wrong.
std::string RunOnce(const TempTree& t, unsigned threads) {
    CCompareEngine engine;
    engine.SetThreads(threads);
    CRunController run(engine);
    if (!run.Reset())
        return "reset refused";
    RunOptions o;
    o.byContent = true;
    o.findRenamed = true;
    ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
    run.Start(); // a worker that cannot start ends the run at once, as a failure
    std::vector<ResultItem> batch;
    while (batch.empty() || batch.back().wParam != kResultEnd) {
        batch.clear();
        run.WaitTakeAllFor(100ms, batch);
    }
    const RunOutcome outcome = run.EndRun();
    if (engine.state != Idle)
        return "engine not idle";
    return outcome.failure == RunFailure::None ? "ok" : "failed";
}

[[maybe_unused]] std::size_t AddressSpaceInUse() { // unused where the sanitizers skip its test
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoul(line.substr(7)) * 1024;
    }
    return 0;
}

TEST(EngineLimits, AnyAddressSpaceLimitEndsTheRunOrFailsIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need far more address space than the limits leave";
#else
    TempTree t;
    BuildTrees(t);
    for (const unsigned threads : {1u, 16u}) {
        bool failedOnce = false;
        // From less than in use (freed memory that the allocator keeps mapped is counted too)
        // up to plenty: each limit runs out somewhere else.
        for (const long megabytes :
             {-256L, -128L, -64L, -32L, -16L, -8L, -4L, 0L,  1L,  2L,   3L,   4L,   6L,   8L,   12L,
              16L,   20L,   24L,  32L,  40L,  48L, 64L, 80L, 96L, 128L, 192L, 256L, 512L, 1024L}) {
            bool exited = false;
            const std::string got = RunInChild(
                [&] {
                    alarm(kHangSeconds);
                    const long inUse = static_cast<long>(AddressSpaceInUse());
                    const long wanted = std::max(inUse + megabytes * (1L << 20), 1L << 20);
                    const rlimit limit{static_cast<rlim_t>(wanted), RLIM_INFINITY};
                    if (setrlimit(RLIMIT_AS, &limit) != 0)
                        return std::string("no-limit");
                    try {
                        return RunOnce(t, threads);
                    } catch (const std::bad_alloc&) {
                        return std::string("failed"); // before the run began: not the engine's
                    }
                },
                &exited);
            ASSERT_TRUE(exited) << "the child crashed or hung at " << megabytes << " MB more, "
                                << threads << " threads";
            EXPECT_TRUE(got == "ok" || got == "failed") << got << " at " << megabytes << " MB";
            failedOnce = failedOnce || got == "failed";
            if (megabytes == 1024) {
                EXPECT_EQ(got, "ok") << "plenty of memory";
            }
        }
        // One thread may get by on memory that earlier tests of this process left mapped
        // (freed heap, cached thread stacks); sixteen cannot.
        if (threads > 1) {
            EXPECT_TRUE(failedOnce) << "no limit was low enough to be felt";
        }
    }
#endif
}

// Too few threads left to this user (a few processes of its own): the scan pool, the readers or
// the worker cannot all start, and the run fails instead of waiting for threads for ever.
TEST(EngineLimits, AnyThreadLimitEndsTheRunOrFailsIt) {
    TempTree t;
    BuildTrees(t);
    for (const rlim_t most : {1, 2, 3, 4, 5, 6, 8, 12, 16}) {
        bool exited = false;
        const std::string got = RunInChild(
            [&] {
                return RunUnprivileged([&] {
                    alarm(kHangSeconds); // in the process that runs: alarms do not pass a fork
                    const rlimit limit{most, most};
                    if (setrlimit(RLIMIT_NPROC, &limit) != 0)
                        return std::string("no-limit");
                    return RunOnce(t, 8);
                });
            },
            &exited);
        if (got == "<no-unprivileged-user>" || got == "no-limit")
            GTEST_SKIP() << "cannot limit the number of threads here";
        ASSERT_TRUE(exited) << "the child crashed or hung at " << most << " threads";
        EXPECT_TRUE(got == "ok" || got == "failed") << got << " at " << most << " threads";
    }
}

} // namespace
