/*
 * Runs the comparing engine over small temporary trees and checks which entries it reports, in
 * which order, and how its state moves from step to step. A table of hand-made scenarios is run in
 * match mode and in differ mode, with its expected lists written out. Two tests call Step directly
 * to watch the out pointers, the return value and the state, including after a stop request.
 * Random trees are then judged by a slow reference, which reads the disk with the standard library
 * and compares entry with entry. Order is checked on the raw results first; after that both sides
 * are sorted, so that entries of equal names may come in either order.
 */
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/NameOrder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>

namespace {

using Results = std::vector<Reported>;
constexpr std::time_t kT1 = 1'600'000'000;
// A hundred seconds after kT1, so the two still differ once times are cut to whole seconds.
constexpr std::time_t kT2 = 1'600'000'100;

// Filled by position in the table: {false, true, false} asks for size alone.
struct Criteria {
    bool content, size, date;
};
constexpr Criteria kAll{true, true, true};
constexpr Criteria kNone{false, false, false};

// Together the two result lists hold each entry that the mask lets through exactly once: what one
// mode reports, the other leaves out. A new row has to keep that split.
struct Scenario {
    const char* what;
    std::function<void(const TempTree&)> build; // files below "l/" and "r/"
    Criteria criteria;
    const char* mask;  // "x" in the group cases keeps the subfolders themselves out
    Results matching;  // reported in match mode
    Results differing; // reported in differ mode
};

// Reader thread counts every table runs with: the results must be the same, in the same order.
constexpr unsigned kReaderCounts[] = {1, 4, 16};

// The engine is built anew for each call, so no state passes from one reader count or mode to the
// next.
Results RunPairingWith(const TempTree& t, bool matchMode, Criteria c, const char* mask,
                       unsigned readers) {
    RunOptions o;
    o.mask = mask;
    o.matchMode = matchMode;
    o.byContent = c.content;
    o.bySize = c.size;
    o.byDate = c.date;
    CCompareEngine engine;
    ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
    engine.SetThreads(readers);
    return RunSteps(engine);
}

// The results with one reader, checked to be exactly those of every other reader count.
Results RunPairing(const TempTree& t, bool matchMode, Criteria c, const char* mask = "*.*") {
    // The loop runs the single reader a second time too, so a run that does not repeat its own
    // results is caught as well. The vectors are compared element by element, so a changed order
    // fails even when the entries are the same.
    const Results one = RunPairingWith(t, matchMode, c, mask, 1);
    for (const unsigned readers : kReaderCounts)
        EXPECT_EQ(RunPairingWith(t, matchMode, c, mask, readers), one) << readers << " readers";
    return one;
}

// Text for failure messages, such as "L:s2/x R:x ".
std::string Show(const Results& r) {
    std::string s;
    for (const Reported& e : r)
        s += std::string(1, e.side) + ":" + e.entry + " ";
    return s;
}

const Scenario kScenarios[] = {
    {"one equal pair",
     [](const TempTree& t) {
         t.File("l/a.txt", "same", kT1);
         t.File("r/a.txt", "same", kT1);
     },
     kAll,
     "*.*",
     {{'L', "a.txt"}, {'R', "a.txt"}},
     {}},
    {"sizes differ",
     [](const TempTree& t) {
         // Five bytes against six, with equal dates and only size asked.
         t.File("l/a", "short", kT1);
         t.File("r/a", "longer", kT1);
     },
     {false, true, false},
     "*.*",
     {},
     {{'L', "a"}, {'R', "a"}}},
    {"dates differ",
     [](const TempTree& t) {
         t.File("l/a", "same", kT1);
         t.File("r/a", "same", kT2);
     },
     {false, false, true},
     "*.*",
     {},
     {{'L', "a"}, {'R', "a"}}},
    {"dates differ but date not asked",
     [](const TempTree& t) {
         t.File("l/a", "same", kT1);
         t.File("r/a", "same", kT2);
     },
     {true, true, false},
     "*.*",
     {{'L', "a"}, {'R', "a"}},
     {}},
    {"contents differ, same size and date",
     [](const TempTree& t) {
         // Size and date agree and the last byte alone differs, so the files have to be read to
         // tell them apart.
         t.File("l/a", "abcd", kT1);
         t.File("r/a", "abce", kT1);
     },
     kAll,
     "*.*",
     {},
     {{'L', "a"}, {'R', "a"}}},
    {"Latin case pairs, Cyrillic case does not",
     [](const TempTree& t) {
         t.File("l/Readme.TXT", "x", kT1);
         t.File("r/readme.txt", "x", kT1);
         // Without a shared name these two never meet, so each is reported as differing although
         // bytes and dates are equal.
         t.File("l/Файл", "x", kT1);
         t.File("r/файл", "x", kT1);
     },
     kAll,
     "*.*",
     {{'L', "Readme.TXT"}, {'R', "readme.txt"}},
     {{'L', "Файл"}, {'R', "файл"}}},
    {"folder and file of one name never pass",
     [](const TempTree& t) {
         // With no criteria asked, the kind is all that can keep the two apart.
         t.Folder("l/x");
         t.File("r/x", "", kT1);
     },
     kNone,
     "*.*",
     {},
     {{'L', "x/"}, {'R', "x"}}},
    {"two folders pass on date alone, content not read",
     [](const TempTree& t) {
         t.Folder("l/d");
         t.Folder("r/d");
     },
     {true, true, false},
     "*.*",
     {{'L', "d/"}, {'R', "d/"}},
     {}},
    {"group: two left files, one right",
     [](const TempTree& t) {
         // Same size and date on all three, so the bytes decide: s2/x finds its equal, and s1/x is
         // left over with no partner.
         t.File("l/s1/x", "AAAA", kT1);
         t.File("l/s2/x", "BBBB", kT1);
         t.File("r/x", "BBBB", kT1);
     },
     kAll,
     "x",
     {{'L', "s2/x"}, {'R', "x"}},
     {{'L', "s1/x"}}},
    {"group: each right file judged against all left files",
     [](const TempTree& t) {
         // The equal files lie in different folders: "one" is in l/x and r/z/x, "two" in l/q/x and
         // r/p/x. Pairing by path or by position would miss them. "six" has the same length and
         // date but equals neither left file.
         t.File("l/x", "one", kT1);
         t.File("l/q/x", "two", kT1);
         t.File("r/p/x", "two", kT1);
         t.File("r/x", "six", kT1);
         t.File("r/z/x", "one", kT1);
     },
     kAll,
     "x",
     {{'L', "q/x"}, {'L', "x"}, {'R', "p/x"}, {'R', "z/x"}},
     {{'R', "x"}}},
    {"no criteria: same name and kind pass",
     [](const TempTree& t) {
         // The two files named a differ in size, bytes and date and still pass; b and c fail for
         // want of a partner by name.
         t.File("l/a", "1", kT1);
         t.File("r/a", "22", kT2);
         t.File("l/b", "1", kT1);
         t.File("r/c", "1", kT1);
     },
     kNone,
     "*.*",
     {{'L', "a"}, {'R', "a"}},
     {{'L', "b"}, {'R', "c"}}},
    {"empty left side",
     [](const TempTree& t) {
         t.Folder("l");
         t.File("r/b", "1");
         // "A" comes before "b", and "sub/c" before "sub/", because entries are ordered by their
         // own names (A, b, c, sub) and not by path.
         t.File("r/A", "1");
         t.File("r/sub/c", "1");
     },
     kAll,
     "*.*",
     {},
     {{'R', "A"}, {'R', "b"}, {'R', "sub/c"}, {'R', "sub/"}}},
    {"special files cannot be read: the pair fails the content criterion",
     [](const TempTree& t) {
         t.Fifo("l/p");
         t.Fifo("r/p");
         t.File("l/m", "1", kT1);
         // A regular file against a FIFO: neither size nor kind of file is asked about, so the
         // pair fails on content alone.
         t.Fifo("r/m");
     },
     {true, false, false},
     "*.*",
     {},
     {{'L', "m"}, {'R', "m"}, {'L', "p"}, {'R', "p"}}},
    {"special files pass when content is not asked",
     [](const TempTree& t) {
         t.Fifo("l/p");
         t.Fifo("r/p");
     },
     {false, false, true},
     "*.*",
     {{'L', "p"}, {'R', "p"}},
     {}},
};

// Last part of a reported path, without the slash that marks a folder: "sub/c" gives "c" and
// "sub/" gives "sub".
std::string NameOf(const std::string& entry) {
    std::string name = entry;
    if (!name.empty() && name.back() == '/')
        name.pop_back();
    // With no slash left, npos + 1 wraps to 0 and the whole text is kept.
    return name.substr(name.find_last_of('/') + 1);
}

// Entries of equal names may come in any order within a side: check the order of names and
// sides, then compare with that freedom taken out.
std::string OrderFault(const Results& r) {
    // Starts at the second entry, so an empty list or a single result has no fault.
    for (std::size_t i = 1; i < r.size(); ++i) {
        const int order = CompareNames(NameOf(r[i - 1].entry), NameOf(r[i].entry));
        // Within equal names the left side comes first: L:a, R:a, L:b is in order, while R:a, L:a
        // is a fault.
        if (order > 0 || (order == 0 && r[i - 1].side == 'R' && r[i].side == 'L'))
            return "out of order at " + r[i].entry;
    }
    return "";
}

// Sorts a copy by name, then side, then full path. The path settles the order between, say, L:s1/x
// and L:s2/x, which the engine may report either way round.
Results Normalized(Results r) {
    std::stable_sort(r.begin(), r.end(), [](const Reported& a, const Reported& b) {
        const int order = CompareNames(NameOf(a.entry), NameOf(b.entry));
        if (order != 0)
            return order < 0;
        return a.side != b.side ? a.side < b.side : a.entry < b.entry;
    });
    return r;
}

TEST(EnginePairing, BothModesReportTheTable) {
    for (const Scenario& s : kScenarios) {
        // The rows are recognised by the start of their title, so a new row that needs FIFOs must
        // begin with the same words.
        if (!kSystemHasFifos && std::string(s.what).rfind("special files", 0) == 0)
            continue; // the special-file rows need FIFOs
        TempTree t;
        t.Folder("l");
        t.Folder("r");
        s.build(t);
        const Results matching = RunPairing(t, true, s.criteria, s.mask);
        EXPECT_EQ(OrderFault(matching), "") << s.what;
        EXPECT_EQ(Normalized(matching), Normalized(s.matching))
            << s.what << "\n  got " << Show(matching);
        const Results differing = RunPairing(t, false, s.criteria, s.mask);
        EXPECT_EQ(OrderFault(differing), "") << s.what;
        EXPECT_EQ(Normalized(differing), Normalized(s.differing))
            << s.what << "\n  got " << Show(differing);
    }
}

// Follows the out pointers through one equal pair: a step fills one side and sets the other to
// null.
TEST(EnginePairing, EachResultIsOneStepAndIsAnEntryOfTheArrays) {
    TempTree t;
    t.File("l/a", "x", kT1);
    t.File("r/a", "x", kT1);
    RunOptions o;
    CCompareEngine engine;
    ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
    ScanOnly(engine);
    ASSERT_EQ(engine.state, Pairing);
    const FileRecord* l = nullptr;
    const FileRecord* r = nullptr;
    ASSERT_EQ(engine.Step(&l, &r), 1);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Describe(*l), Describe(engine.leftFiles[0]));
    EXPECT_EQ(l->size, 1u);
    EXPECT_EQ(l->modified, engine.leftFiles.Modified(0));
    EXPECT_TRUE(l->typeName.empty());
    EXPECT_EQ(r, nullptr);
    ASSERT_EQ(engine.Step(&l, &r), 1);
    EXPECT_EQ(l, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Describe(*r), Describe(engine.rightFiles[0]));
    // A return of 0 means nothing was reported; this step is also the one that takes the engine
    // from Pairing to Idle.
    EXPECT_EQ(engine.Step(&l, &r), 0);
    EXPECT_EQ(engine.state, Idle);
    EXPECT_EQ(engine.Step(&l, &r), 0) << "idle steps do nothing";
}

