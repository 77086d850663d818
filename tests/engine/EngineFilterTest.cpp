// Several masks, exclusions and the date tolerance: the pieces alone, then through real scans
// and pairings of small trees.

#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/DateTolerance.h"
#include "engine/ExcludeRules.h"
#include "engine/MaskList.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

// --- Several masks --------------------------------------------------------------------------

struct MaskCase {
    const char* masks;
    const char* name;
    bool matches;
};

TEST(MaskList, AnyMaskOfTheListMatches) {
    const MaskCase cases[] = {
        {"*.c;*.h", "main.c", true},
        {"*.c;*.h", "main.H", true},
        {"*.c;*.h", "main.cpp", false},
        {"*.c;x", "a.c;x", false},    // ";" separates, it is no part of a mask
        {" *.c ; *.h ", "x.h", true}, // spaces around masks are dropped
        {"*.c;;", "x.c", true},       // empty pieces are skipped
        {";", "anything", true},      // no mask at all means "*.*"
        {"", "noext", true},
        {"a?;b*", "ab", true},
        {"a?;b*", "abc", false},
        {"a?;b*", "bcd", true},
        {"notes.*;*.txt", "notes", true}, // each mask keeps its own rules
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(CMaskList(c.masks).Matches(c.name), c.matches) << c.masks << " / " << c.name;
}

TEST(EngineScan, SeveralMasksRecordWhatAnyOfThemMatches) {
    TempTree t;
    for (const char* name : {"a.c", "b.h", "c.cpp", "sub/d.C", "sub/e.txt"})
        t.File(name, "x");
    CCompareEngine engine;
    RunOptions o;
    o.mask = "*.c;*.h";
    ConfigureEngine(engine, o, t.Root(), t.Path("none"));
    ScanOnly(engine);
    EXPECT_EQ(Listing(engine.leftFiles), (Names{"a.c", "b.h", "sub/d.C"}));
}

// --- Exclusion patterns ---------------------------------------------------------------------

struct ExcludeCase {
    std::vector<std::string> patterns;
    const char* folder;
    const char* name;
    bool isFolder;
    bool excluded;
};

TEST(ExcludeRules, NamesMatchAnywherePathsOnlyTheirFolder) {
    const ExcludeCase cases[] = {
        {{"node_modules"}, "", "node_modules", true, true},
        {{"node_modules"}, "web/app/", "node_modules", true, true},
        {{"node_modules"}, "", "node_modules.txt", false, false},
        {{"*.o"}, "src/", "main.o", false, true}, // a name pattern leaves files out too
        {{"*.o"}, "src/", "main.c", false, false},
        {{".git"}, "", ".GIT", true, true}, // case folded as in masks
        {{"build/out"}, "build/", "out", true, true},
        {{"build/out"}, "", "out", true, false}, // a path is relative to the root
        {{"build/out"}, "x/build/", "out", true, false},
        {{"build/out"}, "build/", "out", false, false}, // a path names folders only
        {{"/build/out/"}, "build/", "out", true, true}, // slashes at the ends do not count
        {{"*/gen"}, "a/b/", "gen", true, true},         // "*" spans folders in a path
        {{"*/gen"}, "", "gen", true, false},
        {{"a;b"}, "", "a", true, false}, // one pattern: ";" is not split here
        {{"tmp", "*.bak"}, "", "x.bak", false, true},
        {{}, "", "anything", true, false},
    };
    for (const ExcludeCase& c : cases) {
        const CExcludeRules rules(c.patterns);
        EXPECT_EQ(rules.Excludes(c.folder, c.name, c.isFolder), c.excluded)
            << c.folder << c.name << " with " << (c.patterns.empty() ? "" : c.patterns[0]);
    }
}

TEST(ExcludeRules, ListsSplitOnSemicolonsAndRefuseEmptyPatterns) {
    std::vector<std::string> patterns;
    std::string error;
    ASSERT_TRUE(ParseExcludeList(" .git ; node_modules;;/build/out/ ", patterns, error)) << error;
    EXPECT_EQ(patterns, (Names{".git", "node_modules", "build/out"}));
    patterns.clear();
    EXPECT_TRUE(ParseExcludeList("", patterns, error));
    EXPECT_TRUE(patterns.empty());
    for (const char* bad : {".git;/", "//", " / ;x"}) {
        patterns.clear();
        error.clear();
        EXPECT_FALSE(ParseExcludeList(bad, patterns, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    std::string normalized;
    EXPECT_FALSE(NormalizeExcludePattern("  ", normalized, error));
}

/// Watches folders for being opened or read, through inotify.
class OpenWatch {
public:
    OpenWatch() : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() {
        if (fd >= 0)
            close(fd);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool Watch(const std::string& path) {
        return fd >= 0 && inotify_add_watch(fd, path.c_str(), IN_OPEN | IN_ACCESS) >= 0;
    }
    /// Number of open or read events since the watches were added.
    int Events() const {
        alignas(inotify_event) char buffer[4096];
        int events = 0;
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0)
                return events;
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                ++events;
            }
        }
    }

private:
    int fd;
};

// The watch itself proves the test can see an open: the same folder, not excluded, is opened.
TEST(EngineScan, ExcludedFoldersAreNeitherRecordedNorOpened) {
    TempTree t;
    for (const char* name : {"keep.c", "node_modules/lib.c", "web/node_modules/deep/x.c",
                             "build/out/o.c", "build/keep/k.c", "x/build/out/y.c", "obj.o"})
        t.File(name, "x");
    OpenWatch watch;
    for (const char* folder :
         {"node_modules", "web/node_modules", "web/node_modules/deep", "build/out"})
        ASSERT_TRUE(watch.Watch(t.Path(folder))) << folder;

    CCompareEngine engine;
    ConfigureEngine(engine, RunOptions{}, t.Root(), t.Path("none"));
    engine.SetExclusions({"node_modules", "build/out", "*.o"});
    ScanOnly(engine);
    EXPECT_EQ(Listing(engine.leftFiles),
              (Names{"build/", "build/keep/", "build/keep/k.c", "keep.c", "web/", "x/", "x/build/",
                     "x/build/out/", "x/build/out/y.c"}));
    EXPECT_EQ(watch.Events(), 0) << "an excluded folder was opened";

    // Reset drops the exclusions: the next run enters everything.
    engine.Reset();
    ConfigureEngine(engine, RunOptions{}, t.Root(), t.Path("none"));
    ScanOnly(engine);
    EXPECT_EQ(engine.leftFiles.size(), 17u);
    EXPECT_GT(watch.Events(), 0) << "the watch saw nothing";
}

// A folder the run could not read is not even noted when it is excluded.
TEST(EngineScan, AnExcludedUnreadableFolderIsNotNoted) {
    TempTree t;
    t.File("a.txt", "x");
    t.File("secret/b.txt", "x");
    t.File("secret/sub/c.txt", "x");
    t.Chmod("secret", 0);
    const std::string result = RunUnprivileged([&] {
        CCompareEngine engine;
        // One tree on both sides: a file is never its own copy, so differ mode lists it.
        RunOptions differ;
        differ.matchMode = false;
        ConfigureEngine(engine, differ, t.Root(), t.Root());
        engine.SetExclusions({"secret"});
        std::string out;
        engine.Begin();
        while (engine.state != Idle && engine.state != StopRequested) {
            const FileRecord* left = nullptr;
            const FileRecord* right = nullptr;
            if (engine.Step(&left, &right) == 0)
                continue;
            out += left != nullptr ? "L:" + Describe(*left) + ";" : "R:" + Describe(*right) + ";";
        }
        for (const UnreadEntry& u : engine.TakeUnread())
            out += "unread:" + u.path + ";";
        engine.Reset();
        return out;
    });
    if (result == "<no-unprivileged-user>")
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(result, "L:a.txt;R:a.txt;");
}

// --- Date tolerance -------------------------------------------------------------------------

struct DateCase {
    std::int64_t apart;
    std::uint32_t window;
    bool ignoreHour;
    bool equal;
};

const DateCase kDateCases[] = {
    {0, 0, false, true},      {1, 0, false, false},
    {2, 2, false, true},                            // the window's edge is inside
    {3, 2, false, false},     {-2, 2, false, true}, // either side may be the later one
    {-3, 2, false, false},    {3600, 0, false, false},
    {3600, 0, true, true}, // exactly one hour
    {3599, 0, true, false},   {3601, 0, true, false},
    {-3600, 0, true, true},   {3598, 2, true, true}, // one hour, give or take the window
    {3602, 2, true, true},    {3597, 2, true, false},
    {3603, 2, true, false},   {-3602, 2, true, true},
    {-3603, 2, true, false},  {7200, 2, true, false}, // two hours are no daylight saving shift
    {1800, 1800, true, true}, // a window of half an hour meets the hour rule
    {5400, 1800, true, true}, {5401, 1800, true, false},
};

TEST(DateTolerance, WindowAndHourRuleAtTheirEdges) {
    const std::time_t base = 1700000000;
    for (const DateCase& c : kDateCases) {
        const DateTolerance tolerance{c.window, c.ignoreHour};
        EXPECT_EQ(DatesEqual(base, base + c.apart, tolerance), c.equal)
            << c.apart << " s apart, window " << c.window << ", hour " << c.ignoreHour;
        EXPECT_EQ(DatesEqual(base + c.apart, base, tolerance), c.equal) << "swapped";
    }
}

TEST(DateTolerance, ExtremeTimesDoNotOverflow) {
    constexpr std::time_t lowest = std::numeric_limits<std::time_t>::min();
    constexpr std::time_t highest = std::numeric_limits<std::time_t>::max();
    const DateTolerance wide{0x7FFFFFFF, true};
    EXPECT_FALSE(DatesEqual(lowest, highest, wide));
    EXPECT_FALSE(DatesEqual(highest, lowest, wide));
    EXPECT_TRUE(DatesEqual(lowest, lowest + 3600, DateTolerance{0, true}));
    EXPECT_TRUE(DatesEqual(highest, highest - 2, DateTolerance{2, false}));
}

// The same edges through a real pairing by date: one pair of files per case.
TEST(EnginePairing, DatesPassUnderTheToleranceAtItsEdges) {
    const std::time_t base = 1700000000;
    for (const DateCase& c : kDateCases) {
        TempTree t;
        t.File("L/f.txt", "x", base);
        t.File("R/f.txt", "x", base + c.apart);
        CCompareEngine engine;
        RunOptions o;
        o.byDate = true;
        ConfigureEngine(engine, o, t.Path("L"), t.Path("R"));
        engine.SetTimeTolerance(c.window, c.ignoreHour);
        const std::vector<Reported> expected =
            c.equal ? std::vector<Reported>{{'L', "f.txt"}, {'R', "f.txt"}}
                    : std::vector<Reported>{};
        EXPECT_EQ(RunSteps(engine), expected)
            << c.apart << " s apart, window " << c.window << ", hour " << c.ignoreHour;
    }
}

TEST(EnginePairing, ResetReturnsToExactDates) {
    TempTree t;
    t.File("L/f.txt", "x", 1700000000);
    t.File("R/f.txt", "x", 1700000002);
    CCompareEngine engine;
    RunOptions o;
    o.byDate = true;
    ConfigureEngine(engine, o, t.Path("L"), t.Path("R"));
    engine.SetTimeTolerance(2, false);
    EXPECT_EQ(RunSteps(engine).size(), 2u);
    ConfigureEngine(engine, o, t.Path("L"), t.Path("R"));
    EXPECT_TRUE(RunSteps(engine).empty());
}

} // namespace
