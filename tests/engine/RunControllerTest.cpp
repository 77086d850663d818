// The run controller without any window: whole runs, the wake-up per batch, Start, Stop and
// Reset at random moments of a run, destroying the controller during a run, the end always
// last and every record freed (the sanitizer builds watch the last two).

#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/run/RunController.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <random>
#include <sys/resource.h>
#include <thread>

namespace {

using Messages = std::vector<Reported>;
using namespace std::chrono_literals;

Reported ToReported(const ResultItem& item) {
    if (item.wParam == kResultEnd)
        return {'E', item.record ? "record with the end message" : ""};
    return {item.wParam == kResultLeft ? 'L' : 'R',
            item.record ? Describe(*item.record) : "null record"};
}

// Takes batches until the end message; the end must be the last item of its batch.
Messages TakeUntilEnd(CRunController& run) {
    Messages out;
    std::vector<ResultItem> batch;
    while (out.empty() || out.back().side != 'E') {
        batch.clear();
        run.WaitTakeAllFor(1h, batch);
        for (const ResultItem& item : batch) {
            EXPECT_TRUE(out.empty() || out.back().side != 'E') << "an item after the end";
            out.push_back(ToReported(item));
        }
    }
    return out;
}

bool StartRun(CRunController& run, CCompareEngine& engine, const RunOptions& o,
              const std::string& l, const std::string& r) {
    if (!run.Reset())
        return false;
    ConfigureEngine(engine, o, l, r);
    return run.Start();
}

// A tree pair on which a content run takes a while: many equal names, equal sizes.
void BuildBusyTree(const TempTree& t, int files) {
    for (int i = 0; i < files; ++i) {
        const std::string name = "d" + std::to_string(i % 7) + "/f" + std::to_string(i);
        t.File("l/" + name, std::string(512 + i % 3, 'x'), 100);
        t.File("r/" + name, std::string(512 + i % 3, i % 5 == 0 ? 'y' : 'x'), 100);
    }
}

RunOptions ContentRun() {
    RunOptions o;
    o.byContent = true;
    o.bySize = true;
    return o;
}

TEST(RunController, WholeRunsGiveTheStepLoopsResultsThenTheEndThenTheOutcome) {
    TempTree t;
    BuildBusyTree(t, 60);
    t.File("l/only", "1");
    CCompareEngine engine;
    CRunController run(engine);
    for (const bool matchMode : {true, false}) {
        RunOptions o = ContentRun();
        o.matchMode = matchMode;
        ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
        Messages expected = RunSteps(engine);
        expected.push_back({'E', ""});
        EXPECT_FALSE(run.IsBusy());
        ASSERT_TRUE(StartRun(run, engine, o, t.Path("l"), t.Path("r")));
        EXPECT_TRUE(run.IsBusy());
        EXPECT_EQ(TakeUntilEnd(run), expected) << "match mode " << matchMode;
        // The end was taken, but the run exists until EndRun: no new run, no reset meanwhile.
        EXPECT_TRUE(run.IsBusy());
        EXPECT_FALSE(run.Start());
        EXPECT_FALSE(run.Reset());
        const RunOutcome outcome = run.EndRun();
        EXPECT_EQ(outcome.failure, RunFailure::None);
        EXPECT_FALSE(run.IsBusy());
        EXPECT_FALSE(run.HasQueued());
        EXPECT_EQ(engine.state, Idle);
    }
}

// Start and Reset are refused while a run exists, and the running run is not disturbed.
TEST(RunController, StartAndResetDuringARunDoNothing) {
    TempTree t;
    BuildBusyTree(t, 200);
    CCompareEngine engine;
    CRunController run(engine);
    const RunOptions o = ContentRun();
    ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
    Messages expected = RunSteps(engine);
    expected.push_back({'E', ""});
    ASSERT_TRUE(StartRun(run, engine, o, t.Path("l"), t.Path("r")));
    EXPECT_FALSE(run.Start());
    EXPECT_FALSE(run.Reset());
    EXPECT_FALSE(StartRun(run, engine, o, t.Path("l"), t.Path("r")));
    EXPECT_EQ(TakeUntilEnd(run), expected);
    run.EndRun();
}

// The worker's procedure, replaced: posts chosen results and an outcome as CompareThreadProc
// would, blocking first until the test lets it go on.
struct ScriptedWorker {
    std::mutex lock;
    std::condition_variable cv;
    int allowed = 0; // results it may post so far
    int results = 3;
    std::atomic<int> posted{0};
    RunOutcome outcome;

