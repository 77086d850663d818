// The scan on several threads: the same arrays in the same order as on one thread, progress,
// states and stops. Runs under ThreadSanitizer in CI.
#include "DeepFolders.h"
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/run/CompareWorker.h"
#include "engine/run/ResultQueue.h"

#if !defined(_WIN32) // /proc, rlimits, child processes
#include <fcntl.h>
#endif
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#if !defined(_WIN32) // /proc, rlimits, child processes
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif
#include <thread>
#if !defined(_WIN32) // /proc, rlimits, child processes
#include <unistd.h>
#endif

namespace {

// Names repeat across folders and differ only in letter case, so that the sort meets ties
// whose order only the walk decides.
const char* const kNames[] = {
    "readme", "README",      "ReadMe",  "index.js",     "Index.JS",     "a", "b.txt",
    "B.TXT",  "__init__.py", "LICENSE", "img_0001.jpg", "IMG_0001.JPG", "z"};

void Generate(const TempTree& t, const std::string& rel, int depth, std::mt19937& rng,
              int& budget) {
    std::uniform_int_distribution<int> files(0, 6);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kNames)) - 1);
    std::uniform_int_distribution<int> size(0, 40);
    const int n = files(rng);
    for (int i = 0; i < n && budget > 0; ++i, --budget)
        t.File(rel + kNames[pick(rng)] + std::to_string(i % 3),
               std::string(static_cast<std::size_t>(size(rng)), 'x'), 1'500'000'000 + size(rng));
    if (depth == 0)
        return;
    // Now and then a wide folder, so that subtrees are handed between threads.
    const int subfolders = std::uniform_int_distribution<int>(0, 9)(rng) == 0
                               ? 25
                               : std::uniform_int_distribution<int>(0, 4)(rng);
    for (int i = 0; i < subfolders && budget > 0; ++i) {
        const std::string sub = rel + kNames[pick(rng)] + "-" + std::to_string(i) + "/";
        t.Folder(sub);
        --budget;
        Generate(t, sub, depth - 1, rng, budget);
    }
}

// Every field of every record, in array order.
std::vector<std::string> Records(const CEntryTable& files) {
    std::vector<std::string> out;
    out.reserve(files.size());
    for (const FileRecord& f : files)
        out.push_back(f.folder + "|" + f.name + "|" + std::to_string(f.size) + "|" +
                      std::to_string(f.modified) + "|" + std::to_string(f.isFolder));
    return out;
}

struct Scanned {
    std::vector<std::string> left;
    std::vector<std::string> right;
};

Scanned Scan(unsigned threads, const RunOptions& o, const std::string& l, const std::string& r) {
    CCompareEngine engine;
    engine.SetThreads(threads);
    ConfigureEngine(engine, o, l, r);
    ScanOnly(engine);
    EXPECT_EQ(engine.GetFoundCount(), engine.leftFiles.size() + engine.rightFiles.size());
    return {Records(engine.leftFiles), Records(engine.rightFiles)};
}

TEST(EngineScanPool, OneThreadAndManyGiveIdenticalArraysAndResults) {
    std::mt19937 rng(8);
    for (int round = 0; round < 4; ++round) {
        TempTree t;
        int budget = 2500;
        Generate(t, "l/", 5, rng, budget);
        budget = 1500;
        Generate(t, "r/", 5, rng, budget);
        t.Folder("l");
        t.Folder("r");
        for (const char* mask : {"*.*", "readme*", "*.JPG"}) {
            RunOptions o;
            o.mask = mask;
            o.matchMode = round % 2 == 0;
            o.bySize = true;
            const Scanned one = Scan(1, o, t.Path("l"), t.Path("r"));
            CCompareEngine single;
            single.SetThreads(1);
            ConfigureEngine(single, o, t.Path("l"), t.Path("r"));
            const std::vector<Reported> expected = RunSteps(single);
            for (const unsigned threads : {2u, 3u, 8u, 16u}) {
                const Scanned many = Scan(threads, o, t.Path("l"), t.Path("r"));
                EXPECT_EQ(many.left, one.left)
                    << "round " << round << " mask " << mask << " threads " << threads;
                EXPECT_EQ(many.right, one.right)
                    << "round " << round << " mask " << mask << " threads " << threads;
                CCompareEngine engine;
                engine.SetThreads(threads);
                ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
                EXPECT_EQ(RunSteps(engine), expected)
                    << "round " << round << " mask " << mask << " threads " << threads;
            }
        }
    }
}