// All five files share one name and are equal, so after the first report four more would be due
// when the stop arrives.
TEST(EnginePairing, StopDuringAGroupDropsTheStepAndEverythingAfter) {
    TempTree t;
    for (const char* f : {"l/a", "l/s/a", "r/a", "r/s/a", "r/t/a"})
        t.File(f, "x", kT1);
    RunOptions o;
    CCompareEngine engine;
    ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
    ScanOnly(engine);
    const FileRecord* l = nullptr;
    const FileRecord* r = nullptr;
    ASSERT_EQ(engine.Step(&l, &r), 1);
    EXPECT_TRUE(engine.RequestStop());
    EXPECT_EQ(engine.Step(&l, &r), 0);
    EXPECT_EQ(l, nullptr);
    EXPECT_EQ(r, nullptr);
    // A stopped engine does not go to Idle by this step, unlike one that has run out of results.
    EXPECT_EQ(engine.state, StopRequested);
}

// --- Generated trees against a brute-force all-pairs reference.

struct Entry {
    char side;
    FileRecord rec;
    std::string bytes;
};

// Names that differ only in case, and contents of equal length but different bytes ("x" and "y",
// "xx" and "xy"), are there to provoke near misses. The count may be 0, which leaves both sides
// empty.
void GenerateTree(const TempTree& t, std::mt19937& rng) {
    static const char* const kNames[] = {"a", "A", "b.txt", "B.TXT", "c", "д", "Д", "z"};
    static const char* const kContents[] = {"", "x", "y", "xx", "xy"};
    static const char* const kFolders[] = {"", "p/", "q/", "p/r/"};
    const int count = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < count; ++i) {
        const std::string rel = std::string(rng() % 2 ? "l/" : "r/") +
                                kFolders[rng() % std::size(kFolders)] +
                                kNames[rng() % std::size(kNames)];
        try {
            if (rng() % 5 == 0)
                t.Folder(rel);
            else
                t.File(rel, kContents[rng() % std::size(kContents)], rng() % 2 ? kT1 : kT2);
        } catch (const std::exception&) {
            // A file stands where a folder is needed, or the reverse: leave this one out.
        }
    }
}