    void Allow(int n) {
        std::lock_guard<std::mutex> guard(lock);
        allowed = n;
        cv.notify_all();
    }
    int operator()(CCompareEngine* engine, IResultTarget* target) {
        for (int i = 0; i < results; ++i) {
            {
                std::unique_lock<std::mutex> guard(lock);
                cv.wait(guard, [&] { return allowed > i; });
            }
            auto* record = new FileRecord{"n" + std::to_string(i), "", 1, "", 0, 0, {}};
            if (!target->PostResult(i % 2 == 0 ? kResultLeft : kResultRight, record))
                delete record;
            ++posted;
        }
        target->PostOutcome(outcome);
        target->PostResult(kResultEnd, nullptr);
        engine->Reset();
        return 0;
    }
};

// One wake-up per batch: the first result after a take wakes the consumer, later ones do not,
// until the consumer has taken what was queued.
TEST(RunController, WakesTheConsumerOncePerBatch) {
    std::atomic<int> wakes{0};
    CCompareEngine engine;
    CRunController run(engine, [&wakes] { ++wakes; });
    auto script = std::make_shared<ScriptedWorker>();
    script->results = 4;
    run.SetWorkerProc([script](CCompareEngine* e, IResultTarget* t) { return (*script)(e, t); });
    ASSERT_TRUE(run.Start());
    script->Allow(2);
    while (script->posted.load() < 2)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(wakes.load(), 1) << "two results, not yet taken: one wake-up";
    std::vector<ResultItem> batch;
    EXPECT_EQ(run.TakeBatch(1, batch), 1u);
    EXPECT_EQ(run.TakeBatch(10, batch), 1u);
    // All taken: the next result wakes again.
    script->Allow(3);
    while (script->posted.load() < 3)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(wakes.load(), 2);
    script->Allow(4);
    while (batch.size() < 5) {
        run.WaitTakeAllFor(1h, batch);
    }
    EXPECT_EQ(batch.back().wParam, kResultEnd);
    EXPECT_GE(wakes.load(), 2);
    EXPECT_LE(wakes.load(), 4) << "at most one per result and the end";
    run.EndRun();
}

// A woken consumer that takes everything each time never misses the end, however the wake-ups
// and the takes interleave.
TEST(RunController, AConsumerDrivenOnlyByWakeUpsSeesEveryResultAndTheEnd) {
    TempTree t;
    BuildBusyTree(t, 300);
    std::mutex lock;
    std::condition_variable cv;
    bool woken = false;
    CCompareEngine engine;
    CRunController run(engine, [&] {
        std::lock_guard<std::mutex> guard(lock);
        woken = true;
        cv.notify_one();
    });
    RunOptions o;
    ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
    Messages expected = RunSteps(engine);
    expected.push_back({'E', ""});
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(StartRun(run, engine, o, t.Path("l"), t.Path("r")));
        Messages got;
        while (got.empty() || got.back().side != 'E') {
            {
                std::unique_lock<std::mutex> guard(lock);
                ASSERT_TRUE(cv.wait_for(guard, 60s, [&] { return woken; })) << "a wake-up was lost";
                woken = false;
            }
            // Take in small pieces, as the window does, until nothing is left.
            std::vector<ResultItem> batch;
            while (run.TakeBatch(7, batch) > 0) {
            }
            for (const ResultItem& item : batch)
                got.push_back(ToReported(item));
        }
        EXPECT_EQ(got, expected);
        run.EndRun();
    }
}

