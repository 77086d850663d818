#if !defined(_WIN32) // links, raw byte names, rlimits, FIFOs, modes, other users
#include "DeepFolders.h"
#endif
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/PathSeparator.h"
#include "engine/platform/PathKind.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <pthread.h>
#if !defined(_WIN32) // links, raw byte names, rlimits, FIFOs, modes, other users
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Names = std::vector<std::string>;

Names ScanLeft(const TempTree& tree, const RunOptions& options, const std::string& root) {
    CCompareEngine engine;
    ConfigureEngine(engine, options, root, tree.Path("nonexistent-right"));
    ScanOnly(engine);
    return Listing(engine.leftFiles);
}

RunOptions WithMask(const std::string& mask, bool sub) {
    RunOptions o;
    o.mask = mask;
    o.withSubfolders = sub;
    return o;
}

TEST(EngineConfigure, StoresTheOptionsAndResetClearsThem) {
    CCompareEngine engine;
    IgnoreSequence tooLong = MakeSequence("x");
    tooLong.length = kMaxIgnoreSequenceLength + 1;
    IgnoreSequence empty = MakeSequence("");
    const std::vector<IgnoreSequence> given{
        MakeSequence("abcd", 1),
        MakeSequence("a", 2),
        tooLong,
        MakeSequence(std::string(kMaxIgnoreSequenceLength, 'z'), 3),
        empty,
        MakeSequence("ab", 4)};
    engine.Configure(true, true, false, true, true, "", "/some/where", "rel/dir/", given);
    EXPECT_EQ(engine.state, Idle);
    EXPECT_EQ(engine.mask, "*.*");
    EXPECT_EQ(engine.checkRoot, std::string("/some/where") + kPathSeparator);
    EXPECT_EQ(engine.searchRoot, "rel/dir/");
    EXPECT_TRUE(engine.matchMode && engine.byContent && !engine.bySize && engine.byDate &&
                engine.withSubfolders);
    std::vector<int> ids;
    for (const IgnoreSequence& seq : engine.ignoreList)
        ids.push_back(seq.id);
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 1, 3})) << "shortest first, unusable lengths dropped";
    EXPECT_EQ(engine.maxIgnoreLength, static_cast<std::uint32_t>(kMaxIgnoreSequenceLength));
    EXPECT_EQ(given.size(), 6u) << "the caller's list is left alone";

    engine.Configure(false, false, false, false, false, "*.txt", "", "/", engine.ignoreList);
    EXPECT_EQ(engine.ignoreList.size(), 4u) << "configured from its own list";
    EXPECT_EQ(engine.checkRoot, "");
    EXPECT_EQ(engine.searchRoot, "/");
    EXPECT_EQ(engine.mask, "*.txt");

    engine.Reset();
    EXPECT_EQ(engine.state, Idle);
    EXPECT_TRUE(engine.mask.empty() && engine.checkRoot.empty() && engine.searchRoot.empty());
    EXPECT_TRUE(engine.ignoreList.empty());
    EXPECT_EQ(engine.maxIgnoreLength, 0u);
    EXPECT_EQ(engine.leftPos, 0);
    EXPECT_EQ(engine.rightPos, 0);
    EXPECT_EQ(engine.leftGroup, -1);
    EXPECT_EQ(engine.rightGroup, -1);
}

