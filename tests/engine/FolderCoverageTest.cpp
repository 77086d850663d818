/*
 * Checks the covered, total and unread counts kept per folder and the percentage made from them.
 * Two tests run the engine on real trees, build CFolderCoverage on the run's snapshot and then add
 * the left results; the others fill the structures by hand. Folders() is read last, once the
 * results or unread paths are in.
 */
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/insight/FolderCoverage.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    std::string folder;
    std::size_t covered, files;
    int percent;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this through the namespace of Row, so it has to stay beside it; without it a
// failed comparison prints raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.covered << '/' << r.files << ' ' << r.percent << "% '" << r.folder << "'";
}

std::vector<Row> Rows(const std::vector<FolderCoverage>& folders) {
    std::vector<Row> rows;
    for (const FolderCoverage& f : folders)
        rows.push_back({f.folder, f.covered, f.files, CoveragePercent(f)});
    return rows;
}

// Nested folders: a file covered at every depth but one, a folder with nothing covered, a
// folder holding only a subfolder, and an empty folder (no file: not listed).
void BuildNested(const TempTree& t) {
    t.File("l/top", "top");
    t.File("l/x/b", "b");
    t.File("l/x/c", "only left");
    t.File("l/x/y/d", "d");
    t.File("l/z/e", "left e");
    t.File("l/w/v/u", "u");
    t.Folder("l/empty");
    t.File("r/top", "top");
    // Files pair up by name whatever their folder, so this covers l/x/b.
    t.File("r/elsewhere/b", "b");
    t.File("r/d", "d");
    // Same name as l/z/e but other content, so z/ stays at 0 of 1.
    t.File("r/e", "right e");
    t.File("r/deep/u", "u");
}

TEST(FolderCoverage, CountsFilesInAndBelowEachFolderInBothModes) {
    TempTree t;
    BuildNested(t);
    // Counts include subfolders: w/ holds no file itself but gets the one of w/v/. Of the root's
    // six files top, b, d and u are covered, and 4 of 6 is 66.7, rounded to 67. Folders come level
    // by level.
    const std::vector<Row> expected = {
        {"", 4, 6, 67},  {"w/", 1, 1, 100},   {"x/", 2, 3, 67},
        {"z/", 0, 1, 0}, {"w/v/", 1, 1, 100}, {"x/y/", 1, 1, 100},
    };
    // Left results are the covered files in match mode and the uncovered ones in differ mode; both
    // must give the same rows.
    for (const bool matchMode : {true, false}) {
        SCOPED_TRACE(matchMode ? "match mode" : "differ mode");
        RunOptions o;
        o.matchMode = matchMode;
        o.byContent = true;
        CCompareEngine engine;
        const CompletedRun run = RunKeepingSnapshot(engine, o, t.Path("l"), t.Path("r"));
        ASSERT_NE(run.outcome.snapshot, nullptr);
        CFolderCoverage coverage(*run.outcome.snapshot);
        for (const ResultItem& item : run.results) {
            if (item.wParam == kResultLeft)
                coverage.AddLeftResult(*item.record);
        }
        EXPECT_EQ(Rows(coverage.Folders()), expected);
    }
}

TEST(FolderCoverage, ResultsWithTheirFullFolderAsTheListsHoldThem) {
    TempTree t;
    BuildNested(t);
    RunOptions o;
    o.byContent = true;
    CCompareEngine engine;
    const CompletedRun run = RunKeepingSnapshot(engine, o, t.Path("l"), t.Path("r"));
    ASSERT_NE(run.outcome.snapshot, nullptr);
    const RunSnapshot& s = *run.outcome.snapshot;
    CFolderCoverage coverage(s);
    for (const ResultItem& item : run.results) {
        if (item.wParam != kResultLeft)
            continue;
        FileRecord listed = *item.record;
        listed.folder = s.checkRoot + listed.folder;
        coverage.AddLeftResult(listed, true);
    }
    // Shares its name with the covered l/top but lies outside the checked root, so the root must
    // stay at 4 of 6.
    FileRecord outside;
    outside.name = "top";
    outside.folder = "/somewhere/else/";
    coverage.AddLeftResult(outside, true);
    ASSERT_FALSE(coverage.Folders().empty());
    EXPECT_EQ(Rows(coverage.Folders())[0], (Row{"", 4, 6, 67}));
}

TEST(FolderCoverage, UnreadPathsAreCountedAgainstTheirFolders) {
    RunSnapshot s;
    s.checkRoot = "/c/";
    s.matchMode = true;
    for (const char* folder : {"", "a/", "a/b/"}) {
        FileRecord r;
        r.name = "f";
        r.folder = folder;
        s.leftFiles.push_back(r);
    }
    CFolderCoverage coverage(s);
    // A path counts for its folder and those above it: a/b, itself a listed folder, adds to a/b/,
    // a/ and the root, a/locked to a/ and the root, /other to none. Hence 2, 2 and 1.
    coverage.AddUnread({{"/c/a/b", 13}, {"/c/a/locked", 13}, {"/other/a/x", 13}});
    std::vector<std::pair<std::string, std::size_t>> unread;
    for (const FolderCoverage& f : coverage.Folders())
        unread.emplace_back(f.folder, f.unread);
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"", 2}, {"a/", 2}, {"a/b/", 1}};
    EXPECT_EQ(unread, expected);
}

TEST(FolderCoverage, PercentClaimsNeitherEndForAFolderThatIsNotThere) {
    struct Case {
        std::size_t covered, files, unread;
        int percent;
    };
    // Rounded to nearest except at the ends: 1995 of 2000 is 99.75 but stays 99, and 5 of 2000 is
    // 0.25 but shows 1. No files gives 100, or 0 once something is unread.
    const Case cases[] = {{0, 0, 0, 100},
                          {0, 1, 0, 0},
                          {1, 1, 0, 100},
                          {1, 2, 0, 50},
                          {1, 3, 0, 33},
                          {2, 3, 0, 67},
                          {1, 1000, 0, 1},
                          {999, 1000, 0, 99},
                          {1995, 2000, 0, 99},
                          {5, 2000, 0, 1},
                          // Something unread below: never 100, whatever the files read say.
                          {1, 1, 1, 99},
                          {0, 0, 1, 0},
                          {3, 3, 2, 99},
                          {0, 2, 1, 0},
                          {1, 2, 1, 50}};
    for (const Case& c : cases) {
        FolderCoverage f;
        f.covered = c.covered;
        f.files = c.files;
        f.unread = c.unread;
        EXPECT_EQ(CoveragePercent(f), c.percent)
            << c.covered << "/" << c.files << ", unread " << c.unread;
        // Complete means that nothing was left unread, not that the files are covered: 0 of 1 with
        // no unread path is complete.
        EXPECT_EQ(CoverageComplete(f), c.unread == 0);
    }
}

// The root of the folder to check could not be read itself: it is named without its '/'.
TEST(FolderCoverage, AnUnreadRootCountsAgainstTheRoot) {
    RunSnapshot s;
    s.checkRoot = "/c/";
    s.matchMode = true;
    CFolderCoverage coverage(s);
    coverage.AddUnread({{"/c", 13}});
    const std::vector<FolderCoverage> folders = coverage.Folders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].folder, "");
    EXPECT_EQ(folders[0].unread, 1u);
    // With no file read, one unread path turns the 100 of an empty folder into 0.
    EXPECT_EQ(CoveragePercent(folders[0]), 0);
}

} // namespace