// The states keep their meaning with both sides scanned at once: 1 while the folder to check is
// being scanned, 2 while only the other side is, then 3; the count never falls.
TEST(EngineScanPool, StatesAndProgressWhileBothSidesAreScanned) {
    TempTree t;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 20; ++j)
            t.File("l/d" + std::to_string(i) + "/f" + std::to_string(j), "x");
    t.File("r/only", "x");
    for (const auto& [left, right, first] :
         {std::tuple{"l", "r", ScanCheck}, std::tuple{"missing", "l", ScanSearch}}) {
        CCompareEngine engine;
        engine.SetThreads(8);
        ConfigureEngine(engine, RunOptions{}, t.Path(left), t.Path(right));
        engine.Begin();
        std::vector<int> states{engine.state.load()};
        std::size_t last = 0;
        while (engine.state == ScanCheck || engine.state == ScanSearch) {
            engine.Step(nullptr, nullptr);
            const std::size_t now = engine.GetFoundCount();
            EXPECT_GE(now, last);
            last = now;
            if (states.back() != engine.state)
                states.push_back(engine.state);
        }
        EXPECT_EQ(states.front(), first) << left;
        EXPECT_EQ(states.back(), Pairing) << left;
        EXPECT_TRUE(std::is_sorted(states.begin(), states.end())) << left;
        EXPECT_EQ(last, engine.leftFiles.size() + engine.rightFiles.size());
    }
}

#if !defined(_WIN32) // /proc, rlimits, child processes
std::size_t OpenDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}
#endif

#if !defined(_WIN32) // /proc, rlimits, child processes
// A stop while the pool scans ends the run with only the end message: every scan thread gives
// up, every folder is closed and every record freed (the sanitizer builds check the memory).
TEST(EngineScanPool, StopDuringTheScanEndsTheRunAndReleasesEverything) {
    TempTree t;
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 30; ++j)
            t.File("l/d" + std::to_string(i) + "/e/f" + std::to_string(j), "x");
    const std::size_t descriptorsBefore = OpenDescriptors();
    for (const unsigned threads : {2u, 16u}) {
        CCompareEngine engine;
        engine.SetThreads(threads);
        CResultQueue queue;
        ConfigureEngine(engine, RunOptions{}, t.Path("l"), t.Path("l"));
        std::thread worker(CompareThreadProc, &engine, &queue);
        while (engine.GetFoundCount() == 0 && engine.state != Idle)
            std::this_thread::yield();
        const bool stopped = engine.RequestStop();
        engine.WaitUntilNotStopping();
        worker.join();
        std::vector<ResultItem> items = queue.WaitTakeAll();
        if (stopped) {
            ASSERT_EQ(items.size(), 1u) << "only the end message after a stop during the scan";
            EXPECT_EQ(items.front().wParam, kResultEnd);
        }
        EXPECT_EQ(engine.state, Idle);
        EXPECT_EQ(engine.GetFoundCount(), 0u);
        EXPECT_TRUE(engine.leftFiles.empty() && engine.rightFiles.empty());
        EXPECT_EQ(OpenDescriptors(), descriptorsBefore) << threads << " threads";
    }
}
#endif

#if !defined(_WIN32)                               // /proc, rlimits, child processes
[[maybe_unused]] std::size_t AddressSpaceInUse() { // unused where the sanitizers skip its test
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoul(line.substr(7)) * 1024;
    }
    return 0;
}
#endif