TEST(EngineScan, MasksSelectEntriesButEveryFolderIsEntered) {
    TempTree t;
    for (const char* name :
         {"a.txt", "B.TXT", "readme", "Файл.TXT", "файл.doc", "aéb", "ab", ".hidden"})
        t.File(name, "x");
    t.File("docs/deep/c.txt", "x");
    t.File("docs/deep/readme", "x");
    t.Folder("empty");
    struct Case {
        const char* mask;
        bool sub;
        Names expected;
    };
    const Case cases[] = {
        {"",
         false,
         {".hidden", "B.TXT", "a.txt", "ab", "aéb", "docs/", "empty/", "readme", "Файл.TXT",
          "файл.doc"}},
        {"*.*",
         false,
         {".hidden", "B.TXT", "a.txt", "ab", "aéb", "docs/", "empty/", "readme", "Файл.TXT",
          "файл.doc"}},
        {"*.txt", false, {"B.TXT", "a.txt", "Файл.TXT"}},
        {"*.txt", true, {"B.TXT", "a.txt", "docs/deep/c.txt", "Файл.TXT"}},
        {"ФАЙЛ.*", true, {"Файл.TXT", "файл.doc"}},
        {"a?b", true, {"aéb"}},
        {"readme.*", true, {"docs/deep/readme", "readme"}},
        {"deep", true, {"docs/deep/"}},
        {"nothing*", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanLeft(t, WithMask(c.mask, c.sub), t.Root()), c.expected)
            << "mask '" << c.mask << "' sub " << c.sub;
}

TEST(EngineScan, RecordsFoldersAndFilesWithTheirData) {
    TempTree t;
    t.File("top.bin", std::string(5000, 'z'), 1'600'000'000);
    t.File("sub/inner.txt", "abc", 1'500'000'000);
    CCompareEngine engine;
    ConfigureEngine(engine, WithMask("*.*", true), t.Root(), "");
    ScanOnly(engine);
    ASSERT_EQ(engine.leftFiles.size(), 3u);
    for (const FileRecord& f : engine.leftFiles) {
        EXPECT_TRUE(f.typeName.empty());
        if (f.name == "top.bin") {
            EXPECT_EQ(f.folder, "");
            EXPECT_EQ(f.size, 5000u);
            EXPECT_EQ(f.modified, 1'600'000'000);
            EXPECT_EQ(f.isFolder, 0);
        } else if (f.name == "sub") {
            EXPECT_EQ(f.folder, "");
            EXPECT_EQ(f.size, 0u);
            EXPECT_NE(f.isFolder, 0);
        } else {
            EXPECT_EQ(f.name, "inner.txt");
            EXPECT_EQ(f.folder, Native("sub/"));
            EXPECT_EQ(f.size, 3u);
            EXPECT_EQ(f.modified, 1'500'000'000);
        }
    }
}

TEST(EngineScan, SubfoldersOffScansTheRootOnly) {
    TempTree t;
    t.File("d1/d2/deep.txt", "x");
    t.File("d1/other.bin", "x");
    EXPECT_EQ(ScanLeft(t, WithMask("*.txt", false), t.Root()), Names{});
    EXPECT_EQ(ScanLeft(t, WithMask("*.txt", true), t.Root()), Names{"d1/d2/deep.txt"});
    EXPECT_EQ(ScanLeft(t, WithMask("*.*", false), t.Root()), Names{"d1/"});
}

// Whatever form the root is typed in, `folder` is relative to it and root + folder + name is
// the entry's path.
TEST(EngineScan, RootFormsGiveTheSameFolders) {
    TempTree t;
    t.File("r/top.txt", "x");
    t.File("r/a/b/deep.txt", "x");
    const std::string r = t.Path("r");
    std::string doubled = r;
    for (std::size_t p = doubled.find('/', 1); p != std::string::npos; p = doubled.find('/', p + 2))
        doubled.insert(p, "/");
#if defined(_WIN32)
    const std::string relative; // the temp folder and the current folder lie on two drives
#else
    const std::string relative =
        std::filesystem::relative(r, std::filesystem::current_path()).string();
#endif
    const Names expected = {"a/", "a/b/", "a/b/deep.txt", "top.txt"};
    std::vector<std::string> roots = {r,         r + "/",     r + "//",          r + "/.",
                                      r + "/./", r + "/a/..", r + "/a/b/../../", doubled};
    if (!relative.empty()) {
        roots.push_back(relative);
        roots.push_back(relative + "/");
    }
    for (const std::string& root : roots) {
        CCompareEngine engine;
        ConfigureEngine(engine, WithMask("*.*", true), root, "");
        ScanOnly(engine);
        EXPECT_EQ(Listing(engine.leftFiles), expected) << root;
        for (const FileRecord& f : engine.leftFiles) {
            EXPECT_NE(KindOfPath(engine.checkRoot + f.folder + f.name), PathKind::Missing)
                << root << " " << Describe(f);
        }
    }
}

#if !defined(_WIN32) // links, raw byte names, rlimits, FIFOs, modes, other users
TEST(EngineScan, LinksAreRecordedByTargetAndLinkedFoldersNotEntered) {
    TempTree t;
    t.File("target.txt", "0123456789", 1'400'000'000);
    t.Link("link.txt", "target.txt");
    t.Link("dangling", "missing");
    t.File("real/inner.txt", "x");
    t.Link("dirlink", "real");
    t.Link("loop", ".");
    t.Link("real/up", "..");
    CCompareEngine engine;
    ConfigureEngine(engine, WithMask("*.*", true), t.Root(), "");
    ScanOnly(engine);
    EXPECT_EQ(Listing(engine.leftFiles),
              (Names{"dangling", "dirlink/", "link.txt", "loop/", "real/", "real/inner.txt",
                     "real/up/", "target.txt"}));
    for (const FileRecord& f : engine.leftFiles) {
        if (f.name == "link.txt") {
            EXPECT_EQ(f.size, 10u);
            EXPECT_EQ(f.modified, 1'400'000'000);
        }
    }
    // A root typed as a link is entered: the user named it.
    EXPECT_EQ(ScanLeft(t, WithMask("*.*", true), t.Path("dirlink")), (Names{"inner.txt", "up/"}));
}
#endif

#if !defined(_WIN32) // links, raw byte names, rlimits, FIFOs, modes, other users
TEST(EngineScan, NamesAreBytes) {
    TempTree t;
    for (const char* name :
         {"line\nbreak.txt", "\xff\xfe.bin", "with space & 'quotes\".txt", "back\\slash"})
        t.File(std::string("sub/") + name, "x");
    EXPECT_EQ(ScanLeft(t, WithMask("*.*", true), t.Root()),
              (Names{"sub/", "sub/back\\slash", "sub/line\nbreak.txt",
                     "sub/with space & 'quotes\".txt", "sub/\xff\xfe.bin"}));
    EXPECT_EQ(ScanLeft(t, WithMask("?\xfe.*", true), t.Root()), (Names{"sub/\xff\xfe.bin"}));
}
#endif

// Folders holding no match call each other recursively; a chain as deep as a path can be
// must not exhaust anything, and paths beyond the system's limit are simply left out.
// Under wine each folder handle's volume query, and each full path the fixture opens, walks the
// whole path again: the time grows with the cube of the depth (a chain of 1200 takes minutes).
// 300 levels are still past the old 260-character limit.
#if defined(_WIN32)
constexpr int kChainDepth = 300;
#else
constexpr int kChainDepth = 1200;
#endif

TEST(EngineScan, DeepChainsOfFoldersWithoutMatches) {
    TempTree t;
    std::string rel;
    for (int i = 0; i < kChainDepth; ++i)
        rel += "d/";
    t.File(rel + "found.txt", "x");
    const Names found = ScanLeft(t, WithMask("found.txt", true), t.Root());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], rel + "found.txt");
    EXPECT_EQ(ScanLeft(t, WithMask("found.txt", false), t.Root()), Names{});
}

#if !defined(_WIN32) // links, raw byte names, rlimits, FIFOs, modes, other users
// Lowers the limit of open descriptors to a few above those open now, for one scope.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t spare) {
        getrlimit(RLIMIT_NOFILE, &saved);
        rlim_t highest = 0;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
            highest = std::max<rlim_t>(highest, std::stoul(e.path().filename().string()));
        rlimit low = saved;
        low.rlim_cur = highest + 1 + spare;
        ok = setrlimit(RLIMIT_NOFILE, &low) == 0;
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved); }
    bool ok = false;

private:
    rlimit saved{};
};
#endif

#if !defined(_WIN32) // links, raw byte names, rlimits, FIFOs, modes, other users
// Pending folders hold no descriptor: a folder with far more subfolders than descriptors
// are allowed, each with more below it, is scanned completely.
TEST(EngineScan, WideTreesNeedOnlyAFewDescriptors) {
    TempTree t;
    Names expected;
    for (int i = 0; i < 300; ++i) {
        const std::string sub = "d" + std::to_string(i) + "/";
        t.File(sub + "e/f.txt", "x");
        for (const std::string& e : {sub, sub + "e/", sub + "e/f.txt"})
            expected.push_back(e);
    }
    std::sort(expected.begin(), expected.end());
    CCompareEngine engine;
    ConfigureEngine(engine, WithMask("*.*", true), t.Root(), t.Path("nonexistent-right"));
    {
        const DescriptorLimit limit(6);
        ASSERT_TRUE(limit.ok);
        ScanOnly(engine);
    }
    EXPECT_EQ(Listing(engine.leftFiles), expected);
}
#endif

#if !defined(_WIN32) // Linux looks at each entry after the listing; Windows lists the data with it
// On one scan thread the worker stats each entry at its own Step, after the folder was listed.
TEST(EngineScan, EntriesRemovedDuringTheScanAreNotRecorded) {
    TempTree t;
    t.File("keep", "x");
    t.File("gone", "x");
    t.File("sub/later", "x");
    CCompareEngine engine;
    engine.SetThreads(1);
    ConfigureEngine(engine, WithMask("*.*", true), t.Root(), "");
    engine.Begin(); // the root's entries are listed now
    ASSERT_EQ(unlink(t.Path("gone").c_str()), 0);
    std::filesystem::remove_all(t.Path("sub"));
    while (engine.state == ScanCheck || engine.state == ScanSearch)
        engine.Step(nullptr, nullptr);
    EXPECT_EQ(Listing(engine.leftFiles), Names{"keep"});
    EXPECT_TRUE(engine.TakeUnread().empty()) << "a vanished entry or folder is no read failure";
}
#endif

#if !defined(_WIN32) // links, raw byte names, rlimits, FIFOs, modes, other users
// A folder replaced by a link after its parent was listed is recorded by what it now points to
// but never entered, and nothing is noted.
TEST(EngineScan, FolderSwappedForALinkDuringTheScanIsNotEntered) {
    TempTree t;
    t.File("scan/swap/inner.txt", "x");
    t.File("elsewhere/outside.txt", "x");
    CCompareEngine engine;
    engine.SetThreads(1);
    ConfigureEngine(engine, WithMask("*.*", true), t.Path("scan"), "");
    engine.Begin(); // the root is listed: "swap" is a folder
    std::filesystem::remove_all(t.Path("scan/swap"));
    t.Link("scan/swap", "../elsewhere");
    while (engine.state == ScanCheck || engine.state == ScanSearch)
        engine.Step(nullptr, nullptr);
    EXPECT_EQ(Listing(engine.leftFiles), Names{"swap/"});
    EXPECT_TRUE(engine.TakeUnread().empty());
}
#endif

#if !defined(_WIN32) // links, raw byte names, rlimits, FIFOs, modes, other users
// Twenty folders of 200-byte names: the bottom file's path is longer than any path the system
// can open, on both sides. It is found with its whole folder and paired, on one thread or many.
TEST(EngineScan, FoldersDeeperThanAPathCanNameAreScannedAndPaired) {
    TempTree t;
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i)
        names.push_back(std::string(200, static_cast<char>('a' + i)));
    const std::string l = t.Path("left-" + std::string(60, 'l'));
    const std::string r = t.Path("right-" + std::string(60, 'r'));
    const DeepFolders left(l, names, "bottom.txt", "same", 1'600'000'000);
    const DeepFolders right(r, names, "bottom.txt", "same", 1'600'000'000);
    const std::string folder = left.Relative();
    ASSERT_GT(l.size() + 1 + folder.size(), std::size_t{PATH_MAX})
        << "the bottom folder has no usable path";
    for (const unsigned threads : {1u, 4u}) {
        CCompareEngine engine;
        engine.SetThreads(threads);
        RunOptions o = WithMask("*.*", true);
        ConfigureEngine(engine, o, l, r);
        ScanOnly(engine);
        for (const CEntryTable* table : {&engine.leftFiles, &engine.rightFiles}) {
            const std::vector<FileRecord> records = AsRecords(*table);
            const std::vector<FileRecord>* files = &records;
            ASSERT_EQ(files->size(), 21u) << threads;
            const auto bottom = std::find_if(files->begin(), files->end(), [](const FileRecord& f) {
                return f.name == "bottom.txt";
            });
            ASSERT_NE(bottom, files->end());
            EXPECT_EQ(bottom->folder, folder);
            EXPECT_EQ(bottom->size, 4u);
            EXPECT_EQ(bottom->modified, 1'600'000'000);
        }
        EXPECT_TRUE(engine.TakeUnread().empty());

        o.mask = "bottom.txt";
        o.bySize = o.byDate = true;
        ConfigureEngine(engine, o, l, r);
        EXPECT_EQ(RunSteps(engine), (std::vector<Reported>{{'L', folder + "bottom.txt"},
                                                           {'R', folder + "bottom.txt"}}))
            << threads;
    }
}
#endif

// Describes each entry, in array order.
[[maybe_unused]] Names InOrder(const CEntryTable& files) {
    Names out;
    for (const FileRecord& f : files)
        out.push_back(Describe(f));
    return out;
}

#if !defined(_WIN32) // links, raw byte names, rlimits, FIFOs, modes, other users
// A chain deeper than the descriptors allowed, with a folder beside the chain at every level:
// the ancestors given up for the limit are opened again, and the scan comes out as without it.
TEST(EngineScan, DeepTreesNeedOnlyAFewDescriptors) {
    TempTree t;
    std::string rel;
    for (int level = 0; level < 150; ++level) {
        const std::string n = std::to_string(level);
        for (const std::string& side : {"a" + n, "z" + n})
            t.File(rel + side + "/f" + n + ".txt", "x");
        rel += "d" + n + "/";
    }
    t.File(rel + "bottom.txt", "x");
    CCompareEngine engine;
    ConfigureEngine(engine, WithMask("*.*", true), t.Root(), "");
    ScanOnly(engine);
    const Names unlimited = InOrder(engine.leftFiles);
    ASSERT_EQ(unlimited.size(), 150u * 5 + 1);
    ConfigureEngine(engine, WithMask("*.*", true), t.Root(), "");
    {
        const DescriptorLimit limit(6);
        ASSERT_TRUE(limit.ok);
        ScanOnly(engine);
    }
    EXPECT_EQ(InOrder(engine.leftFiles), unlimited);
    EXPECT_TRUE(engine.TakeUnread().empty());
}
#endif

#if !defined(_WIN32) // links, raw byte names, rlimits, FIFOs, modes, other users
TEST(EngineScan, SpecialFilesAreRecordedAsFiles) {
    TempTree t;
    t.Fifo("pipe");
    t.File("plain", "x");
    EXPECT_EQ(ScanLeft(t, WithMask("*.*", true), t.Root()), (Names{"pipe", "plain"}));
}
#endif

#if !defined(_WIN32) // links, raw byte names, rlimits, FIFOs, modes, other users
// A folder that cannot be read contributes nothing, itself excepted, and is noted; the scan
// goes on. Listable but not searchable (mode 644: names readable, stats fail) is unreadable
// too, whether the mask matched something in it or only its subfolders would be entered.
TEST(EngineScan, UnreadableFoldersAreLeftOutAndNoted) {
    TempTree t;
    t.File("open/a.txt", "x");
    t.File("locked/b.txt", "x");
    t.File("locked/sub/c.txt", "x");
    t.File("nosearch/c.txt", "x");
    t.File("nosearch/inner/d.txt", "x");
    t.File("nomatch/x.bin", "x");
    t.File("nomatch/inner/e.txt", "x");
    t.File("xonly/f.txt", "x");
    t.File("z.txt", "x");
    t.Chmod("locked", 0);
    t.Chmod("nosearch", 0644);
    t.Chmod("nomatch", 0644);
    t.Chmod("xonly", 0311);
    const std::string noted = "|locked:EACCES;nomatch:EACCES;nosearch:EACCES;xonly:EACCES;";
    struct Case {
        const char* mask;
        unsigned threads;
        std::string expected;
    };
    const Case cases[] = {
        {"*.*", 1, "locked/;nomatch/;nosearch/;open/;open/a.txt;xonly/;z.txt;" + noted},
        {"*.*", 4, "locked/;nomatch/;nosearch/;open/;open/a.txt;xonly/;z.txt;" + noted},
        {"*.txt", 1, "open/a.txt;z.txt;" + noted},
        {"*.txt", 4, "open/a.txt;z.txt;" + noted},
    };
    for (const Case& c : cases) {
        const std::string outcome = RunUnprivileged([&] {
            CCompareEngine engine;
            engine.SetThreads(c.threads);
            ConfigureEngine(engine, WithMask(c.mask, true), t.Root(), t.Path("nonexistent-right"));
            ScanOnly(engine);
            std::string out;
            for (const std::string& e : Listing(engine.leftFiles))
                out += e + ";";
            out += "|";
            for (const UnreadEntry& u : engine.TakeUnread())
                out += u.path.substr(t.Root().size() + 1) +
                       (u.error == EACCES ? ":EACCES;" : ":other;");
            return out;
        });
        if (outcome == "<no-unprivileged-user>")
            GTEST_SKIP() << "no unprivileged user to run as";
        EXPECT_EQ(outcome, c.expected) << c.mask << " on " << c.threads << " threads";
    }
}
#endif

#if !defined(_WIN32) // links, raw byte names, rlimits, FIFOs, modes, other users
// A root that exists but cannot be read is noted; a missing root is an empty side, silently.
TEST(EngineScan, UnreadableRootIsNoted) {
    TempTree t;
    t.File("locked/a.txt", "x");
    t.Chmod("locked", 0);
    const std::string outcome = RunUnprivileged([&] {
        CCompareEngine engine;
        ConfigureEngine(engine, WithMask("*.*", true), t.Path("locked"), t.Path("missing"));
        engine.Begin();
        std::string out = engine.state == Idle ? "idle" : "running";
        for (const UnreadEntry& u : engine.TakeUnread())
            out += ";" + u.path + (u.error == EACCES ? ":EACCES" : ":other");
        return out;
    });
    if (outcome == "<no-unprivileged-user>")
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(outcome, "idle;" + t.Path("locked") + ":EACCES");
}
#endif

TEST(EngineScan, EmptyOrMissingRootsGiveEmptySides) {
    TempTree t;
    t.Folder("left");
    t.Folder("right");
    CCompareEngine engine;
    ConfigureEngine(engine, WithMask("*.txt", true), t.Path("left"), t.Path("right"));
    engine.Begin();
    EXPECT_EQ(engine.state, Idle);
    EXPECT_EQ(engine.GetFoundCount(), 0u);
    EXPECT_TRUE(engine.checkRoot.empty())
        << "Begin resets the engine when nothing is to be scanned";

    // A missing root and an empty one are empty sides; an empty root is not "/".
    t.File("right/x.txt", "x");
    for (const std::string& left : {t.Path("missing"), std::string()}) {
        ConfigureEngine(engine, WithMask("*.*", false), left, t.Path("right"));
        ScanOnly(engine);
        EXPECT_EQ(Listing(engine.leftFiles), Names{}) << "'" << left << "'";
        EXPECT_EQ(Listing(engine.rightFiles), Names{"x.txt"});
        EXPECT_EQ(engine.state, Pairing);
    }
}

TEST(EngineScan, FoundCountGrowsPerEntryAndStopHoldsUntilReset) {
    TempTree t;
    for (int i = 0; i < 20; ++i)
        t.File("l/f" + std::to_string(i), "x");
    t.File("r/g", "x");
    CCompareEngine engine;
    engine.SetThreads(1); // one entry per Step is the one-thread scan
    ConfigureEngine(engine, WithMask("*.*", true), t.Path("l"), t.Path("r"));
    engine.Begin();
    EXPECT_EQ(engine.state, ScanCheck);
    std::size_t last = 0;
    const FileRecord unset;
    for (int i = 0; i < 5; ++i) {
        const FileRecord* l = &unset;
        EXPECT_EQ(engine.Step(&l, nullptr), 0);
        EXPECT_EQ(l, nullptr);
        const std::size_t now = engine.GetFoundCount();
        EXPECT_EQ(now, last + 1);
        EXPECT_EQ(now, engine.leftFiles.size() + engine.rightFiles.size());
        last = now;
    }
    EXPECT_TRUE(engine.RequestStop());
    EXPECT_FALSE(engine.RequestStop()) << "already stopping";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine.Step(nullptr, nullptr), 0);
        EXPECT_EQ(engine.state, StopRequested);
        EXPECT_EQ(engine.GetFoundCount(), last);
    }
    engine.Reset();
    EXPECT_EQ(engine.state, Idle);
    EXPECT_EQ(engine.GetFoundCount(), 0u);
    EXPECT_FALSE(engine.RequestStop()) << "nothing to stop when idle";
}

TEST(EngineScan, StepsThroughBothSidesInOrder) {
    TempTree t;
    t.File("l/a", "x");
    t.File("r/b", "x");
    t.File("r/c", "x");
    CCompareEngine engine;
    engine.SetThreads(1); // the sides one after the other
    ConfigureEngine(engine, WithMask("*.*", true), t.Path("l"), t.Path("r"));
    engine.Begin();
    std::vector<int> states{engine.state.load()};
    while (engine.state == ScanCheck || engine.state == ScanSearch) {
        engine.Step(nullptr, nullptr);
        if (states.back() != engine.state)
            states.push_back(engine.state);
    }
    EXPECT_EQ(states, (std::vector<int>{ScanCheck, ScanSearch, Pairing}));

    // Only the folder searched in has entries: the run starts in state 2.
    ConfigureEngine(engine, WithMask("*.*", true), t.Path("missing"), t.Path("r"));
    engine.Begin();
    EXPECT_EQ(engine.state, ScanSearch);
}

} // namespace

namespace {

// Runs `body` on a thread with a stack of `bytes`, as small as a sanitizer build's threads may
// effectively have; false when such a thread cannot be made.
[[maybe_unused]] bool RunOnSmallStack(std::size_t bytes, const std::function<void()>& body) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return false;
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    auto* call = new std::function<void()>(body);
    const int made = pthread_create(
        &thread, &attr,
        [](void* arg) -> void* {
            std::unique_ptr<std::function<void()>> own(static_cast<std::function<void()>*>(arg));
            (*own)();
            return nullptr;
        },
        call);
    pthread_attr_destroy(&attr);
    if (made != 0) {
        delete call;
        return false;
    }
    pthread_join(thread, nullptr);
    return true;
}

} // namespace

