#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/run/CompareWorker.h"
#include "engine/run/ResultQueue.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

using Messages = std::vector<Reported>; // side 'L', 'R' or 'E' (end, no entry)

Reported ToReported(const ResultItem& item) {
    if (item.wParam == kResultEnd)
        return {'E', item.record ? "record with the end message" : ""};
    return {item.wParam == kResultLeft ? 'L' : 'R',
            item.record ? Describe(*item.record) : "null record"};
}

// Takes everything up to and including the end message.
Messages TakeUntilEnd(CResultQueue& queue) {
    Messages out;
    while (out.empty() || out.back().side != 'E') {
        for (const ResultItem& item : queue.WaitTakeAll())
            out.push_back(ToReported(item));
    }
    return out;
}

// One run on a worker thread, as the window starts it: Reset and Configure here, then the worker.
Messages RunWorker(CCompareEngine& engine, IResultTarget& target, CResultQueue& queue,
                   const RunOptions& o, const std::string& l, const std::string& r) {
    ConfigureEngine(engine, o, l, r);
    std::thread worker(CompareThreadProc, &engine, &target);
    Messages messages = TakeUntilEnd(queue);
    worker.join();
    EXPECT_EQ(engine.state, Idle);
    EXPECT_EQ(engine.GetFoundCount(), 0u);
    EXPECT_EQ(queue.Size(), 0u) << "nothing after the end message";
    return messages;
}

Messages RunWorker(CCompareEngine& engine, const RunOptions& o, const std::string& l,
                   const std::string& r) {
    CResultQueue queue;
    return RunWorker(engine, queue, queue, o, l, r);
}

void BuildMixedTree(const TempTree& t) {
    t.File("l/a", "1", 100);
    t.File("r/A", "1", 100);
    t.File("l/s/b", "2", 100);
    t.File("r/b", "3", 100);
    t.File("r/t/b", "2", 100);
    t.File("l/only-left", "x");
    t.File("r/only-right", "x");
    t.Folder("l/d");
    t.Folder("r/d");
}

TEST(CompareWorker, MessagesAsTheStepLoopReportsThemThenTheEnd) {
    TempTree t;
    BuildMixedTree(t);
    CCompareEngine engine;
    for (const bool matchMode : {true, false}) {
        RunOptions o;
        o.matchMode = matchMode;
        o.byContent = true;
        engine.SetThreads(1);
        ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
        Messages expected = RunSteps(engine);
        ASSERT_FALSE(expected.empty());
        expected.push_back({'E', ""});
        for (const unsigned readers : {1u, 3u, 16u}) {
            engine.SetThreads(readers);
            EXPECT_EQ(RunWorker(engine, o, t.Path("l"), t.Path("r")), expected)
                << "match mode " << matchMode << ", " << readers << " readers";
        }
    }
}

TEST(CompareWorker, SimpleRuns) {
    TempTree t;
    t.Folder("empty-l");
    t.Folder("empty-r");
    t.File("l/x", "same", 100);
    t.File("r/x", "same", 100);
    CCompareEngine engine;
    RunOptions o;
    o.byContent = o.bySize = o.byDate = true;
    EXPECT_EQ(RunWorker(engine, o, t.Path("empty-l"), t.Path("empty-r")), (Messages{{'E', ""}}));
    EXPECT_EQ(RunWorker(engine, o, t.Path("l"), t.Path("r")),
              (Messages{{'L', "x"}, {'R', "x"}, {'E', ""}}));
    // The engine is ready for the next run as soon as the end has been handled.
    o.matchMode = false;
    EXPECT_EQ(RunWorker(engine, o, t.Path("l"), t.Path("empty-r")),
              (Messages{{'L', "x"}, {'E', ""}}));
}

// Refuses every other result, as a target out of memory would; passes the outcome on.
class RefusingTarget final : public IResultTarget {
public:
    explicit RefusingTarget(CResultQueue& q) : queue(q) {}
    bool PostResult(int wParam, FileRecord* record) noexcept override {
        if (wParam != kResultEnd && (calls++ % 2) == 1)
            return false;
        return queue.PostResult(wParam, record);
    }
    void PostOutcome(RunOutcome outcome) noexcept override {
        queue.PostOutcome(std::move(outcome));
    }

private:
    CResultQueue& queue;
    int calls = 0;
};

