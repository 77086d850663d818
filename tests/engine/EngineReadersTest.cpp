// Content comparison on the reader pool: the same results in the same order whatever the
// number of readers, against an all-pairs reference, at any depth, with unreadable files noted,
// stops and failures of the readers.
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/DefaultThreads.h"
#include "engine/NameOrder.h"
#include "engine/content/ReaderPool.h"
#include "engine/platform/DescriptorLimit.h"
#include "engine/platform/ReaderCount.h"
#include "engine/run/CompareWorker.h"
#include "engine/run/ResultQueue.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#if !defined(_WIN32) // rlimits, child processes, other users, /proc
#include <sys/resource.h>
#include <sys/wait.h>
#endif
#include <thread>
#if !defined(_WIN32) // rlimits, child processes, other users, /proc
#include <unistd.h>
#endif

namespace {

using Results = std::vector<Reported>;

// 0 is the engine's own choice: every reader on what memory holds, the measured count on the
// disk.
constexpr unsigned kReaderCounts[] = {1, 3, 16, 0};

struct RunResult {
    Results results;
    std::vector<UnreadEntry> unread;
};

RunResult RunWith(const RunOptions& o, const std::string& l, const std::string& r, unsigned readers,
                  std::size_t blockSize = CCompareEngine::kDefaultBlockSize) {
    CCompareEngine engine;
    ConfigureEngine(engine, o, l, r);
    engine.SetThreads(readers);
    engine.SetBlockSize(blockSize);
    RunResult out;
    out.results = RunSteps(engine, &out.unread);
    return out;
}

std::string Paths(const std::vector<UnreadEntry>& unread) {
    std::string s;
    for (const UnreadEntry& e : unread)
        s += e.path + " (" + UnreadReason(e) + ")\n";
    return s;
}

// Reported files (folders left out) as sorted "L:folder/name" texts.
std::vector<std::string> Sorted(const Results& results) {
    std::vector<std::string> out;
    for (const Reported& r : results) {
        if (r.entry.back() != '/')
            out.push_back(std::string(1, r.side) + ":" + r.entry);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// --- Deep trees: a pair far below PATH_MAX is compared, not taken as unreadable.

#if !defined(_WIN32) // wine keeps to Linux's PATH_MAX; Windows has its own long-path test
TEST(EngineReaders, PairsDeeperThanAPathCanNameAreCompared) {
    TempTree t;
    std::string deep;
    for (int level = 0; level < 20; ++level)
        deep += std::string(200, static_cast<char>('a' + level)) + "/";
    const std::string name(200, 'f');
    ASSERT_GT((t.Path("l/") + deep + name).size(), std::size_t{PATH_MAX});
    t.File("l/" + deep + name, "left bytes");
    t.File("r/" + deep + name, "rightbytes");
    t.File("l/" + deep + "same", "equal");
    t.File("r/" + deep + "same", "equal");
    for (const bool withIgnore : {false, true}) {
        RunOptions o;
        o.byContent = true;
        if (withIgnore)
            o.ignore = {"~"};
        for (const unsigned readers : kReaderCounts) {
            o.matchMode = true;
            const RunResult match = RunWith(o, t.Path("l"), t.Path("r"), readers);
            EXPECT_EQ(Sorted(match.results),
                      (std::vector<std::string>{"L:" + deep + "same", "R:" + deep + "same"}))
                << readers;
            EXPECT_EQ(Paths(match.unread), "") << readers;
            o.matchMode = false;
            const RunResult differ = RunWith(o, t.Path("l"), t.Path("r"), readers);
            EXPECT_EQ(Sorted(differ.results),
                      (std::vector<std::string>{"L:" + deep + name, "R:" + deep + name}))
                << readers;
            EXPECT_EQ(Paths(differ.unread), "") << readers;
        }
    }
}
#endif

// --- Unreadable files fail and are noted; one file reached through both roots is equal.

#if !defined(_WIN32) // rlimits, child processes, other users, /proc
TEST(EngineReaders, FileWithoutReadPermissionFailsAndIsNoted) {
    TempTree t;
    t.File("l/secret", "same");
    t.File("r/secret", "same");
    t.File("l/open", "same");
    t.File("r/open", "same");
    t.Chmod("l/secret", 0);
    const std::string outcome = RunUnprivileged([&] {
        std::string s;
        for (const bool withIgnore : {false, true}) {
            for (const bool matchMode : {true, false}) {
                RunOptions o;
                o.byContent = true;
                o.matchMode = matchMode;
                if (withIgnore)
                    o.ignore = {"~"};
                const RunResult r = RunWith(o, t.Path("l"), t.Path("r"), 4);
                for (const Reported& e : r.results)
                    s += std::string(1, e.side) + ":" + e.entry + " ";
                s += "| " + Paths(r.unread);
            }
        }
        return s;
    });
    if (outcome == "<no-unprivileged-user>")
        GTEST_SKIP() << "no unprivileged user to run as";
    const std::string noted = t.Path("l/secret") + " (" + std::strerror(EACCES) + ")\n";
    const std::string once = "L:open R:open | " + noted + "L:secret R:secret | " + noted;
    EXPECT_EQ(outcome, once + once);
}
#endif

TEST(EngineReaders, OneFileThroughBothRootsIsEqual) {
    TempTree t;
    t.File("d/x", "content");
    t.File("d/sub/x", "content");
    t.File("d/y", "other");
    RunOptions o;
    o.byContent = o.bySize = o.byDate = true;
    o.mask = "x";
    for (const unsigned readers : kReaderCounts) {
        const RunResult r = RunWith(o, t.Path("d"), t.Path("d/"), readers);
        EXPECT_EQ(Sorted(r.results), (std::vector<std::string>{"L:sub/x", "L:x", "R:sub/x", "R:x"}))
            << readers;
        EXPECT_TRUE(r.unread.empty());
    }
}

// --- Generated groups against an all-pairs reference, with every reader count.

struct GenFile {
    char side;
    std::string folder; // "" or ending with '/'
    std::string name;
    std::string bytes;
    std::time_t time;
    bool unreadable; // UnreadableEntry: a FIFO on Linux, a file held open on Windows
};

// Few names, many folders, contents of a few lengths around the block size and small
// alphabets, so that groups are large and sizes, first blocks and whole files often agree.
std::vector<GenFile> GenerateGroups(std::mt19937& rng) {
    static const char* const kNames[] = {"README.md", "readme.MD", "index.js", "LICENSE"};
    std::vector<GenFile> files;
    const int count = std::uniform_int_distribution<int>(2, 40)(rng);
    for (int k = 0; k < count; ++k) {
        GenFile f;
        f.side = rng() % 2 ? 'L' : 'R';
        f.folder = "d" + std::to_string(k) + "/";
        f.name = kNames[rng() % std::size(kNames)];
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 9)(rng);
        for (std::size_t i = 0; i < length; ++i)
            f.bytes += "ab~"[rng() % (rng() % 4 == 0 ? 3 : 2)];
        f.time = 1'600'000'000 + static_cast<std::time_t>(rng() % 2);
        f.unreadable = rng() % 25 == 0;
        files.push_back(f);
    }
    return files;
}

using Unreadable = std::vector<std::unique_ptr<UnreadableEntry>>;

// Builds the files; the unreadable ones stay so while what it returns lives.
Unreadable Build(const TempTree& t, const std::vector<GenFile>& files) {
    t.Folder("l");
    t.Folder("r");
    Unreadable held;
    for (const GenFile& f : files) {
        const std::string rel = std::string(f.side == 'L' ? "l/" : "r/") + f.folder + f.name;
        if (f.unreadable)
            held.push_back(std::make_unique<UnreadableEntry>(t, rel));
        else
            t.File(rel, f.bytes, f.time);
    }
    return held;
}

// The sorted reports of every entry judged against every entry of its name; content equality
// comes from the engine's own pairwise comparison of two paths.
std::vector<std::string> AllPairsReference(const TempTree& t, const std::vector<GenFile>& files,
                                           const RunOptions& o) {
    CCompareEngine oracle;
    ConfigureEngine(oracle, o, t.Root(), t.Root());
    const auto path = [&](const GenFile& f) {
        return t.Path(std::string(f.side == 'L' ? "l/" : "r/") + f.folder + f.name);
    };
    std::vector<std::string> out;
    for (const GenFile& e : files) {
        bool found = false;
        for (const GenFile& other : files) {
            if (found || other.side == e.side || !ReferenceNamesEqual(other.name, e.name) ||
                e.unreadable || other.unreadable)
                continue;
            if (o.bySize && e.bytes.size() != other.bytes.size())
                continue;
            if (o.byDate && e.time != other.time)
                continue;
            bool unreadable = false;
            found = oracle.CompareContent(path(e), path(other), unreadable);
        }
        if (found == o.matchMode)
            out.push_back(std::string(1, e.side) + ":" + e.folder + e.name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Under wine a run costs a hundred times what it costs on Linux (each thread, and the volume
// query of each folder listed, is a round trip to wine's server): fewer rounds there.
#if defined(_WIN32)
constexpr int kGeneratedRounds = 5;
#else
constexpr int kGeneratedRounds = 40;
#endif

TEST(EngineReaders, GeneratedGroupsAgreeWithAllPairsAtEveryReaderCount) {
    std::mt19937 rng(8);
    int matched = 0;
    for (int round = 0; round < kGeneratedRounds; ++round) {
        TempTree t;
        const std::vector<GenFile> files = GenerateGroups(rng);
        const Unreadable held = Build(t, files);
        for (int combo = 0; combo < 8; ++combo) {
            RunOptions o;
            o.byContent = true;
            o.matchMode = (combo & 1) != 0;
            o.bySize = (combo & 2) != 0;
            o.byDate = (combo & 4) != 0;
            for (const bool withIgnore : {false, true}) {
                o.ignore = withIgnore ? std::vector<std::string>{"~"} : std::vector<std::string>{};
                const std::vector<std::string> reference = AllPairsReference(t, files, o);
                // Small blocks make first-block digests differ from whole-file ones.
                const RunResult first = RunWith(o, t.Path("l"), t.Path("r"), 1, 4);
                EXPECT_EQ(Sorted(first.results), reference)
                    << "round " << round << " combo " << combo << " ignore " << withIgnore;
                matched += o.matchMode ? static_cast<int>(first.results.size()) : 0;
                for (const unsigned readers : kReaderCounts) {
                    for (const std::size_t block :
                         {std::size_t{4}, CCompareEngine::kDefaultBlockSize}) {
                        const RunResult r = RunWith(o, t.Path("l"), t.Path("r"), readers, block);
                        ASSERT_EQ(r.results, first.results)
                            << "round " << round << " readers " << readers;
                        ASSERT_EQ(Paths(r.unread), Paths(first.unread))
                            << "round " << round << " readers " << readers;
                    }
                }
            }
        }
    }
    EXPECT_GT(matched, kGeneratedRounds * 5 / 2) << "the generator should give matching pairs";
}

// Enough groups for several windows of disk-ordered work: every reader count gives the same
// results in the same order, and every pair that differs is found.
TEST(EngineReaders, ManyWindowsGiveTheSameResults) {
    TempTree t;
    constexpr int kNames = 5000;
    std::vector<std::string> expected;
    for (int i = 0; i < kNames; ++i) {
        const std::string name = "f" + std::to_string(i);
        const std::string folder = "d" + std::to_string(i % 37) + "/";
        t.File("l/" + folder + name, "content " + std::to_string(i));
        t.File("r/" + folder + name, (i % 7 == 0 ? "Content " : "content ") + std::to_string(i));
        if (i % 7 == 0) {
            expected.push_back("L:" + folder + name);
            expected.push_back("R:" + folder + name);
        }
    }
    std::sort(expected.begin(), expected.end());
    RunOptions o;
    o.byContent = true;
    o.matchMode = false;
    o.mask = "f*";
    const RunResult first = RunWith(o, t.Path("l"), t.Path("r"), 1);
    EXPECT_EQ(Sorted(first.results), expected);
    for (const unsigned readers : kReaderCounts)
        EXPECT_EQ(RunWith(o, t.Path("l"), t.Path("r"), readers).results, first.results) << readers;
}

// A large group with an ignore list, compared pair by pair: the verdicts stay those of all
// pairs, the same at every reader count.
TEST(EngineReaders, LargeGroupWithAnIgnoreListIsSharedOut) {
    static const char* const kVariants[] = {"abab",  "ab~ab", "~abab", "abba",
                                            "ab~ba", "baba~", "a"};
    std::mt19937 rng(3);
    std::vector<GenFile> files;
    for (int k = 0; k < 120; ++k) {
        GenFile f{k % 2 == 0 ? 'L' : 'R',
                  "d" + std::to_string(k) + "/",
                  "x",
                  kVariants[rng() % std::size(kVariants)],
                  1'600'000'000,
                  k == 7};
        files.push_back(f);
    }
    TempTree t;
    const Unreadable held = Build(t, files);
    for (const bool matchMode : {true, false}) {
        RunOptions o;
        o.byContent = true;
        o.matchMode = matchMode;
        o.mask = "x";
        o.ignore = {"~"};
        const RunResult first = RunWith(o, t.Path("l"), t.Path("r"), 1);
        EXPECT_EQ(Sorted(first.results), AllPairsReference(t, files, o)) << matchMode;
        EXPECT_EQ(Paths(first.unread), t.Path("r/d7/x") + " (" + UnreadableEntry::Reason() + ")\n");
        for (const unsigned readers : kReaderCounts) {
            const RunResult r = RunWith(o, t.Path("l"), t.Path("r"), readers);
            EXPECT_EQ(r.results, first.results) << readers;
            EXPECT_EQ(Paths(r.unread), Paths(first.unread)) << readers;
        }
    }
}

// Digests must not take files for equal that share a first block, a size, a byte sum or any
// other weak trait: only equal bytes are equal.
TEST(EngineReaders, FilesAlikeButNotEqualAreDifferent) {
    TempTree t;
    const std::string base(100'000, 'q');
    std::string lastByte = base;
    lastByte.back() = 'r';
    std::string swapped = base;
    swapped[10] = 'a';
    swapped[20] = 'b';
    std::string swappedBack = base;
    swappedBack[10] = 'b';
    swappedBack[20] = 'a';
    const std::pair<std::string, std::string> alike[] = {
        {base, lastByte},
        {swapped, swappedBack},
        {base + "x", base + "y"},
        {std::string("\0", 1), std::string("\0\0", 2)}};
    int k = 0;
    for (const auto& [a, b] : alike) {
        const std::string name = "n" + std::to_string(k++);
        // Groups of several files per side (more pairs than are compared one by one), so that
        // the digests decide.
        for (const char* folder : {"1/", "2/", "3/"}) {
            t.File("l/" + std::string(folder) + name, a);
            t.File("r/" + std::string(folder) + name, b);
        }
    }
    RunOptions o;
    o.byContent = true;
    o.mask = "n*";
    for (const unsigned readers : kReaderCounts) {
        for (const std::size_t block :
             {std::size_t{1}, std::size_t{4096}, CCompareEngine::kDefaultBlockSize}) {
            const RunResult r = RunWith(o, t.Path("l"), t.Path("r"), readers, block);
            EXPECT_EQ(r.results, Results{}) << readers << " readers, block " << block;
        }
    }
}

// --- Reading from memory first, the disk queue, and large pairs.

#if !defined(_WIN32) // the page cache, file modes
// Drops the file's pages from the page cache (written back first), so that the next read of it
// must wait for the disk: a group that meets it goes from memory to the disk queue.
void Evict(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}
#endif

#if !defined(_WIN32) // the page cache, file modes
// Pairs of every kind (equal, different at the start, at the end, in the middle of a large
// pair, of one size or not), half of them evicted from the page cache before each run, so that
// some groups are judged from memory and some again from the disk: the results and what could
// not be read are those of one reader, at every count and block size.
TEST(EngineReaders, GroupsFromMemoryAndFromTheDiskGiveTheSameResults) {
    TempTree t;
    const std::string large(std::size_t{40} << 20, 'z'); // above the size read in ranges
    std::string largeEnd = large;
    largeEnd.back() = 'y';
    std::string largeMiddle = large;
    largeMiddle[large.size() / 2 + 12345] = 'y';
    std::string largeStart = large;
    largeStart[0] = 'y';
    const std::pair<std::string, std::string> pairs[] = {
        {"same", "same"},
        {"left", "lefT"},
        {"short", "shorter"},
        {large, large},
        {large, largeEnd},
        {large, largeMiddle},
        {large, largeStart},
        {large, large + "tail"},
        {std::string(5000, 'a'), std::string(5000, 'a')},
    };
    std::vector<std::string> paths;
    int k = 0;
    for (const auto& [a, b] : pairs) {
        const std::string name = "p" + std::to_string(k++);
        for (const char* folder : {"1/", "2/"}) {
            t.File("l/" + std::string(folder) + name, a);
            t.File("r/" + std::string(folder) + name, b);
            if (k % 2 == 0) {
                paths.push_back(t.Path("l/" + std::string(folder) + name));
                paths.push_back(t.Path("r/" + std::string(folder) + name));
            }
        }
    }
    t.File("l/1/locked", "secret");
    t.File("r/1/locked", "secret");
    t.Chmod("r/1/locked", 0);
    // With an ignore list (of a byte no file holds, so the verdicts stay those without it) the
    // groups are compared pair by pair on leading bytes kept in memory: read from memory first
    // as well.
    for (const int round : {0, 1, 2, 3}) {
        const bool matchMode = (round & 1) != 0;
        RunOptions o;
        o.byContent = true;
        o.matchMode = matchMode;
        if (round >= 2)
            o.ignore = {"~"};
        for (const std::string& p : paths)
            Evict(p);
        const RunResult first = RunWith(o, t.Path("l"), t.Path("r"), 1);
        for (const unsigned readers : kReaderCounts) {
            for (const std::size_t block : {std::size_t{4096}, CCompareEngine::kDefaultBlockSize}) {
                for (const std::string& p : paths)
                    Evict(p);
                const RunResult r = RunWith(o, t.Path("l"), t.Path("r"), readers, block);
                EXPECT_EQ(r.results, first.results) << readers << " readers, block " << block;
                EXPECT_EQ(Paths(r.unread), Paths(first.unread)) << readers << " readers";
            }
        }
        // Each large pair that differs is found wherever its difference lies; equal ones pass.
        std::vector<std::string> expected;
        for (int n = 0; n < k; ++n) {
            const bool equal = pairs[n].first == pairs[n].second;
            if (equal == matchMode) {
                for (const char* side : {"L:", "R:"}) {
                    for (const char* folder : {"1/", "2/"})
                        expected.push_back(side + std::string(folder) + "p" + std::to_string(n));
                }
            }
        }
        if (!matchMode && geteuid() != 0) {
            expected.push_back("L:1/locked");
            expected.push_back("R:1/locked");
        }
        if (matchMode && geteuid() == 0) {
            expected.push_back("L:1/locked");
            expected.push_back("R:1/locked");
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Sorted(first.results), expected) << "round " << round;
    }
}
#endif

// The files and bytes a comparison needs are known when pairing starts (those with a candidate
// of their size on the other side), and all of them are done when the run ends, at every
// reader count, also where a comparison stopped at a first difference; Reset clears them.
TEST(EngineReaders, ProgressCountsTheFilesAndBytesToCompare) {
    TempTree t;
    t.File("l/a", "hello");
    t.File("r/a", "hello");
    t.File("l/b", std::string(5000, 'x'));
    t.File("r/b", "y" + std::string(4999, 'x')); // differs at once: read in part
    t.File("l/c", "ab");
    t.File("r/c", "abc"); // sizes differ: never read
    t.Folder("l/d");
    t.Folder("r/d");
    t.File("l/e", "left only");
    for (const char* folder : {"l/1/", "l/2/", "l/3/", "r/1/", "r/2/"})
        t.File(std::string(folder) + "f", std::string(100, folder[2]));
    const UnreadableEntry g(t, "l/g"); // of no size its counterpart has: never read
    t.File("r/g", "the counterpart of g");
    RunOptions o;
    o.byContent = true;
    for (const unsigned readers : kReaderCounts) {
        CCompareEngine engine;
        ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
        engine.SetThreads(readers);
        engine.Begin();
        EXPECT_EQ(engine.GetContentProgress().filesTotal, 0u) << "not known while scanning";
        while (engine.state != Idle) {
            const FileRecord* left = nullptr;
            const FileRecord* right = nullptr;
            engine.Step(&left, &right);
        }
        const ContentProgress p = engine.GetContentProgress();
        EXPECT_EQ(p.filesTotal, 9u) << readers;
        EXPECT_EQ(p.bytesTotal, 10u + 10000u + 500u) << readers;
        EXPECT_EQ(p.filesDone, p.filesTotal) << readers;
        EXPECT_EQ(p.bytesDone, p.bytesTotal) << readers;
        engine.Reset();
        const ContentProgress cleared = engine.GetContentProgress();
        EXPECT_EQ(cleared.filesTotal + cleared.bytesTotal + cleared.bytesDone, 0u);
    }
}

// --- Stops and failures of the readers.

// A stop while the readers hash a group of huge (sparse) files ends the run at once: the test
// would otherwise outlive its time limit.
TEST(EngineReaders, StopDuringDigestsOfAGroup) {
    TempTree t;
    for (const char* name : {"l/a/huge", "l/b/huge", "r/a/huge", "r/b/huge"})
        t.SparseFile(name, std::uint64_t{1} << 40);
    for (const unsigned readers : kReaderCounts) {
        CCompareEngine engine;
        CResultQueue queue;
        RunOptions o;
        o.byContent = true;
        o.mask = "huge";
        ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
        engine.SetThreads(readers);
        std::thread worker(CompareThreadProc, &engine, &queue);
        while (engine.state != Pairing && queue.Size() == 0)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // into the reads
        engine.RequestStop();
        engine.WaitUntilNotStopping();
        std::vector<ResultItem> all;
        while (all.empty() || all.back().wParam != kResultEnd)
            queue.WaitTakeAllFor(std::chrono::hours(1), all);
        worker.join();
        ASSERT_EQ(all.size(), 1u) << "only the end message";
        EXPECT_EQ(queue.TakeOutcome().failure, RunFailure::None);
        EXPECT_EQ(engine.state, Idle);
    }
}

// Memory running out in a reader fails the run: the outcome says so and nothing of the failed
// group is presented as a result.
TEST(EngineReaders, OutOfMemoryInAReaderFailsTheRun) {
    TempTree t;
    t.File("l/a", "1");
    t.File("r/a", "1");
    t.File("l/b", "2");
    t.File("r/b", "2");
    for (const unsigned readers : kReaderCounts) {
        CCompareEngine engine;
        CResultQueue queue;
        RunOptions o;
        o.byContent = true;
        ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
        engine.SetThreads(readers);
        CReaderPool::FailNextGroupForTests();
        std::thread worker(CompareThreadProc, &engine, &queue);
        std::vector<ResultItem> all;
        while (all.empty() || all.back().wParam != kResultEnd)
            queue.WaitTakeAllFor(std::chrono::hours(1), all);
        worker.join();
        const RunOutcome outcome = queue.TakeOutcome();
        EXPECT_EQ(outcome.failure, RunFailure::OutOfMemory) << readers;
        EXPECT_LT(all.size(), 5u) << "a failed run is not presented as complete";
        EXPECT_EQ(engine.state, Idle);
    }
}

#if !defined(_WIN32) // rlimits, child processes, other users, /proc
// Under a low limit on open descriptors, many readers asked for must not run out of them
// (which would make files look unreadable): the pool takes fewer.
TEST(EngineReaders, LowDescriptorLimitStillComparesEveryPair) {
    TempTree t;
    for (int i = 0; i < 300; ++i) {
        const std::string rel = "d" + std::to_string(i) + "/e/f" + std::to_string(i);
        t.File("l/" + rel, "same");
        t.File("r/" + rel, i % 3 == 0 ? "diff" : "same");
    }
    EXPECT_EQ(ReadersWithinDescriptorLimit(0), 1u);
    EXPECT_EQ(ReadersWithinDescriptorLimit(3), 3u);
    const std::string got = RunInChild([&] {
        const rlimit low{64, 64};
        if (setrlimit(RLIMIT_NOFILE, &low) != 0)
            return std::string("<no setrlimit>");
        RunOptions o;
        o.byContent = true;
        o.matchMode = false;
        o.mask = "f*";
        const RunResult r = RunWith(o, t.Path("l"), t.Path("r"), 16);
        return std::to_string(ReadersWithinDescriptorLimit(16)) + " readers, " +
               std::to_string(r.results.size()) + " results, " + std::to_string(r.unread.size()) +
               " unread";
    });
    EXPECT_EQ(got, "1 readers, 200 results, 0 unread");
}
#endif

#if !defined(_WIN32) // rlimits, child processes, other users, /proc
TEST(EngineReaders, ReaderCountOfThisMachine) {
    EXPECT_FALSE(IsOnRotationalDisk("/proc")) << "no block device behind procfs";
    EXPECT_FALSE(IsOnRotationalDisk("/no/such/folder"));
    const unsigned count = DefaultReaderCount("/proc/", "/proc/");
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, kMaxDefaultThreads);
}
#endif

// Renamed copies looked for among many files of one size are hashed on several threads: the
// copies found and the order of results are those of one
// thread.
TEST(EngineReaders, RenamedCopiesAmongManyCandidatesAreFoundAsOnOneThread) {
    TempTree t;
    for (int i = 0; i < 150; ++i) {
        const std::string body = "candidate " + std::to_string(1000 + i); // all 14 bytes
        t.File("r/pool/c" + std::to_string(i), body, 1600000000);
        if (i % 10 == 3)
            t.File("l/wanted" + std::to_string(i), body, 1600000000); // a renamed copy exists
    }
    t.File("l/orphan", "candidate 9999", 1600000000);
    std::vector<Reported> first;
    std::vector<UnreadEntry> firstUnread;
    for (const unsigned threads : {1u, 8u}) {
        for (const bool matchMode : {true, false}) {
            RunOptions o;
            o.matchMode = matchMode;
            o.byContent = o.bySize = o.byDate = true;
            o.findRenamed = true;
            CCompareEngine engine;
            engine.SetThreads(threads);
            ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
            std::vector<UnreadEntry> unread;
            const std::vector<Reported> got = RunSteps(engine, &unread);
            std::size_t left = 0;
            for (const Reported& r : got)
                left += r.side == 'L' ? 1 : 0;
            EXPECT_EQ(left, matchMode ? 15u : 1u) << threads;
            if (matchMode && threads == 1) {
                first = got;
                firstUnread = unread;
            } else if (matchMode) {
                EXPECT_EQ(got, first);
                ASSERT_EQ(unread.size(), firstUnread.size());
                for (std::size_t k = 0; k < unread.size(); ++k)
                    EXPECT_EQ(unread[k].path, firstUnread[k].path);
            }
        }
    }
}

// --- Renamed copies searched for by the readers ahead of pairing.

// Names that few files share, contents of a few bytes of a small alphabet and two dates, so that
// most files have no passing counterpart of their name and many have a copy under another.
std::vector<GenFile> GenerateRenamed(std::mt19937& rng) {
    static const char* const kNames[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    std::vector<GenFile> files;
    const int count = std::uniform_int_distribution<int>(2, 40)(rng);
    for (int k = 0; k < count; ++k) {
        GenFile f;
        f.side = rng() % 2 ? 'L' : 'R';
        f.folder = "d" + std::to_string(k % 5) + "/";
        f.name = kNames[rng() % std::size(kNames)] + std::to_string(k);
        if (rng() % 3 == 0)
            f.name = kNames[rng() % std::size(kNames)]; // some names on both sides
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 3)(rng);
        for (std::size_t i = 0; i < length; ++i)
            f.bytes += "ab"[rng() % 2];
        f.time = 1'600'000'000 + static_cast<std::time_t>(rng() % 2);
        f.unreadable = rng() % 12 == 0 && kSystemHasFifos;
        files.push_back(f);
    }
    // One path each: a later file of the same folder and name replaces an earlier one.
    std::map<std::string, GenFile> unique;
    for (const GenFile& f : files)
        unique[std::string(1, f.side) + f.folder + f.name] = f;
    files.clear();
    for (const auto& entry : unique)
        files.push_back(entry.second);
    return files;
}

// The sorted reports with renamed copies: an entry is found by a passing counterpart of its
// name, or else by a file of the other side of another name, its size, (by date) its date and
// equal content.
// Counts on `renamedOnly` the entries found only through a copy.
std::vector<std::string> RenamedReference(const TempTree& t, const std::vector<GenFile>& files,
                                          const RunOptions& o, int& renamedOnly) {
    CCompareEngine oracle;
    ConfigureEngine(oracle, o, t.Root(), t.Root());
    const auto path = [&](const GenFile& f) {
        return t.Path(std::string(f.side == 'L' ? "l/" : "r/") + f.folder + f.name);
    };
    const auto passes = [&](const GenFile& e, const GenFile& other, bool sameName) {
        if (other.side == e.side || ReferenceNamesEqual(other.name, e.name) != sameName ||
            e.unreadable || other.unreadable)
            return false;
        if ((o.bySize || !sameName) && e.bytes.size() != other.bytes.size())
            return false;
        if (o.byDate && e.time != other.time)
            return false;
        bool unreadable = false;
        return oracle.CompareContent(path(e), path(other), unreadable);
    };
    std::vector<std::string> out;
    for (const GenFile& e : files) {
        bool found = false;
        for (const bool sameName : {true, false}) {
            for (const GenFile& other : files)
                found = found || passes(e, other, sameName);
            if (sameName && !found) {
                for (const GenFile& other : files)
                    found = found || passes(e, other, false);
                renamedOnly += found ? 1 : 0;
                break;
            }
        }
        if (found == o.matchMode)
            out.push_back(std::string(1, e.side) + ":" + e.folder + e.name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Generated trees with renamed copies, files of one size on both sides and FIFOs among them: the
// results and what could not be read are those of one reader at every reader count, also with
// the files dropped from the page cache (searches then go to the disk queue).
TEST(EngineReaders, RenamedCopiesAgreeWithAReferenceAtEveryReaderCount) {
    std::mt19937 rng(16);
    int renamedFound = 0;
    for (int round = 0; round < 20; ++round) {
        TempTree t;
        const std::vector<GenFile> files = GenerateRenamed(rng);
        const Unreadable held = Build(t, files);
        for (int combo = 0; combo < 8; ++combo) {
            RunOptions o;
            o.byContent = true;
            o.findRenamed = true;
            o.matchMode = (combo & 1) != 0;
            o.bySize = (combo & 2) != 0;
            o.byDate = (combo & 4) != 0;
            const RunResult first = RunWith(o, t.Path("l"), t.Path("r"), 1);
            EXPECT_EQ(Sorted(first.results), RenamedReference(t, files, o, renamedFound))
                << "round " << round << " combo " << combo;
            for (const unsigned readers : kReaderCounts) {
#if !defined(_WIN32) // the page cache
                if (readers == 0) {
                    for (const GenFile& f : files) {
                        if (!f.unreadable)
                            Evict(t.Path(std::string(f.side == 'L' ? "l/" : "r/") + f.folder +
                                         f.name));
                    }
                }
#endif
                const RunResult r = RunWith(o, t.Path("l"), t.Path("r"), readers);
                ASSERT_EQ(r.results, first.results) << "round " << round << " readers " << readers;
                ASSERT_EQ(Paths(r.unread), Paths(first.unread))
                    << "round " << round << " readers " << readers;
            }
        }
    }
    EXPECT_GT(renamedFound, 50) << "the generator should give renamed copies";
}

} // namespace