#if !defined(_WIN32) // /proc, rlimits, child processes
// Memory running out on a scan thread fails the run: the worker reports it and ends with only
// the end message, instead of presenting what was scanned as the whole answer. The address
// space of a child process is limited so that the entries of one large folder cannot all be
// kept: each name, which the listing and the entries keep, is 250 bytes long.
TEST(EngineScanPool, MemoryRunningOutOnAScanThreadFailsTheRun) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need far more address space than the limit leaves";
#else
    TempTree t;
    t.Folder("l/big");
    const int dir = open(t.Path("l/big").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    for (int i = 0; i < 200000; ++i) { // 250 bytes of name each: 50 MB listed, 50 MB kept
        std::string name = "f" + std::to_string(i);
        name.resize(250, 'n');
        const int file = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0);
        close(file);
    }
    close(dir);
    t.File("r/x", "x");
    bool exited = false;
    const std::string got = RunInChild(
        [&] {
            const rlimit limit{AddressSpaceInUse() + (48u << 20), RLIM_INFINITY};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                return std::string("no-limit");
            CCompareEngine engine;
            engine.SetThreads(4);
            CResultQueue queue;
            ConfigureEngine(engine, RunOptions{}, t.Path("l"), t.Path("r"));
            std::thread worker(CompareThreadProc, &engine, &queue);
            worker.join();
            const RunOutcome outcome = queue.TakeOutcome();
            const std::vector<ResultItem> items = queue.WaitTakeAll();
            return std::to_string(static_cast<int>(outcome.failure)) + ";" +
                   std::to_string(items.size()) + ";" +
                   std::to_string(!items.empty() && items.back().wParam == kResultEnd);
        },
        &exited);
    ASSERT_TRUE(exited) << "the child crashed";
    EXPECT_EQ(got, std::to_string(static_cast<int>(RunFailure::OutOfMemory)) + ";1;1")
        << "failure;messages;the last is the end";
#endif
}
#endif

#if !defined(_WIN32) // /proc, rlimits, child processes
// A deep walk keeps every folder it has yet to read: a comb of folders (a chain whose every
// level also holds two folders of its own, made first so that the walk reads them last) has
// thousands waiting at its bottom. They cost memory in proportion to their number, not to the
// square of the depth: the walk, the arrays and the run fit in an address space far smaller
// than their whole paths (8000 waiting folders and 6000 folders of entries, 18 KB of path
// each on average).
TEST(EngineScanPool, AFolderCombIsWalkedInMemoryInProportionToItsDepth) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need far more address space than the limit leaves";
#else
    constexpr int kDepth = 6000;
    TempTree t;
    t.Folder("l");
    t.Folder("r");
    int dir = open(t.Path("l").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    for (int level = 0; level < kDepth; ++level) {
        const std::string down = "c" + std::to_string(level);
        ASSERT_EQ(mkdirat(dir, down.c_str(), 0755), 0);
        for (const char* leaf : {"a", "b"})
            ASSERT_EQ(mkdirat(dir, ("l" + std::to_string(level) + leaf).c_str(), 0755), 0);
        const int sub = openat(dir, down.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(dir);
        ASSERT_GE(sub, 0);
        dir = sub;
    }
    close(dir);
    bool exited = false;
    const std::string got = RunInChild(
        [&] {
            // Room for the threads' stacks and heaps; whole paths would take 250 MB.
            const rlimit limit{AddressSpaceInUse() + (128u << 20), RLIM_INFINITY};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                return std::string("no-limit");
            std::string out;
            for (const unsigned threads : {1u, 4u}) {
                CCompareEngine engine;
                engine.SetThreads(threads);
                CResultQueue queue;
                ConfigureEngine(engine, RunOptions{}, t.Path("l"), t.Path("r"));
                std::thread worker(CompareThreadProc, &engine, &queue);
                worker.join();
                const RunOutcome outcome = queue.TakeOutcome();
                std::size_t results = 0;
                for (const ResultItem& item : queue.WaitTakeAll())
                    results += item.record ? 1 : 0;
                out += std::to_string(static_cast<int>(outcome.failure)) + ";" +
                       std::to_string(results) + " ";
            }
            return out;
        },
        &exited);
    const int base = open(t.Path("l").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(base, 0);
    RemoveBelow(base, "c0"); // deeper than a path can name
    close(base);
    ASSERT_TRUE(exited) << "the child crashed";
    // Nothing matches an empty folder: what is measured is the walk and the arrays, not the
    // results, which hold whole paths.
    const std::string complete = std::to_string(static_cast<int>(RunFailure::None)) + ";0 ";
    EXPECT_EQ(got, complete + complete) << "failure;results, on one thread and on four";
#endif
}
#endif

} // namespace