// A result that cannot be delivered would make the list silently incomplete: the run fails
// there, reports the failure, and still ends with the end message.
TEST(CompareWorker, UndeliveredResultFailsTheRun) {
    TempTree t;
    for (const char* f : {"l/a", "l/b", "l/c", "l/d", "l/e"})
        t.File(f, "x");
    CCompareEngine engine;
    CResultQueue queue;
    RefusingTarget target(queue);
    RunOptions o;
    o.matchMode = false;
    EXPECT_EQ(RunWorker(engine, target, queue, o, t.Path("l"), t.Path("none")),
              (Messages{{'L', "a"}, {'E', ""}}));
    const RunOutcome outcome = queue.TakeOutcome();
    EXPECT_EQ(outcome.failure, RunFailure::OutOfMemory);
    EXPECT_EQ(DescribeFailure(outcome), "out of memory");
}

TEST(CompareWorker, OutcomeOfACompleteRunIsNoFailure) {
    TempTree t;
    t.File("l/x", "1");
    t.File("r/x", "1");
    CCompareEngine engine;
    CResultQueue queue;
    RunOptions o;
    RunWorker(engine, queue, queue, o, t.Path("l"), t.Path("r"));
    const RunOutcome outcome = queue.TakeOutcome();
    EXPECT_EQ(outcome.failure, RunFailure::None);
    EXPECT_TRUE(DescribeFailure(outcome).empty());
}

// Whatever order the run's threads noted them in, the list comes sorted by path, each path once.
TEST(CompareWorker, UnreadEntriesComeSortedAndOnce) {
    CCompareEngine engine;
    engine.NoteUnread("/t/b", EACCES);
    engine.NoteUnread("/t/a", EIO);
    engine.NoteUnread("/t/b", EACCES);
    const std::vector<UnreadEntry> unread = engine.TakeUnread();
    ASSERT_EQ(unread.size(), 2u);
    EXPECT_EQ(unread[0].path, "/t/a");
    EXPECT_EQ(unread[1].path, "/t/b");
    EXPECT_EQ(DescribeUnread(unread[0]), std::strerror(EIO));
    EXPECT_TRUE(engine.TakeUnread().empty());
}

// Asks for a stop from inside the first delivery, so the request lands during pairing.
class StopOnFirstResult final : public IResultTarget {
public:
    StopOnFirstResult(CCompareEngine& e, CResultQueue& q) : engine(e), queue(q) {}
    bool PostResult(int wParam, FileRecord* record) noexcept override {
        if (wParam != kResultEnd)
            stopped = stopped || engine.RequestStop();
        return queue.PostResult(wParam, record);
    }
    void PostOutcome(RunOutcome outcome) noexcept override {
        queue.PostOutcome(std::move(outcome));
    }
    bool stopped = false;

private:
    CCompareEngine& engine;
    CResultQueue& queue;
};

TEST(CompareWorker, StopDuringPairingPostsWhatCameBeforeThenTheEnd) {
    TempTree t;
    for (const char* f : {"l/a", "l/b", "l/c", "r/a", "r/b"})
        t.File(f, "x", 100);
    CCompareEngine engine;
    CResultQueue queue;
    StopOnFirstResult target(engine, queue);
    RunOptions o;
    EXPECT_EQ(RunWorker(engine, target, queue, o, t.Path("l"), t.Path("r")),
              (Messages{{'L', "a"}, {'E', ""}}));
    EXPECT_TRUE(target.stopped);
}

TEST(CompareWorker, StopDuringScanningPostsOnlyTheEnd) {
    TempTree t;
    for (int i = 0; i < 2000; ++i)
        t.File("l/f" + std::to_string(i), "x");
    t.Folder("r");
    RunOptions o;
    o.matchMode = false; // every left file would be reported
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        CCompareEngine engine;
        CResultQueue queue;
        ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
        std::thread worker(CompareThreadProc, &engine, &queue);
        // Turn state 1 into a stop request, as the window's Stop does, while the left side is
        // scanned. Idle before the worker begins, and again once it has ended (its end message is
        // queued).
        for (int s = engine.state; (s == Idle && queue.Size() == 0) || s == ScanCheck;
             s = engine.state) {
            int expected = ScanCheck;
            if (engine.state.compare_exchange_strong(expected, StopRequested)) {
                caught = true;
                break;
            }
        }
        engine.WaitUntilNotStopping();
        const Messages messages = TakeUntilEnd(queue);
        worker.join();
        if (caught) {
            EXPECT_EQ(messages, (Messages{{'E', ""}}));
        }
        EXPECT_EQ(engine.state, Idle);
    }
    EXPECT_TRUE(caught) << "the scan always ended before the stop could be requested";
}