#if !defined(_WIN32) // DeepFolders needs Linux
// The arrays of a chain of nested folders grow with its depth, not with its square, whether
// one thread walks it or many, and every folder is found at its whole path.
TEST(EngineScan, ADeepChainCostsMemoryInProportionToItsDepth) {
    constexpr std::size_t kDepth = 3000; // whole paths would take 9 MB a side
    TempTree t;
    const std::vector<std::string> names(kDepth, "d");
    const DeepFolders left(t.Path("l"), names, "bottom.txt", "x", 1'600'000'000);
    const DeepFolders right(t.Path("r"), names, "bottom.txt", "x", 1'600'000'000);
    for (const unsigned threads : {1u, 4u}) {
        CCompareEngine engine;
        engine.SetThreads(threads);
        ConfigureEngine(engine, WithMask("*.*", true), t.Path("l"), t.Path("r"));
        ScanOnly(engine);
        for (const CEntryTable* table : {&engine.leftFiles, &engine.rightFiles}) {
            ASSERT_EQ(table->size(), kDepth + 1) << threads;
            EXPECT_LT(table->Bytes(), 200 * kDepth) << threads;
            EXPECT_EQ(table->Name(0), "bottom.txt"); // it sorts before "d"
            EXPECT_EQ(table->Folder(0), left.Relative());
        }
        engine.Reset();
        ConfigureEngine(engine, WithMask("*.*", true), t.Path("l"), t.Path("r"));
        EXPECT_EQ(RunSteps(engine).size(), 2 * (kDepth + 1)) << "everything matches by name";
    }
}
#endif

#if !defined(_WIN32) // DeepFolders needs Linux
// A chain of thousands of nested folders is walked and its walk freed on a small stack: the
// folders the walk keeps are released one by one, not by a recursion as deep as the chain.
TEST(EngineScan, AThousandsDeepChainIsWalkedAndFreedOnASmallStack) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr std::size_t kSmallStack = 256 * 1024; // the sanitizer's frames are far larger
#else
    constexpr std::size_t kSmallStack = 32 * 1024;
#endif
    TempTree t;
    const std::vector<std::string> names(2000, "d");
    const DeepFolders left(t.Path("l"), names, "bottom.txt", "x", 1'600'000'000);
    const DeepFolders right(t.Path("r"), names, "bottom.txt", "x", 1'600'000'000);
    for (const unsigned threads : {1u, 4u}) {
        std::size_t found = 0;
        std::vector<Reported> results;
        ASSERT_TRUE(RunOnSmallStack(kSmallStack, [&] {
            CCompareEngine engine;
            engine.SetThreads(threads);
            RunOptions o = WithMask("bottom.txt", true);
            o.byContent = true;
            ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
            ScanOnly(engine);
            found = engine.leftFiles.size() + engine.rightFiles.size();
            engine.Reset();
            ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
            results = RunSteps(engine);
        })) << "no thread with a small stack";
        EXPECT_EQ(found, 2u) << threads;
        EXPECT_EQ(results, (std::vector<Reported>{{'L', left.Relative() + "bottom.txt"},
                                                  {'R', right.Relative() + "bottom.txt"}}))
            << threads;
    }
}
#endif