// The UTF-8 text of a path's name (string() would give the system's code page on Windows).
std::string Utf8(const std::u8string& text) {
    return std::string(text.begin(), text.end());
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as empty.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry of both sides, read with the standard library rather than the engine's cursor.
std::vector<Entry> ReferenceEntries(const TempTree& t) {
    std::vector<Entry> entries;
    for (const char side : {'L', 'R'}) {
        const std::filesystem::path root = t.Path(side == 'L' ? "l" : "r");
        for (const auto& de : std::filesystem::recursive_directory_iterator(root)) {
            Entry e;
            e.side = side;
            const std::string rel =
                Utf8(std::filesystem::relative(de.path(), root).generic_u8string());
            e.rec.name = Utf8(de.path().filename().u8string());
            // Cutting the name off the end leaves the folder with its slash: "p/r/a" gives "p/r/",
            // and an entry at the root gives "".
            e.rec.folder = rel.substr(0, rel.size() - e.rec.name.size());
            e.rec.isFolder = de.is_directory() ? 1 : 0;
            const auto written =
                std::chrono::file_clock::to_sys(std::filesystem::last_write_time(de.path()));
            // Cut to whole seconds, the unit of kT1 and kT2, so that fractions kept by the file
            // system do not count as a difference.
            e.rec.modified =
                std::chrono::floor<std::chrono::seconds>(written).time_since_epoch().count();
            if (e.rec.isFolder == 0) {
                e.bytes = ReadAll(de.path());
                e.rec.size = e.bytes.size();
            }
            entries.push_back(e);
        }
    }
    return entries;
}

// Folds A to Z only. The bytes of a Cyrillic letter in UTF-8 lie outside that range, so "Д" and
// "д" keep separate keys while "B.TXT" and "b.txt" share one.
std::string FoldedKey(const std::string& name) {
    std::string key;
    for (char ch : name)
        key += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return key;
}

bool Passes(const Entry& a, const Entry& b, Criteria c) {
    if (a.rec.isFolder != b.rec.isFolder)
        return false;
    if (c.size && a.rec.size != b.rec.size)
        return false;
    if (c.date && a.rec.modified != b.rec.modified)
        return false;
    // Bytes are compared whenever content is asked, even with size off, so "x" and "xx" fail here
    // too. Folders pass without a look at content.
    return !c.content || a.rec.isFolder != 0 || a.bytes == b.bytes;
}

// Every entry judged against every entry of its name on the other side.
std::map<std::string, std::vector<std::string>> Reference(const std::vector<Entry>& entries,
                                                          bool matchMode, Criteria c) {
    std::map<std::string, std::vector<std::string>> byName; // folded name -> sorted reports
    for (const Entry& e : entries) {
        bool found = false;
        for (const Entry& o : entries)
            found = found || (o.side != e.side && ReferenceNamesEqual(o.rec.name, e.rec.name) &&
                              Passes(e, o, c));
        // One report per entry, however many partners it has: match mode takes those with at least
        // one, differ mode those with none.
        if (found == matchMode)
            byName[FoldedKey(e.rec.name)].push_back(std::string(1, e.side) + ":" + Describe(e.rec));
    }
    // Directory iteration gives no fixed order, so the lists are sorted before they are compared.
    for (auto& [name, list] : byName)
        std::sort(list.begin(), list.end());
    return byName;
}

// The reports of each name, as a sorted list.
std::map<std::string, std::vector<std::string>> Grouped(const Results& results) {
    // Lists rather than sets, so an entry reported twice shows up as a difference. A name without
    // reports gets no key, here or in Reference.
    std::map<std::string, std::vector<std::string>> byName;
    for (const Reported& r : results)
        byName[FoldedKey(NameOf(r.entry))].push_back(std::string(1, r.side) + ":" + r.entry);
    for (auto& [name, list] : byName)
        std::sort(list.begin(), list.end());
    return byName;
}

// Under wine a run costs a hundred times what it costs on Linux (each thread, and the volume
// query of each folder listed, is a round trip to wine's server): fewer rounds there.
#if defined(_WIN32)
constexpr int kGeneratedRounds = 12;
#else
// Each round costs 16 combinations of 4 engine runs, so 60 rounds make 3840 runs.
constexpr int kGeneratedRounds = 60;
#endif

TEST(EnginePairing, GeneratedTreesMatchTheAllPairsReference) {
    // The fixed seed lets the round number in a failure message be reached again with the same
    // build.
    std::mt19937 rng(20261220);
    for (int round = 0; round < kGeneratedRounds; ++round) {
        TempTree t;
        // Both roots must exist even if nothing is generated below them: the directory iterator of
        // the reference throws on a missing folder.
        t.Folder("l");
        t.Folder("r");
        GenerateTree(t, rng);
        const std::vector<Entry> entries = ReferenceEntries(t);
        for (int combo = 0; combo < 16; ++combo) {
            // Bit 0 is the mode, bits 1 to 3 are content, size and date: combo 11 (binary 1011) is
            // match mode with content and date.
            const bool matchMode = combo & 1;
            const Criteria c{(combo & 2) != 0, (combo & 4) != 0, (combo & 8) != 0};
            // The default mask also admits names without a dot, such as "a", so the reference
            // needs no filter of its own.
            const Results results = RunPairing(t, matchMode, c);
            EXPECT_EQ(OrderFault(results), "") << "round " << round << " combo " << combo;
            EXPECT_EQ(Grouped(results), Reference(entries, matchMode, c))
                << "round " << round << " combo " << combo;
        }
    }
}

} // namespace
