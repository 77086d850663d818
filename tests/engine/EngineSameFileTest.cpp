// One file reached from both roots (equal or nested roots, a link into the other tree, a hard
// link) is never its own counterpart: it would make a folder look safe to delete while the
// file's only copy lies in it.
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/insight/CandidateLookup.h"
#include "engine/insight/FolderCoverage.h"
#include "engine/run/RunChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace {

constexpr std::time_t kTime = 1'600'000'000;

struct Criteria {
    bool content, size, date;
    bool renamed = false;
};

struct SameFileCase {
    const char* what;
    const char* check; // below the tree
    const char* search;
    std::vector<Reported> matching;
    std::vector<Reported> differing;
};

// Makes a symbolic link; false where the system makes none (wine's CreateSymbolicLinkW makes
// none; Windows may refuse it to a user without the right).
bool TryLink(const TempTree& t, const std::string& rel, const std::string& target) {
#if defined(_WIN32)
    try {
        t.Link(rel, target);
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
#else
    t.Link(rel, target);
    return true;
#endif
}

// t: A/only.txt, A/B/f.txt, A/B/g.txt with a copy A/copy/g.txt, A/B/link.txt -> ../only.txt,
// A/B/hard.txt a hard link of A/hard.txt. Where no symbolic link can be made, A/B/only.txt is a
// hard link too: it is still the one file reached through another name.
void Build(const TempTree& t) {
    t.File("A/only.txt", "only", kTime);
    t.File("A/B/f.txt", "f", kTime);
    t.File("A/B/g.txt", "g", kTime);
    t.File("A/copy/g.txt", "g", kTime);
    if (!TryLink(t, "A/B/only.txt", "../only.txt"))
        t.HardLink("A/B/only.txt", "A/only.txt");
    t.File("A/hard.txt", "hard", kTime);
    t.HardLink("A/B/hard.txt", "A/hard.txt");
}

TEST(EngineSameFile, AnEntryNeverCountsAsItsOwnCounterpart) {
    TempTree t;
    Build(t);
    // The whole tree on both sides: only g.txt has a copy that is not itself.
    const std::vector<Reported> wholeMatching = {
        {'L', "B/g.txt"}, {'L', "copy/g.txt"}, {'R', "B/g.txt"}, {'R', "copy/g.txt"}};
    const std::vector<Reported> wholeDiffering = {
        {'L', "B/"},       {'L', "B/f.txt"},    {'L', "B/hard.txt"}, {'L', "B/only.txt"},
        {'L', "copy/"},    {'L', "hard.txt"},   {'L', "only.txt"},   {'R', "B/"},
        {'R', "B/f.txt"},  {'R', "B/hard.txt"}, {'R', "B/only.txt"}, {'R', "copy/"},
        {'R', "hard.txt"}, {'R', "only.txt"}};
    const SameFileCase cases[] = {
        {"the same root twice", "A", "A", wholeMatching, wholeDiffering},
        {"the same root typed in two forms", "A", "A/B/..", wholeMatching, wholeDiffering},
        // A/B/g.txt is the file searched in itself; A/copy/g.txt is its copy.
        {"the folder searched in below the folder to check",
         "A",
         "A/B",
         {{'L', "copy/g.txt"}, {'R', "g.txt"}},
         {{'L', "B/"},
          {'L', "B/f.txt"},
          {'L', "B/g.txt"},
          {'L', "B/hard.txt"},
          {'L', "B/only.txt"},
          {'L', "copy/"},
          {'L', "hard.txt"},
          {'L', "only.txt"},
          {'R', "f.txt"},
          {'R', "hard.txt"},
          {'R', "only.txt"}}},
        {"the folder to check below the folder searched in",
         "A/B",
         "A",
         {{'L', "g.txt"}, {'R', "copy/g.txt"}},
         {{'L', "f.txt"},
          {'L', "hard.txt"},
          {'L', "only.txt"},
          {'R', "B/"},
          {'R', "B/f.txt"},
          {'R', "B/g.txt"},
          {'R', "B/hard.txt"},
          {'R', "B/only.txt"},
          {'R', "copy/"},
          {'R', "hard.txt"},
          {'R', "only.txt"}}},
    };
    const Criteria criteria[] = {
        {false, false, false}, {false, true, true}, {true, false, false}, {true, true, true, true}};
    for (const SameFileCase& c : cases) {
        for (const Criteria& by : criteria) {
            for (const unsigned threads : {1u, 4u}) {
                for (const bool match : {true, false}) {
                    SCOPED_TRACE(std::string(c.what) + (match ? ", match" : ", differ") +
                                 ", content " + std::to_string(by.content) + ", renamed " +
                                 std::to_string(by.renamed) + ", threads " +
                                 std::to_string(threads));
                    CCompareEngine engine;
                    engine.SetThreads(threads);
                    RunOptions o;
                    o.matchMode = match;
                    o.byContent = by.content;
                    o.bySize = by.size;
                    o.byDate = by.date;
                    o.findRenamed = by.renamed;
                    ConfigureEngine(engine, o, t.Path(c.check), t.Path(c.search));
                    std::vector<UnreadEntry> unread;
                    std::vector<Reported> got = RunSteps(engine, &unread);
                    // Entries of one name keep the walk's order, which the listing decides.
                    std::sort(got.begin(), got.end(), [](const Reported& a, const Reported& b) {
                        return std::tie(a.side, a.entry) < std::tie(b.side, b.entry);
                    });
                    EXPECT_EQ(got, match ? c.matching : c.differing);
                    EXPECT_TRUE(unread.empty());
                }
            }
        }
    }
}

// The folder view and the candidates agree with the run: a folder whose files have no copy
// but themselves is not covered, and the candidate that is the entry itself says so.
TEST(EngineSameFile, CoverageAndCandidatesNeverCountTheFileItself) {
    TempTree t;
    Build(t);
    CCompareEngine engine;
    RunOptions o;
    o.byContent = true;
    CompletedRun run = RunKeepingSnapshot(engine, o, t.Path("A"), t.Path("A/B"));
    ASSERT_TRUE(run.outcome.snapshot);
    CFolderCoverage coverage(*run.outcome.snapshot);
    for (const ResultItem& item : run.results) {
        if (item.wParam == kResultLeft)
            coverage.AddLeftResult(*item.record);
    }
    std::vector<std::string> rows;
    for (const FolderCoverage& f : coverage.Folders())
        rows.push_back(f.folder + " " + std::to_string(f.covered) + "/" + std::to_string(f.files));
    EXPECT_EQ(rows,
              (std::vector<std::string>{" 1/7", Native("B/") + " 0/4", Native("copy/") + " 1/1"}));

    CCandidateLookup lookup(run.outcome.snapshot);
    const Inspection self = lookup.Inspect(kLeftSide, Native("B/"), "f.txt");
    ASSERT_TRUE(self.found);
    ASSERT_EQ(self.candidates.size(), 1u);
    EXPECT_TRUE(self.candidates[0].sameFile);
    EXPECT_FALSE(self.candidates[0].passes);
    EXPECT_EQ(self.deciding, -1);
    const Inspection copy = lookup.Inspect(kLeftSide, Native("copy/"), "g.txt");
    ASSERT_EQ(copy.candidates.size(), 1u);
    EXPECT_FALSE(copy.candidates[0].sameFile);
    EXPECT_EQ(copy.deciding, 0);
}

TEST(EngineSameFile, OverlappingRootsAreFoundHoweverTyped) {
    TempTree t;
    t.Folder("A/B/C");
    t.Folder("D");
    const bool linked = TryLink(t, "toB", "A/B");
    struct Case {
        const char* check;
        const char* search;
        RootOverlap overlap;
    };
    const Case cases[] = {
        {"A", "D", RootOverlap::None},
        {"A/B", "A/B/", RootOverlap::Same},
        {"A/B", "toB", RootOverlap::Same},
        {"A", "A/B/C/..", RootOverlap::SearchInsideCheck},
        {"A", "toB/C", RootOverlap::SearchInsideCheck},
        {"toB/C", "A", RootOverlap::CheckInsideSearch},
        {"A/B", "missing", RootOverlap::None},
    };
    for (const Case& c : cases) {
        if (!linked && (std::string(c.check).rfind("toB", 0) == 0 ||
                        std::string(c.search).rfind("toB", 0) == 0))
            continue; // no folder link here
        EXPECT_EQ(FindRootOverlap(t.Path(c.check), t.Path(c.search)), c.overlap)
            << c.check << " / " << c.search;
    }
}

} // namespace