// Stop at random moments: before the worker's first step, while scanning, while comparing,
// after the worker ended with results still queued. Each time the worker is gone, the results
// are dropped, only the end is left to take, and the next run goes through.
TEST(RunController, StopAtRandomMomentsLeavesOnlyTheEnd) {
    TempTree t;
    BuildBusyTree(t, 400);
    CCompareEngine engine;
    CRunController run(engine);
    const RunOptions o = ContentRun();
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    for (int round = 0; round < 60; ++round) {
        ASSERT_TRUE(StartRun(run, engine, o, t.Path("l"), t.Path("r")));
        const int delay = round % 6 == 0 ? 0 : delayUs(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        // Now and then the worker has ended by itself, its results still queued.
        if (round % 10 == 9) {
            while (!run.WaitForWorker(1h)) {
            }
            EXPECT_FALSE(run.IsWorking());
        }
        // Take a few results now and then, as a window would between stops.
        if (round % 3 == 1) {
            std::vector<ResultItem> some;
            run.TakeBatch(5, some);
        }
        run.StopAndWait();
        EXPECT_EQ(engine.state, Idle) << "round " << round;
        EXPECT_FALSE(run.IsWorking());
        std::vector<ResultItem> rest;
        run.TakeBatch(1000, rest);
        ASSERT_EQ(rest.size(), 1u) << "round " << round << ", delay " << delay << " us";
        EXPECT_EQ(rest[0].wParam, kResultEnd);
        EXPECT_TRUE(run.IsBusy()) << "the run exists until EndRun";
        EXPECT_EQ(run.EndRun().failure, RunFailure::None);
        EXPECT_FALSE(run.IsBusy());
        // A second stop after the end does nothing.
        run.StopAndWait();
        EXPECT_FALSE(run.HasQueued());
    }
    // A consumer that ends the run without taking the end still ends it.
    ASSERT_TRUE(StartRun(run, engine, o, t.Path("l"), t.Path("r")));
    run.StopAndWait();
    EXPECT_TRUE(run.HasQueued());
    run.EndRun();
    EXPECT_FALSE(run.IsBusy());
    ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
    Messages expected = RunSteps(engine);
    expected.push_back({'E', ""});
    ASSERT_TRUE(StartRun(run, engine, o, t.Path("l"), t.Path("r")));
    EXPECT_EQ(TakeUntilEnd(run), expected);
    run.EndRun();
}

// Repeated stop requests (Ctrl+C in the command line) before and during a run end it as a stop
// does; the bounded wait reports whether the worker has ended yet.
TEST(RunController, RequestStopWithBoundedWaits) {
    TempTree t;
    BuildBusyTree(t, 300);
    CCompareEngine engine;
    CRunController run(engine);
    EXPECT_TRUE(run.WaitForWorker(0ms)) << "no worker: nothing to wait for";
    ASSERT_TRUE(StartRun(run, engine, ContentRun(), t.Path("l"), t.Path("r")));
    while (!run.WaitForWorker(1ms))
        run.RequestStop();
    EXPECT_FALSE(run.IsWorking());
    Messages got = TakeUntilEnd(run);
    EXPECT_EQ(got.back().side, 'E');
    run.EndRun();
    EXPECT_EQ(engine.state, Idle);
}

// Closing during a run: the controller goes away at a random moment; its destructor stops and
// joins the worker and frees what was queued. The engine is idle and usable afterwards.
TEST(RunController, DestroyedDuringARunStopsAndFreesEverything) {
    TempTree t;
    BuildBusyTree(t, 400);
    CCompareEngine engine;
    std::mt19937 random(777);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    for (int round = 0; round < 40; ++round) {
        auto run = std::make_unique<CRunController>(engine, [] {});
        ASSERT_TRUE(StartRun(*run, engine, ContentRun(), t.Path("l"), t.Path("r")));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        run.reset();
        EXPECT_EQ(engine.state, Idle) << "round " << round;
    }
    // Destroyed after the worker ended on its own, with every result still queued.
    {
        CRunController run(engine);
        ASSERT_TRUE(StartRun(run, engine, RunOptions(), t.Path("l"), t.Path("r")));
        while (!run.WaitForWorker(1h)) {
        }
    }
    EXPECT_EQ(engine.state, Idle);
}

// What the worker reports about the run reaches EndRun, failures and unread entries alike;
// results queued after a failure are still delivered before the end.
TEST(RunController, TheOutcomeReachesEndRun) {
    CCompareEngine engine;
    CRunController run(engine);
    auto script = std::make_shared<ScriptedWorker>();
    script->results = 2;
    script->outcome.failure = RunFailure::OutOfMemory;
    script->outcome.unread = {UnreadEntry{"/t/a", EACCES}, UnreadEntry{"/t/fifo", 0}};
    run.SetWorkerProc([script](CCompareEngine* e, IResultTarget* t) { return (*script)(e, t); });
    script->Allow(2);
    ASSERT_TRUE(run.Start());
    const Messages got = TakeUntilEnd(run);
    EXPECT_EQ(got, (Messages{{'L', "n0"}, {'R', "n1"}, {'E', ""}}));
    const RunOutcome outcome = run.EndRun();
    EXPECT_EQ(outcome.failure, RunFailure::OutOfMemory);
    ASSERT_EQ(outcome.unread.size(), 2u);
    EXPECT_EQ(outcome.unread[0].path, "/t/a");
    EXPECT_EQ(outcome.unread[1].error, 0);
    // The next run starts with a clean outcome, on the real worker again.
    run.SetWorkerProc({});
    TempTree t;
    t.File("l/x", "1");
    t.File("r/x", "1");
    ASSERT_TRUE(StartRun(run, engine, RunOptions(), t.Path("l"), t.Path("r")));
    EXPECT_EQ(TakeUntilEnd(run), (Messages{{'L', "x"}, {'R', "x"}, {'E', ""}}));
    EXPECT_EQ(run.EndRun().failure, RunFailure::None);
}

// No thread can be made (no processes left to this user): Start says so, yet the run exists
// and ends at once through its end message, as a failed run, and the engine is left Idle.
TEST(RunController, AWorkerThatCannotStartEndsTheRunAsAFailure) {
    const std::string got = RunUnprivileged([] {
        rlimit old{};
        if (getrlimit(RLIMIT_NPROC, &old) != 0)
            return std::string("no limit");
        const rlimit none{0, old.rlim_max};
        if (setrlimit(RLIMIT_NPROC, &none) != 0)
            return std::string("no limit");
        CCompareEngine engine;
        CRunController run(engine);
        std::string out = run.Reset() ? "" : "reset refused; ";
        engine.Configure(true, false, false, false, true, "*.*", "", "", {});
        out += run.Start() ? "started; " : "not started; ";
        out += run.IsBusy() ? "busy; " : "idle; ";
        std::vector<ResultItem> batch;
        run.WaitTakeAllFor(1s, batch);
        out += batch.size() == 1 && batch[0].wParam == kResultEnd ? "end; " : "no end; ";
        const RunOutcome outcome = run.EndRun();
        out += outcome.failure == RunFailure::Other ? "failed: " : "did not fail: ";
        out += outcome.detail.substr(0, outcome.detail.find(':'));
        out += engine.state == Idle && !run.IsBusy() ? "; idle" : "; not idle";
        setrlimit(RLIMIT_NPROC, &old);
        return out;
    });
    if (got == "<no-unprivileged-user>" || got == "no limit")
        GTEST_SKIP() << "cannot limit the number of threads here";
    EXPECT_EQ(got, "not started; busy; end; failed: cannot start the worker thread; idle");
}

// The end message needs no memory of its own and comes after every result, whatever the
// consumer takes at a time; discarding the results keeps it.
TEST(ResultQueueEnd, TheEndComesLastAndSurvivesADiscard) {
    struct Case {
        const char* name;
        std::size_t results;
        std::size_t takeAtOnce;
        bool discard;
    };
    const Case cases[] = {
        {"only the end", 0, 1, false},  {"one at a time", 5, 1, false}, {"in pieces", 7, 3, false},
        {"all at once", 4, 100, false}, {"discarded", 6, 2, true},
    };
    for (const Case& c : cases) {
        CResultQueue queue;
        for (std::size_t i = 0; i < c.results; ++i)
            ASSERT_TRUE(queue.PostResult(kResultLeft,
                                         new FileRecord{std::to_string(i), "", 1, "", 0, 0, {}}));
        ASSERT_TRUE(queue.PostResult(kResultEnd, nullptr));
        EXPECT_EQ(queue.Size(), c.results + 1) << c.name;
        if (c.discard)
            queue.DiscardResults();
        std::vector<ResultItem> taken;
        while (queue.TakeUpTo(c.takeAtOnce, taken) > 0) {
        }
        const std::size_t expected = c.discard ? 1 : c.results + 1;
        ASSERT_EQ(taken.size(), expected) << c.name;
        for (std::size_t i = 0; i + 1 < taken.size(); ++i)
            EXPECT_EQ(taken[i].record->name, std::to_string(i)) << c.name;
        EXPECT_EQ(taken.back().wParam, kResultEnd) << c.name;
        EXPECT_EQ(taken.back().record, nullptr) << c.name;
        EXPECT_EQ(queue.Size(), 0u) << c.name;
    }
}

} // namespace