// True once this process holds `path` open and has read from it (seen through /proc).
bool ReadingStarted(const std::string& path) {
    char real[PATH_MAX];
    if (realpath(path.c_str(), real) == nullptr)
        return false;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(fd.path(), ec).string() != real)
            continue;
        std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
        std::string key;
        long long pos = 0;
        if (info >> key >> pos && key == "pos:" && pos > 0)
            return true;
    }
    return false;
}

// Two sparse files far too large to compare in the test's lifetime: the stop is requested once
// the worker is reading them, and the run ends only because it is seen between blocks.
TEST(CompareWorker, StopDuringALongContentComparison) {
    TempTree t;
    for (const char* name : {"l/huge", "r/huge"}) {
        t.SparseFile(name, std::uint64_t{1} << 40);
    }
    CCompareEngine engine;
    CResultQueue queue;
    RunOptions o;
    o.byContent = true;
    ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
    std::thread worker(CompareThreadProc, &engine, &queue);
    while (!ReadingStarted(t.Path("l/huge")))
        std::this_thread::yield();
    EXPECT_TRUE(engine.RequestStop());
    engine.WaitUntilNotStopping();
    EXPECT_EQ(engine.state, Idle);
    EXPECT_EQ(TakeUntilEnd(queue), (Messages{{'E', ""}}));
    worker.join();
}

TEST(ResultQueue, DeliversInOrderAcrossThreadsAndInBatches) {
    CResultQueue queue;
    constexpr int kCount = 5000;
    std::thread producer([&queue] {
        for (int i = 0; i < kCount; ++i) {
            auto* r = new FileRecord;
            r->name = std::to_string(i);
            if (!queue.PostResult(i % 2 == 0 ? kResultLeft : kResultRight, r))
                delete r;
        }
        queue.PostResult(kResultEnd, nullptr);
    });
    std::vector<ResultItem> taken;
    ResultItem first = queue.WaitTake();
    taken.push_back(std::move(first));
    while (taken.back().wParam != kResultEnd) {
        for (ResultItem& item : queue.WaitTakeAll())
            taken.push_back(std::move(item));
    }
    producer.join();
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(kCount + 1));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_NE(taken[i].record, nullptr);
        EXPECT_EQ(taken[i].record->name, std::to_string(i));
        EXPECT_EQ(taken[i].wParam, i % 2 == 0 ? kResultLeft : kResultRight);
    }
    EXPECT_EQ(taken.back().record, nullptr);
    ResultItem none;
    EXPECT_FALSE(queue.TryTake(none));
}

// The timed wait gives up empty-handed, and otherwise appends everything queued, in order,
// after what the batch already holds.
TEST(ResultQueue, TimedBatchWaitTimesOutOrAppendsInOrder) {
    CResultQueue queue;
    std::vector<ResultItem> batch;
    queue.WaitTakeAllFor(std::chrono::milliseconds(1), batch);
    EXPECT_TRUE(batch.empty());
    ASSERT_TRUE(queue.PostResult(kResultLeft, new FileRecord{"a", "", 1, "", 0, 0, {}}));
    queue.WaitTakeAllFor(std::chrono::milliseconds(0), batch);
    ASSERT_EQ(batch.size(), 1u);
    std::thread producer([&queue] {
        queue.PostResult(kResultRight, new FileRecord{"b", "", 1, "", 0, 0, {}});
        queue.PostResult(kResultEnd, nullptr);
    });
    while (batch.empty() || batch.back().wParam != kResultEnd)
        queue.WaitTakeAllFor(std::chrono::hours(1), batch);
    producer.join();
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_EQ(batch[0].record->name, "a");
    EXPECT_EQ(batch[1].record->name, "b");
    EXPECT_EQ(batch[1].wParam, kResultRight);
    EXPECT_EQ(batch[2].record, nullptr);
    EXPECT_EQ(queue.Size(), 0u);
}

// Records never taken go with the queue; the leak checker of the sanitizer build watches this.
TEST(ResultQueue, RecordsNotTakenAreDeletedWithTheQueue) {
    auto queue = std::make_unique<CResultQueue>();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(queue->PostResult(
            kResultLeft, new FileRecord{"n" + std::to_string(i), "", 1, "", 0, 0, {}}));
    ResultItem item;
    ASSERT_TRUE(queue->TryTake(item));
    EXPECT_EQ(item.record->name, "n0");
    EXPECT_EQ(queue->Size(), 9u);
    queue.reset();
}

} // namespace
