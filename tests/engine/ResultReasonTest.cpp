// The reason every reported entry carries: each word where it applies, the same at every
// reader count and on both ways of judging contents (by digests, and pair by pair when an
// ignore list is in use), and the count of entries matched only at another path.

#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/insight/TopFolders.h"
#include "engine/run/CompareWorker.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::time_t kT1 = 1'600'000'000;
constexpr std::time_t kT2 = 1'600'000'100;

/// Every reported file with its reason, "L:folder/name=word", sorted (entries of one name come
/// in the scan's order). The subfolders the fixtures make are left out (their dates are those
/// of their making), but for a folder that has the name of a file.
std::vector<std::string> Reasons(const CompletedRun& run) {
    std::vector<std::string> out;
    for (const ResultItem& item : run.results) {
        if (item.record->isFolder != 0 && item.record->name != "k")
            continue;
        out.push_back(std::string(item.wParam == kResultLeft ? "L:" : "R:") +
                      Describe(*item.record) + "=" + std::string(ReasonWord(item.record->reason)));
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct ReasonCase {
    const char* what;
    std::function<void(const TempTree&)> build; // below "l/" and "r/"
    bool matchMode;
    bool content, size, date;
    std::vector<std::string> expected; // in the run's order
    std::size_t movedLeft = 0;         // RunOutcome::moved
    std::size_t movedRight = 0;
    bool renamed = false; // look for renamed copies
};

std::vector<ReasonCase> Cases() {
    return {
        {"a name missing on the other side",
         [](const TempTree& t) {
             t.File("l/a", "a", kT1);
             t.File("r/b", "b", kT1);
         },
         false,
         true,
         true,
         true,
         {"L:a=missing", "R:b=missing"}},
        {"a file against a folder",
         [](const TempTree& t) {
             t.File("l/k", "k", kT1);
             t.Folder("r/k");
         },
         false,
         true,
         true,
         true,
         {"L:k=kind", "R:k/=kind"}},
        {"sizes differ",
         [](const TempTree& t) {
             t.File("l/s", "1", kT1);
             t.File("r/s", "22", kT1);
         },
         false,
         true,
         true,
         true,
         {"L:s=size", "R:s=size"}},
        {"dates differ",
         [](const TempTree& t) {
             t.File("l/d", "1", kT1);
             t.File("r/d", "1", kT2);
         },
         false,
         true,
         true,
         true,
         {"L:d=date", "R:d=date"}},
        {"contents differ",
         [](const TempTree& t) {
             t.File("l/c", "1", kT1);
             t.File("r/c", "2", kT1);
         },
         false,
         true,
         true,
         true,
         {"L:c=content", "R:c=content"}},
        {"a file that cannot be read",
         [](const TempTree& t) {
             t.Fifo("l/u");
             t.File("r/u", "", kT1);
         },
         false,
         true,
         false,
         false,
         {"L:u=unread", "R:u=unread"}},
        {"the furthest criterion of several candidates: a date",
         [](const TempTree& t) {
             t.File("l/f", "abc", kT1);
             t.File("r/x/f", "abcd", kT1);
             t.File("r/y/f", "abc", kT2);
         },
         false,
         true,
         true,
         true,
         {"L:f=date", "R:x/f=size", "R:y/f=date"}},
        {"equal at the same path",
         [](const TempTree& t) {
             t.File("l/sub/e", "e", kT1);
             t.File("r/sub/e", "e", kT1);
         },
         true,
         true,
         true,
         true,
         {"L:sub/e=equal", "R:sub/e=equal"}},
        {"moved to another folder",
         [](const TempTree& t) {
             t.File("l/old/m", "m", kT1);
             t.File("r/new/m", "m", kT1);
         },
         true,
         true,
         true,
         true,
         {"L:old/m=moved", "R:new/m=moved"},
         1,
         1},
        {"the file at the same path differs, one elsewhere matches",
         [](const TempTree& t) {
             t.File("l/p/g", "A", kT1);
             t.File("r/p/g", "B", kT1);
             t.File("r/q/g", "A", kT1);
         },
         true,
         true,
         true,
         true,
         {"L:p/g=moved", "R:q/g=moved"},
         1,
         1},
        {"many copies of one content, some in place",
         [](const TempTree& t) {
             for (const char* f : {"l/h1/n", "l/h2/n", "l/h3/n", "r/h1/n", "r/h9/n"})
                 t.File(f, "same", kT1);
         },
         true,
         true,
         true,
         true,
         {"L:h1/n=equal", "L:h2/n=moved", "L:h3/n=moved", "R:h1/n=equal", "R:h9/n=moved"},
         2,
         1},
        {"matched by name alone: moves counted in the other mode too",
         [](const TempTree& t) {
             t.File("l/old/m", "m", kT1);
             t.File("r/new/m", "x", kT2);
             t.File("l/z", "1", kT1);
         },
         false,
         false,
         false,
         false,
         {"L:z=missing"},
         1,
         1},
        {"a renamed copy",
         [](const TempTree& t) {
             t.File("l/IMG_1.jpg", "photo", kT1);
             t.File("r/2019/photo.jpg", "photo", kT1);
         },
         true,
         true,
         true,
         false,
         {"L:IMG_1.jpg=renamed", "R:2019/photo.jpg=renamed"},
         1,
         1,
         true},
    };
}

/// How contents are judged: by digests (no ignore list), pair by pair with the leading bytes
/// kept in memory, or pair by pair with groups split into parts (too little memory for them).
enum class Judging { Digests, Pairs, SplitPairs };

CompletedRun RunCase(const TempTree& t, const ReasonCase& c, unsigned readers, Judging judging) {
    const bool ignoreList = judging != Judging::Digests;
    RunOptions o;
    o.matchMode = c.matchMode;
    o.byContent = c.content;
    o.bySize = c.size;
    o.byDate = c.date;
    o.findRenamed = c.renamed;
    if (ignoreList && !c.renamed)
        o.ignore = {"\x01"}; // in no file: contents are then compared pair by pair
    CCompareEngine engine;
    engine.SetThreads(readers);
    if (judging == Judging::SplitPairs)
        engine.SetKeptContents(1, 1);
    return RunKeepingSnapshot(engine, o, t.Path("l"), t.Path("r"));
}

TEST(ResultReasonTest, EveryReasonWhereItApplies) {
    for (const ReasonCase& c : Cases()) {
        TempTree t;
        t.Folder("l");
        t.Folder("r");
        c.build(t);
        for (const Judging judging : {Judging::Digests, Judging::Pairs, Judging::SplitPairs}) {
            for (const unsigned readers : {1u, 4u, 16u}) {
                const CompletedRun run = RunCase(t, c, readers, judging);
                std::vector<std::string> expected = c.expected;
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(Reasons(run), expected)
                    << c.what << ", " << readers << " readers, judged "
                    << static_cast<int>(judging);
                EXPECT_EQ(run.outcome.moved[0], c.movedLeft) << c.what;
                EXPECT_EQ(run.outcome.moved[1], c.movedRight) << c.what;
            }
        }
    }
}

TEST(ResultReasonTest, WordsReadBack) {
    for (int i = 1; i <= static_cast<int>(ResultReason::Renamed); ++i) {
        const auto reason = static_cast<ResultReason>(i);
        ResultReason back = ResultReason::None;
        ASSERT_TRUE(ParseReasonWord(ReasonWord(reason), back)) << i;
        EXPECT_EQ(back, reason);
    }
    ResultReason back = ResultReason::None;
    EXPECT_FALSE(ParseReasonWord("", back));
    EXPECT_FALSE(ParseReasonWord("Equal", back));
    EXPECT_TRUE(IsMove(ResultReason::Moved));
    EXPECT_TRUE(IsMove(ResultReason::Renamed));
    EXPECT_FALSE(IsMove(ResultReason::Equal));
}

// Folder entries are left out of the results, and nothing else: the files inside the folders
// are judged and reported as ever.
TEST(ResultReasonTest, FilesOnlyLeavesOutFolderEntries) {
    TempTree t;
    t.File("l/a/x", "1", kT1);
    t.File("l/b/y", "2", kT1);
    t.File("r/a/x", "1", kT1);
    t.Folder("r/c");
    for (const bool matchMode : {true, false}) {
        RunOptions o;
        o.matchMode = matchMode;
        o.byContent = true;
        for (const bool filesOnly : {false, true}) {
            CCompareEngine engine;
            ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
            engine.SetFilesOnly(filesOnly);
            std::vector<std::string> got;
            for (const Reported& r : RunSteps(engine))
                got.push_back(std::string(1, r.side) + ":" + r.entry);
            const std::vector<std::string> all =
                matchMode ? std::vector<std::string>{"L:a/", "R:a/", "L:a/x", "R:a/x"}
                          : std::vector<std::string>{"L:b/", "R:c/", "L:b/y"};
            std::vector<std::string> files;
            for (const std::string& e : all) {
                if (e.back() != '/')
                    files.push_back(e);
            }
            EXPECT_EQ(got, filesOnly ? files : all) << matchMode << filesOnly;
        }
    }
}

FolderCoverage Folder(const char* folder, std::size_t files, std::size_t covered,
                      std::size_t unread = 0) {
    FolderCoverage f;
    f.folder = folder;
    for (const char* c = folder; *c != '\0'; ++c)
        f.depth += *c == '/' ? 1 : 0;
    f.files = files;
    f.covered = covered;
    f.unread = unread;
    return f;
}

std::vector<std::string> Names(const std::vector<FolderCoverage>& folders) {
    std::vector<std::string> out;
    for (const FolderCoverage& f : folders)
        out.push_back(f.folder.empty() ? "." : f.folder);
    return out;
}

// The topmost complete folders and the incomplete ones that hold an uncovered file (or an
// unread path) themselves: a complete folder inside a complete one is not listed, one with an
// uncovered file below it is, and so is the folder holding that file.
TEST(ResultReasonTest, TopFoldersOfNestedTrees) {
    // root: 1 uncovered file of its own; a/ complete with complete a/b/ and a/b/c/;
    // d/ incomplete only through d/e/ (uncovered) while d/f/ is complete; g/ complete but
    // g/h/ unread.
    const std::vector<FolderCoverage> folders = {
        Folder("", 12, 8, 1),  Folder("a/", 3, 3),      Folder("d/", 4, 3),
        Folder("g/", 1, 1, 1), Folder("a/b/", 2, 2),    Folder("d/e/", 1, 0),
        Folder("d/f/", 3, 3),  Folder("g/h/", 0, 0, 1), Folder("a/b/c/", 1, 1),
    };
    EXPECT_EQ(Names(TopFolders(folders)),
              (std::vector<std::string>{".", "a/", "d/e/", "d/f/", "g/h/"}));
    // A wholly covered tree is its root alone.
    EXPECT_EQ(Names(TopFolders({Folder("", 2, 2), Folder("x/", 1, 1), Folder("x/y/", 1, 1)})),
              (std::vector<std::string>{"."}));
    // Nothing covered: every folder that holds a file itself.
    EXPECT_EQ(Names(TopFolders({Folder("", 2, 0), Folder("x/", 2, 0), Folder("x/y/", 1, 0)})),
              (std::vector<std::string>{"x/", "x/y/"}));
}

} // namespace
