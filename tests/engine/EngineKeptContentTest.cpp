// Name groups compared pair by pair from the files' leading bytes kept in memory: the results,
// their order and what could not be read are those of comparing every pair on the disk, at
// every bound on the memory kept and every number of readers; groups larger than the bound are
// split and judged the same; each file of a group that fits is opened once; a stop ends a pair
// compared on the disk.
#include "ContentCases.h"
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/run/CompareWorker.h"
#include "engine/run/ResultQueue.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#if !defined(_WIN32) // inotify
#include <sys/inotify.h>
#endif
#include <thread>
#include <tuple>
#if !defined(_WIN32) // inotify
#include <unistd.h>
#endif

namespace {

using Results = std::vector<Reported>;

/// Bytes kept per file and per run (CCompareEngine::SetKeptContents).
struct Bounds {
    std::size_t perFile;
    std::size_t perRun;
};

constexpr std::size_t kFile = CCompareEngine::kDefaultKeptPerFile;
constexpr std::size_t kRun = CCompareEngine::kDefaultKeptPerRun;

/// Nothing kept: every pair is compared on the disk, block by block.
constexpr Bounds kOnDisk{0, 0};

/// The defaults, leading bytes shorter than the files, and runs too small for the groups (which
/// are then split into parts).
constexpr Bounds kBounds[] = {{kFile, kRun}, {1, kRun}, {5, kRun}, {64, kRun},
                              {kFile, 3000}, {7, 150},  {1, 1}};

constexpr unsigned kReaders[] = {1, 15};

struct RunResult {
    Results results;
    std::vector<UnreadEntry> unread;
};

RunResult RunWith(const RunOptions& o, const std::string& l, const std::string& r, unsigned readers,
                  Bounds bounds, std::size_t blockSize = CCompareEngine::kDefaultBlockSize) {
    CCompareEngine engine;
    ConfigureEngine(engine, o, l, r);
    engine.SetThreads(readers);
    engine.SetBlockSize(blockSize);
    engine.SetKeptContents(bounds.perFile, bounds.perRun);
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

std::string Where(unsigned readers, Bounds b) {
    return std::to_string(readers) + " readers, kept " + std::to_string(b.perFile) + "/" +
           std::to_string(b.perRun);
}

// --- The table of content cases, each as a group of two files against one.

// Results sorted: the entries of one name come in the order their folders were listed in,
// which the file system decides.
Results SortedResults(Results results) {
    std::sort(results.begin(), results.end(), [](const Reported& a, const Reported& b) {
        return std::tie(a.side, a.entry) < std::tie(b.side, b.entry);
    });
    return results;
}

TEST(EngineKeptContent, TableCasesGiveTheirVerdictsInGroups) {
    for (const ContentCase& c : kContentCases) {
        TempTree t;
        t.File("l/a/x", c.left, 1'600'000'000);
        t.File("l/b/x", c.left, 1'600'000'000);
        t.File("r/a/x", c.right, 1'600'000'000);
        RunOptions o;
        o.byContent = true;
        o.ignore = c.ignore;
        // Without an ignore list, a date tolerance is what makes a group compared pair by pair.
        o.byDate = true;
        o.dateTolerance = DateTolerance{2, false};
        o.mask = "x";
        const Results expected =
            c.equal ? Results{{'L', "a/x"}, {'L', "b/x"}, {'R', "a/x"}} : Results{};
        const RunResult onDisk = RunWith(o, t.Path("l"), t.Path("r"), 1, kOnDisk);
        EXPECT_EQ(SortedResults(onDisk.results), expected) << c.what;
        for (const unsigned readers : kReaders) {
            for (const Bounds b : kBounds) {
                for (const std::size_t block :
                     {std::size_t{1}, CCompareEngine::kDefaultBlockSize}) {
                    const RunResult r = RunWith(o, t.Path("l"), t.Path("r"), readers, b, block);
                    EXPECT_EQ(r.results, onDisk.results)
                        << c.what << ", " << Where(readers, b) << ", block " << block;
                    EXPECT_EQ(Paths(r.unread), "") << c.what;
                }
            }
        }
    }
}

// --- Generated groups against every pair compared on the disk and a brute-force reference.

struct GenFile {
    char side;
    std::string folder; // ending with '/'
    std::string name;
    std::string bytes;
    std::time_t time;
    enum Kind { Plain, Unreadable, Folder } kind; // Unreadable: UnreadableEntry
};

// Text of a few short lines, CR LF or LF line ends, now and then an ignored '~': many files are
// equal under the ignore list and differ in their bytes and sizes, and their lengths straddle
// the small bounds on the bytes kept.
std::string GenerateText(std::mt19937& rng) {
    static const char* const kLines[] = {"ab", "abab", "b", "", "ba~b"};
    const bool crlf = rng() % 2 == 0;
    std::string s;
    const int lines = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int k = 0; k < lines; ++k) {
        s += kLines[rng() % (rng() % 3 == 0 ? 5 : 3)];
        s += crlf || rng() % 8 == 0 ? "\r\n" : "\n";
    }
    return s;
}

std::vector<GenFile> GenerateGroups(std::mt19937& rng) {
    static const char* const kNames[] = {"README.md", "readme.MD", "index.js"};
    std::vector<GenFile> files;
    const int count = std::uniform_int_distribution<int>(2, 60)(rng);
    for (int k = 0; k < count; ++k) {
        GenFile f;
        f.side = rng() % 2 ? 'L' : 'R';
        f.folder = "d" + std::to_string(k) + "/";
        f.name = kNames[rng() % std::size(kNames)];
        f.bytes = GenerateText(rng);
        f.time = 1'600'000'000 + static_cast<std::time_t>(rng() % 3);
        const unsigned kind = rng() % 30;
        f.kind = kind == 0 ? GenFile::Unreadable : kind == 1 ? GenFile::Folder : GenFile::Plain;
        files.push_back(f);
    }
    return files;
}

std::string RelPath(const GenFile& f) {
    return std::string(f.side == 'L' ? "l/" : "r/") + f.folder + f.name;
}

using Held = std::vector<std::unique_ptr<UnreadableEntry>>;

// Builds the files; the unreadable ones stay so while what it returns lives.
Held Build(const TempTree& t, const std::vector<GenFile>& files) {
    t.Folder("l");
    t.Folder("r");
    Held held;
    for (const GenFile& f : files) {
        if (f.kind == GenFile::Unreadable)
            held.push_back(std::make_unique<UnreadableEntry>(t, RelPath(f)));
        else if (f.kind == GenFile::Folder)
            t.Folder(RelPath(f));
        else
            t.File(RelPath(f), f.bytes, f.time);
    }
    return held;
}

// The sorted reports of the files, each judged against every file of its name on the other
// side, with content equality from the engine's comparison of two paths.
std::vector<std::string> AllPairsReference(const TempTree& t, const std::vector<GenFile>& files,
                                           const RunOptions& o) {
    CCompareEngine oracle;
    ConfigureEngine(oracle, o, t.Root(), t.Root());
    std::vector<std::string> out;
    for (const GenFile& e : files) {
        if (e.kind == GenFile::Folder)
            continue;
        bool found = false;
        for (const GenFile& other : files) {
            if (found || other.side == e.side || !ReferenceNamesEqual(other.name, e.name) ||
                e.kind != GenFile::Plain || other.kind != GenFile::Plain)
                continue;
            if (o.bySize && e.bytes.size() != other.bytes.size())
                continue;
            if (o.byDate && e.time != other.time)
                continue;
            bool unreadable = false;
            found = oracle.CompareContent(t.Path(RelPath(e)), t.Path(RelPath(other)), unreadable);
        }
        if (found == o.matchMode)
            out.push_back(std::string(1, e.side) + ":" + e.folder + e.name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Reported files (folders left out) as sorted "L:folder/name" texts.
std::vector<std::string> SortedFiles(const Results& results) {
    std::vector<std::string> out;
    for (const Reported& r : results) {
        if (r.entry.back() != '/')
            out.push_back(std::string(1, r.side) + ":" + r.entry);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Under wine a run costs a hundred times what it costs on Linux (each thread, and the volume
// query of each folder listed, is a round trip to wine's server): fewer rounds there, and so
// fewer matches to expect of the generator.
#if defined(_WIN32)
constexpr int kGeneratedRounds = 6; // the first six give 20 matches
constexpr int kMatchedAtLeast = 10;
#else
constexpr int kGeneratedRounds = 16;
constexpr int kMatchedAtLeast = 100;
#endif

TEST(EngineKeptContent, GeneratedGroupsAgreeWithEveryPairOnTheDisk) {
    static const std::vector<std::string> kIgnoreLists[] = {{"\r"}, {"~", "\r\n"}, {"\r", "b~"}};
    std::mt19937 rng(19);
    int matched = 0;
    for (int round = 0; round < kGeneratedRounds; ++round) {
        TempTree t;
        const std::vector<GenFile> files = GenerateGroups(rng);
        const Held held = Build(t, files);
        for (int combo = 0; combo < 8; ++combo) {
            RunOptions o;
            o.byContent = true;
            o.matchMode = (combo & 1) != 0;
            o.bySize = (combo & 2) != 0;
            o.byDate = (combo & 4) != 0;
            o.ignore = kIgnoreLists[(round + combo) % std::size(kIgnoreLists)];
            const RunResult onDisk = RunWith(o, t.Path("l"), t.Path("r"), 1, kOnDisk);
            EXPECT_EQ(SortedFiles(onDisk.results), AllPairsReference(t, files, o))
                << "round " << round << " combo " << combo;
            matched += o.matchMode ? static_cast<int>(onDisk.results.size()) : 0;
            for (const unsigned readers : kReaders) {
                for (const Bounds b : kBounds) {
                    const RunResult r = RunWith(o, t.Path("l"), t.Path("r"), readers, b);
                    ASSERT_EQ(r.results, onDisk.results)
                        << "round " << round << " combo " << combo << ", " << Where(readers, b);
                    ASSERT_EQ(Paths(r.unread), Paths(onDisk.unread))
                        << "round " << round << " combo " << combo << ", " << Where(readers, b);
                }
            }
        }
    }
    EXPECT_GT(matched, kMatchedAtLeast) << "the generator should give matching files";
}

// --- A group far larger than the memory kept: split into parts, judged the same.

TEST(EngineKeptContent, GroupLargerThanTheBoundGivesTheSameVerdicts) {
    // 50 x 50 files of about 1 KiB: equal under the ignore list but for their line ends, equal
    // for their first 600 bytes and different later, or different from the start.
    const std::string body = Pattern(600, 3);
    const auto text = [&](int variant, bool crlf) {
        std::string s;
        const std::string line = variant == 2 ? Pattern(60, 9) : body.substr(0, 60);
        for (int k = 0; k < 10; ++k)
            s += (k == 0 ? body : line) + (crlf ? "\r\n" : "\n");
        if (variant == 1)
            s += "tail";
        return s;
    };
    TempTree t;
    std::mt19937 rng(5);
    for (int k = 0; k < 100; ++k) {
        const std::string side = k % 2 == 0 ? "l/" : "r/";
        t.File(side + "d" + std::to_string(k) + "/x", text(static_cast<int>(rng() % 3), rng() % 2),
               1'600'000'000);
    }
    // An unreadable file in the group is noted whichever part meets it.
    const UnreadableEntry unreadable(t, "r/d1/y/x");
    for (const bool matchMode : {true, false}) {
        RunOptions o;
        o.byContent = true;
        o.matchMode = matchMode;
        o.ignore = {"\r"};
        const RunResult onDisk = RunWith(o, t.Path("l"), t.Path("r"), 1, kOnDisk);
        ASSERT_FALSE(onDisk.results.empty());
        EXPECT_EQ(Paths(onDisk.unread),
                  t.Path("r/d1/y/x") + " (" + UnreadableEntry::Reason() + ")\n");
        // Groups of about 50 KiB a side against 4 KiB, and against less than two whole files.
        for (const Bounds b : {Bounds{kFile, 4096}, Bounds{kFile, 1500}, Bounds{700, 1500}}) {
            for (const unsigned readers : kReaders) {
                const RunResult r = RunWith(o, t.Path("l"), t.Path("r"), readers,
                                            Bounds{b.perFile, b.perRun * readers});
                EXPECT_EQ(r.results, onDisk.results) << matchMode << ", " << Where(readers, b);
                EXPECT_EQ(Paths(r.unread), Paths(onDisk.unread)) << Where(readers, b);
            }
        }
    }
}

// --- Files that cannot be read, inside groups: noted once each, failing every pair.

TEST(EngineKeptContent, FilesWithoutReadPermissionInGroupsAreNoted) {
    TempTree t;
    for (const char* folder : {"1/", "2/", "3/"}) {
        t.File(std::string("l/") + folder + "x", "same\r\n");
        t.File(std::string("r/") + folder + "x", "same\n");
    }
#if defined(_WIN32)
    // No mode keeps a file's owner from reading it: the files are held open without sharing.
    const UnreadableEntry l2(t, "l/2/x");
    const UnreadableEntry r3(t, "r/3/x");
    const std::string reason = UnreadableEntry::Reason();
    const auto asUser = [](const std::function<std::string()>& body) { return body(); };
#else
    t.Chmod("l/2/x", 0);
    t.Chmod("r/3/x", 0);
    const std::string reason = std::strerror(EACCES);
    const auto asUser = [](const std::function<std::string()>& body) {
        return RunUnprivileged(body);
    };
#endif
    const std::string outcome = asUser([&] {
        std::string s;
        for (const bool matchMode : {true, false}) {
            RunOptions o;
            o.byContent = true;
            o.matchMode = matchMode;
            o.mask = "x";
            o.ignore = {"\r"};
            const RunResult onDisk = RunWith(o, t.Path("l"), t.Path("r"), 1, kOnDisk);
            for (const Reported& e : SortedResults(onDisk.results))
                s += std::string(1, e.side) + ":" + e.entry + " ";
            s += "| " + Paths(onDisk.unread);
            for (const unsigned readers : kReaders) {
                for (const Bounds b : kBounds) {
                    const RunResult r = RunWith(o, t.Path("l"), t.Path("r"), readers, b);
                    if (r.results != onDisk.results || Paths(r.unread) != Paths(onDisk.unread))
                        s += "differs at " + Where(readers, b) + "\n";
                }
            }
        }
        return s;
    });
    if (outcome == "<no-unprivileged-user>")
        GTEST_SKIP() << "no unprivileged user to run as";
    const std::string noted =
        t.Path("l/2/x") + " (" + reason + ")\n" + t.Path("r/3/x") + " (" + reason + ")\n";
    EXPECT_EQ(outcome, "L:1/x L:3/x R:1/x R:2/x | " + noted + "L:2/x R:3/x | " + noted);
}

// --- Each file of a group that fits in memory is opened once, however many pairs it is in.

#if !defined(_WIN32) // inotify: Windows tells of no opens (wine has no oplocks to break)
TEST(EngineKeptContent, EachFileOfAGroupIsOpenedOnce) {
    TempTree t;
    std::vector<std::string> rels;
    for (int k = 0; k < 50; ++k) {
        const bool left = k % 2 == 0;
        const std::string rel =
            std::string(left ? "l/" : "r/") + "p" + std::to_string(k) + "/README.md";
        // All of one size and different from the first line, but for a few equal under the
        // ignore list.
        const std::string head = k % 10 < 2 ? std::string("same") : "n" + std::to_string(100 + k);
        t.File(rel, head + (left ? "\r\n" : "\n") + Pattern(300, 4));
        rels.push_back(rel);
    }
    for (const unsigned readers : kReaders) {
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        std::map<int, std::string> watched;
        for (const std::string& rel : rels) {
            const int wd = inotify_add_watch(watch, t.Path(rel).c_str(), IN_OPEN);
            ASSERT_GE(wd, 0);
            watched[wd] = rel;
        }
        RunOptions o;
        o.byContent = true;
        o.matchMode = false;
        o.ignore = {"\r"};
        const RunResult r = RunWith(o, t.Path("l"), t.Path("r"), readers, Bounds{kFile, kRun});
        EXPECT_EQ(SortedFiles(r.results).size(), 40u) << readers;
        std::map<std::string, int> opens;
        alignas(inotify_event) char buf[65536];
        for (ssize_t n; (n = read(watch, buf, sizeof buf)) > 0;) {
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if ((e->mask & IN_OPEN) != 0)
                    ++opens[watched[e->wd]];
                p += sizeof(inotify_event) + e->len;
            }
        }
        close(watch);
        for (const std::string& rel : rels)
            EXPECT_EQ(opens[rel], 1) << rel << ", " << readers << " readers";
    }
}
#endif

// --- Stops.

// Huge (sparse) files agree in every byte kept, so their pairs are compared on the disk: a stop
// while that runs ends the run at once (the test would otherwise outlive its time limit).
TEST(EngineKeptContent, StopWhileAPairIsComparedOnTheDisk) {
    TempTree t;
    for (const char* name : {"l/a/huge", "l/b/huge", "r/a/huge", "r/b/huge"})
        t.SparseFile(name, std::uint64_t{1} << 40);
    for (const unsigned readers : kReaders) {
        CCompareEngine engine;
        CResultQueue queue;
        RunOptions o;
        o.byContent = true;
        o.mask = "huge";
        o.ignore = {"~"};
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

} // namespace
