/*
 * Checks that looking up one file after a run explains the same verdict the run reached. The tests
 * build left and right trees on disk, run a CCompareEngine that keeps its snapshot, and hand that
 * RunSnapshot to a CCandidateLookup, whose Inspect lists the namesakes on the other side with an
 * outcome per criterion and the index of the one that decided. Files are opened again during the
 * inspection, so the trees must still stand when Inspect is called. The RunSnapshot tests look at
 * the snapshot itself: its order, its size in memory, and when a run leaves none.
 */
#if !defined(_WIN32) // DeepFolders needs Linux
#include "DeepFolders.h"
#endif
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/PathSeparator.h"
#include "engine/insight/CandidateLookup.h"
#include "engine/platform/SystemError.h"

#include <gtest/gtest.h>
#include <map>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

// A fixed modification time, so that date outcomes depend on the offsets the tests add and not on
// when the files are made.
constexpr std::time_t kThen = 1'000'000'000;

// One file to check and, in the tree searched in, five entries of its name: an equal copy, a
// newer copy, a copy different in content of the same size, a FIFO (never readable as content)
// and a folder.
#if !defined(_WIN32) // the fixture has a FIFO
class InspectorFixture : public ::testing::Test {
protected:
    // "same" and "sane" are both four bytes, so only a content comparison tells them apart. F.TXT
    // must still come up for f.txt, which shows that candidates are matched without regard to
    // letter case. l/other has no namesake on the right and serves the lookup that finds no
    // candidates.
    void SetUp() override {
        tree.File("l/f.txt", "same", kThen);
        tree.File("l/other", "x", kThen);
        tree.File("r/equal/f.txt", "same", kThen);
        tree.File("r/newer/F.TXT", "same", kThen + 60);
        tree.File("r/differ/f.txt", "sane", kThen);
        tree.Fifo("r/fifo/f.txt");
        // A new FIFO would carry the current time and come out as newer. With kThen its date is
        // equal, so the case with all criteria gets as far as the size. utimensat works on the
        // path without opening the FIFO, which could block.
        const timespec times[2] = {{kThen, 0}, {kThen, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, tree.Path("r/fifo/f.txt").c_str(), times, 0), 0);
        tree.Folder("r/folder/f.txt");
    }

    // The engine is local and gone on return; the shared pointer keeps the snapshot alive for the
    // lookup. EXPECT is used because ASSERT cannot leave a function that returns a value.
    std::shared_ptr<const RunSnapshot> Run(const RunOptions& o) {
        CCompareEngine engine;
        CompletedRun run = RunKeepingSnapshot(engine, o, tree.Path("l"), tree.Path("r"));
        EXPECT_NE(run.outcome.snapshot, nullptr);
        return run.outcome.snapshot;
    }

    // Candidates keyed by the folder they lie in.
    static std::map<std::string, const Candidate*> ByFolder(const Inspection& inspection) {
        // The pointers lead into inspection.candidates, so the Inspection must outlive the map.
        // Two candidates in one folder would collapse into one key, which the size check in the
        // table test would show.
        std::map<std::string, const Candidate*> out;
        for (const Candidate& c : inspection.candidates)
            out[c.record->folder] = &c;
        return out;
    }

    TempTree tree;
};

// What one candidate should report. passes is written out and not derived from the three outcomes,
// because a folder fails even where no criterion is asked.
struct Expected {
    DateOutcome date;
    SizeOutcome size;
    ContentOutcome content;
    bool passes;
};

// One choice of criteria with the outcome wanted for each of the five entries on the right.
struct CriteriaCase {
    const char* label;
    bool byDate, bySize, byContent;
    std::map<std::string, Expected> candidates; // by folder
};

TEST_F(InspectorFixture, EveryCandidateWithItsOutcomePerCriterionAndTheOneThatDecided) {
    using D = DateOutcome;
    using S = SizeOutcome;
    using C = ContentOutcome;
    // With all three criteria, a candidate that fails on date or size is not read: newer/ holds
    // equal bytes, yet its content stays NotCompared. The FIFO has size 0 against 4 bytes, hence
    // Smaller. With content alone nothing rules the FIFO out earlier, so it ends as NotRead. The
    // folder fails by its kind before any criterion, so date and size stay NotAsked even when they
    // are switched on.
    const CriteriaCase cases[] = {
        {"date, size and content",
         true,
         true,
         true,
         {{"equal/", {D::Equal, S::Equal, C::Equal, true}},
          {"newer/", {D::Newer, S::Equal, C::NotCompared, false}},
          {"differ/", {D::Equal, S::Equal, C::Different, false}},
          {"fifo/", {D::Equal, S::Smaller, C::NotCompared, false}},
          {"folder/", {D::NotAsked, S::NotAsked, C::NotCompared, false}}}},
        {"content only: what cannot be read fails, as in the run",
         false,
         false,
         true,
         {{"equal/", {D::NotAsked, S::NotAsked, C::Equal, true}},
          {"newer/", {D::NotAsked, S::NotAsked, C::Equal, true}},
          {"differ/", {D::NotAsked, S::NotAsked, C::Different, false}},
          {"fifo/", {D::NotAsked, S::NotAsked, C::NotRead, false}},
          {"folder/", {D::NotAsked, S::NotAsked, C::NotCompared, false}}}},
        {"no criterion: every file of the name passes",
         false,
         false,
         false,
         {{"equal/", {D::NotAsked, S::NotAsked, C::NotAsked, true}},
          {"newer/", {D::NotAsked, S::NotAsked, C::NotAsked, true}},
          {"differ/", {D::NotAsked, S::NotAsked, C::NotAsked, true}},
          {"fifo/", {D::NotAsked, S::NotAsked, C::NotAsked, true}},
          {"folder/", {D::NotAsked, S::NotAsked, C::NotAsked, false}}}},
    };
    for (const CriteriaCase& c : cases) {
        SCOPED_TRACE(c.label);
        RunOptions o;
        o.byDate = c.byDate;
        o.bySize = c.bySize;
        o.byContent = c.byContent;
        CCandidateLookup inspector(Run(o));
        // The empty folder name means the root of the checked tree; deeper folders are written
        // with a trailing slash, such as "equal/".
        const Inspection got = inspector.Inspect(kLeftSide, "", "f.txt");
        ASSERT_TRUE(got.found);
        EXPECT_EQ(got.entry->name, "f.txt");
        const auto byFolder = ByFolder(got);
        // Equal counts together with the lookup of each wanted folder below rule out both missing
        // and surplus candidates.
        ASSERT_EQ(byFolder.size(), c.candidates.size());
        for (const auto& [folder, want] : c.candidates) {
            SCOPED_TRACE(folder);
            ASSERT_EQ(byFolder.count(folder), 1u);
            const Candidate& have = *byFolder.at(folder);
            EXPECT_EQ(have.date, want.date);
            EXPECT_EQ(have.size, want.size);
            EXPECT_EQ(have.content, want.content);
            EXPECT_EQ(have.passes, want.passes);
            // Only the folder differs in kind from the checked file. The FIFO does not count as a
            // different kind, which is why it can pass when no criterion is set.
            EXPECT_EQ(have.kindDiffers, folder == "folder/");
        }
        // The deciding candidate is the first, in the order the run tried them, that passes.
        ASSERT_GE(got.deciding, 0);
        // With all criteria only equal/ passes, so deciding must point at it wherever it stands in
        // the list. With no criterion four of the five pass, so the index can be at most 1.
        for (int i = 0; i < got.deciding; ++i)
            EXPECT_FALSE(got.candidates[i].passes);
        EXPECT_TRUE(got.candidates[got.deciding].passes);
    }
}

// Dates are judged as the run judged them: within its time window they are equal.
TEST_F(InspectorFixture, DatesWithinTheRunsTimeWindowAreEqual) {
    RunOptions o;
    o.byDate = true;
    // newer/ is dated kThen + 60, exactly at the edge of a 60 second window, so this also pins
    // that the bound itself counts as equal.
    o.dateTolerance = DateTolerance{60, false};
    CCandidateLookup inspector(Run(o));
    const Inspection got = inspector.Inspect(kLeftSide, "", "f.txt");
    ASSERT_TRUE(got.found);
    // The map is a temporary that ends with this statement; the reference stays valid because the
    // candidate lives in got.
    const Candidate& newer = *ByFolder(got).at("newer/");
    EXPECT_EQ(newer.date, DateOutcome::Equal) << "60 s apart, window 60 s";
    EXPECT_TRUE(newer.passes);
}

// A candidate that could not be read carries the path and a reason code; one that was read leaves
// the path empty. Content is the only criterion switched on here, so the FIFO is not failed on its
// size first.
TEST_F(InspectorFixture, NotReadNamesThePathAndWhy) {
    RunOptions o;
    o.byContent = true;
    CCandidateLookup inspector(Run(o));
    const Inspection inspection = inspector.Inspect(kLeftSide, "", "f.txt");
    const auto byFolder = ByFolder(inspection);
    const Candidate& fifo = *byFolder.at("fifo/");
    // The path is the whole one, root and folder included, not the name relative to the searched
    // tree.
    EXPECT_EQ(fifo.notReadPath, tree.Path("r") + "/fifo/f.txt");
    EXPECT_EQ(fifo.notReadError, kUnreadNotRegularFile);
    EXPECT_TRUE(byFolder.at("equal/")->notReadPath.empty());
}

// Outcomes describe the candidate as seen from the inspected entry. The left f.txt is 60 seconds
// older than newer/F.TXT, so it reads Older here, where the same pair inspected from the left
// reads Newer. The date already fails, so the equal contents are not compared and no candidate
// decides, which deciding shows as -1.
TEST_F(InspectorFixture, ARightEntryIsJudgedAgainstTheLeftOnesAndOutcomesReadFromItsSide) {
    RunOptions o;
    o.byDate = true;
    o.byContent = true;
    CCandidateLookup inspector(Run(o));
    const Inspection got = inspector.Inspect(kRightSide, "newer/", "F.TXT");
    ASSERT_TRUE(got.found);
    ASSERT_EQ(got.candidates.size(), 1u);
    EXPECT_EQ(got.candidates[0].record->folder, "");
    EXPECT_EQ(got.candidates[0].date, DateOutcome::Older);
    EXPECT_EQ(got.candidates[0].content, ContentOutcome::NotCompared);
    EXPECT_EQ(got.deciding, -1);
}

// FindEntry returns an index, or -1 when nothing fits. Unlike the matching of candidates it minds
// letter case, and the folder must have its trailing slash: "equal" does not find "equal/".
TEST_F(InspectorFixture, EntriesAreFoundByExactFolderAndName) {
    RunOptions o;
    CCandidateLookup inspector(Run(o));
    EXPECT_GE(inspector.FindEntry(kRightSide, "newer/", "F.TXT"), 0);
    EXPECT_EQ(inspector.FindEntry(kRightSide, "newer/", "f.txt"), -1)
        << "a list knows the exact name";
    EXPECT_EQ(inspector.FindEntry(kRightSide, "equal", "f.txt"), -1);
    EXPECT_EQ(inspector.FindEntry(kLeftSide, "", "missing"), -1);
    EXPECT_FALSE(inspector.Inspect(kLeftSide, "", "missing").found);
    // The overload that takes an index must refuse one past the end; the left list holds just
    // f.txt and other.
    EXPECT_FALSE(inspector.Inspect(kLeftSide, 99).found);
    // An entry without namesakes is still found. Callers must tell this apart from an unknown
    // entry, since only found differs between having no candidates and having no entry.
    const Inspection lonely = inspector.Inspect(kLeftSide, "", "other");
    ASSERT_TRUE(lonely.found);
    EXPECT_TRUE(lonely.candidates.empty());
    EXPECT_EQ(lonely.deciding, -1);

    std::string relative;
    // searchRoot ends in a slash, so appending "equal/" gives a whole folder path. The root itself
    // maps to the empty folder name, and a path outside it makes RelativeFolder return false.
    const std::string root = inspector.Snapshot().searchRoot;
    ASSERT_TRUE(CCandidateLookup::RelativeFolder(root, root + "equal/", relative));
    EXPECT_EQ(relative, "equal/");
    ASSERT_TRUE(CCandidateLookup::RelativeFolder(root, root, relative));
    EXPECT_EQ(relative, "");
    EXPECT_FALSE(CCandidateLookup::RelativeFolder(root, "/elsewhere/", relative));
}
#endif

// The left file has 10 bytes and the right one 8; they differ only by the two carriage returns.
// Skipping "\r" makes them equal, so the lookup must apply the ignore list kept in the snapshot
// and not compare plain bytes.
TEST(CandidateLookup, ContentIsComparedWithTheRunsIgnoreList) {
    TempTree t;
    t.File("l/crlf.txt", "one\r\ntwo\r\n");
    t.File("r/crlf.txt", "one\ntwo\n");
    for (const bool ignoreCr : {false, true}) {
        RunOptions o;
        o.byContent = true;
        if (ignoreCr)
            o.ignore = {"\r"};
        CCompareEngine engine;
        CompletedRun run = RunKeepingSnapshot(engine, o, t.Path("l"), t.Path("r"));
        ASSERT_NE(run.outcome.snapshot, nullptr);
        CCandidateLookup inspector(run.outcome.snapshot);
        const Inspection got = inspector.Inspect(kLeftSide, "", "crlf.txt");
        ASSERT_EQ(got.candidates.size(), 1u);
        EXPECT_EQ(got.candidates[0].content,
                  ignoreCr ? ContentOutcome::Equal : ContentOutcome::Different);
        // A matched pair gives two results in this run and a mismatch gives none, which ties the
        // outcome of the lookup to the verdict of the engine.
        EXPECT_EQ(run.results.size(), ignoreCr ? 2u : 0u) << "the inspector agrees with the run";
    }
}

TEST(CandidateLookup, ACancelledInspectionSaysSo) {
    TempTree t;
    t.File("l/a", "same");
    t.File("r/a", "same");
    RunOptions o;
    o.byContent = true;
    CCompareEngine engine;
    CompletedRun run = RunKeepingSnapshot(engine, o, t.Path("l"), t.Path("r"));
    ASSERT_NE(run.outcome.snapshot, nullptr);
    CCandidateLookup inspector(run.outcome.snapshot);
    // The first inspection shows that the flag is clear until Cancel is called. Cancel comes
    // before the second Inspect and still affects it, so Inspect does not clear the request on
    // entry. The candidate is listed even then.
    EXPECT_FALSE(inspector.Inspect(kLeftSide, "", "a").cancelled);
    inspector.Cancel();
    const Inspection got = inspector.Inspect(kLeftSide, "", "a");
    EXPECT_TRUE(got.cancelled);
    ASSERT_EQ(got.candidates.size(), 1u);
}

#if !defined(_WIN32) // a file no user may read, and a check run as another user
TEST(CandidateLookup, AFileThatCannotBeOpenedGivesTheErrnoText) {
    TempTree t;
    t.File("l/secret", "abc");
    t.File("r/secret", "abc");
    // The checked file is the unreadable one here, so notReadPath has to name the left side,
    // whereas for the FIFO it names the candidate.
    t.Chmod("l/secret", 0);
    RunOptions o;
    o.byContent = true;
    CCompareEngine engine;
    CompletedRun run = RunKeepingSnapshot(engine, o, t.Path("l"), t.Path("r"));
    ASSERT_NE(run.outcome.snapshot, nullptr);
    const std::string leftPath = t.Path("l") + "/secret";
    // Root may read a file of mode 0, so the inspection runs as another user, while the run that
    // made the snapshot came before. The findings travel back as one string joined by "|", and a
    // wrong candidate count is returned as text in its place.
    const std::string outcome = RunUnprivileged([&] {
        CCandidateLookup inspector(run.outcome.snapshot);
        const Inspection got = inspector.Inspect(kLeftSide, "", "secret");
        if (got.candidates.size() != 1)
            return std::string("candidates: ") + std::to_string(got.candidates.size());
        const Candidate& c = got.candidates[0];
        return std::string(DescribeContent(c.content)) + "|" + c.notReadPath + "|" +
               SystemErrorText(c.notReadError) + "|" + (c.passes ? "passes" : "fails");
    });
    // This marker text means that the inspection did not take place, so the test is skipped and
    // not failed.
    if (outcome == "<no-unprivileged-user>")
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(outcome, "not read|" + leftPath + "|Permission denied|fails");
}
#endif

#if !defined(_WIN32) // DeepFolders needs Linux
// Past the length of any path the system opens, the candidates agree with the run: files are
// opened relative to their folders, as the run opens them, and a copy there is equal, not
// "not read".
TEST(CandidateLookup, CandidatesDeeperThanAPathCanNameAgreeWithTheRun) {
    TempTree t;
    std::vector<std::string> names;
    // 24 names of 200 characters, from 'a' to 'x', make 24 * 201 = 4824 characters with their
    // slashes. That is past the 4096 bytes of a Linux path, while each single name stays within
    // the limit of 255.
    for (int i = 0; i < 24; ++i)
        names.push_back(std::string(200, static_cast<char>('a' + i)));
    const DeepFolders left(t.Path("l"), names, "deep.txt", "same", kThen);
    const DeepFolders right(t.Path("r"), names, "deep.txt", "same", kThen);
    const DeepFolders other(t.Path("r/x"), names, "deep.txt", "sane", kThen);
    ASSERT_GT(t.Path("l").size() + 1 + left.Relative().size(), std::size_t{4096});
    RunOptions o;
    o.byContent = true;
    o.mask = "deep.txt";
    CCompareEngine engine;
    CompletedRun run = RunKeepingSnapshot(engine, o, t.Path("l"), t.Path("r"));
    ASSERT_NE(run.outcome.snapshot, nullptr);
    // The run itself read every file; otherwise agreeing with it would prove nothing about deep
    // folders.
    EXPECT_TRUE(run.outcome.unread.empty());
    CCandidateLookup inspector(run.outcome.snapshot);
    const Inspection got = inspector.Inspect(kLeftSide, left.Relative(), "deep.txt");
    ASSERT_TRUE(got.found);
    ASSERT_EQ(got.candidates.size(), 2u);
    // Two characters are enough as a key: the first chain starts with "aa", the one below r/x with
    // "x/".
    std::map<std::string, ContentOutcome> outcomes;
    for (const Candidate& c : got.candidates)
        outcomes[c.record->folder.substr(0, 2)] = c.content;
    EXPECT_EQ(outcomes.at(names[0].substr(0, 2)), ContentOutcome::Equal);
    EXPECT_EQ(outcomes.at("x/"), ContentOutcome::Different);
    ASSERT_GE(got.deciding, 0);
    EXPECT_EQ(got.candidates[static_cast<std::size_t>(got.deciding)].content,
              ContentOutcome::Equal);
}
#endif

#if !defined(_WIN32) // DeepFolders needs Linux
// The snapshot of a run over a chain of thousands of folders grows with its depth, not with
// its square, and its entries are inspected at their whole paths.
TEST(RunSnapshot, ADeepChainCostsMemoryInProportionToItsDepth) {
    // Each level adds the two characters "d/", so whole paths would add up to about 3000 * 3001
    // characters on each side.
    constexpr std::size_t kDepth = 3000; // whole paths would take 9 MB a side
    TempTree t;
    const std::vector<std::string> names(kDepth, "d");
    const DeepFolders left(t.Path("l"), names, "deep.txt", "same", kThen);
    const DeepFolders right(t.Path("r"), names, "deep.txt", "same", kThen);
    RunOptions o;
    o.byContent = true;
    CCompareEngine engine;
    CompletedRun run = RunKeepingSnapshot(engine, o, t.Path("l"), t.Path("r"));
    ASSERT_NE(run.outcome.snapshot, nullptr);
    const RunSnapshot& s = *run.outcome.snapshot;
    // The folders are entries too: 3000 of them and the one file.
    ASSERT_EQ(s.leftFiles.size(), kDepth + 1);
    // This allows 200 bytes per level and side, 1.2 MB in all, far below what storing every path
    // whole would need.
    EXPECT_LT(s.leftFiles.Bytes() + s.rightFiles.Bytes(), 2 * 200 * kDepth);
    CCandidateLookup inspector(run.outcome.snapshot);
    const Inspection got = inspector.Inspect(kLeftSide, left.Relative(), "deep.txt");
    ASSERT_TRUE(got.found);
    ASSERT_EQ(got.candidates.size(), 1u);
    // However the list stores its folders, a record must give back the whole path, here 6000
    // characters long.
    EXPECT_EQ(got.entry->folder, left.Relative());
    EXPECT_EQ(got.candidates[0].record->folder, right.Relative());
    EXPECT_EQ(got.candidates[0].content, ContentOutcome::Equal);
    EXPECT_EQ(got.deciding, 0);
}
#endif

// The snapshot is what the run saw, sorted by name, with its options; only a completed run
// with snapshots asked for leaves one.
TEST(RunSnapshot, ACompletedRunLeavesItsSortedArraysAndOptions) {
    TempTree t;
    t.File("l/b", "1");
    t.File("l/sub/A", "2");
    t.File("r/a", "2");
    RunOptions o;
    o.bySize = true;
    o.ignore = {"xy", "z"};
    CCompareEngine engine;
    CompletedRun run = RunKeepingSnapshot(engine, o, t.Path("l"), t.Path("r"));
    ASSERT_NE(run.outcome.snapshot, nullptr);
    const RunSnapshot& s = *run.outcome.snapshot;
    ASSERT_EQ(s.leftFiles.size(), 3u);
    // The order is by name alone, not by folder: A from sub/ comes before b from the root. The
    // folder sub is an entry of its own.
    EXPECT_EQ(s.leftFiles[0].name, "A");
    EXPECT_EQ(s.leftFiles[1].name, "b");
    EXPECT_EQ(s.leftFiles[2].name, "sub");
    EXPECT_EQ(s.leftFiles[0].folder, Native("sub/"));
    ASSERT_EQ(s.rightFiles.size(), 1u);
    EXPECT_EQ(s.checkRoot, WithTrailingSlash(t.Path("l")));
    EXPECT_EQ(s.searchRoot, WithTrailingSlash(t.Path("r")));
    EXPECT_TRUE(s.matchMode);
    EXPECT_TRUE(s.bySize);
    EXPECT_FALSE(s.byDate);
    EXPECT_FALSE(s.byContent);
    ASSERT_EQ(s.ignoreList.size(), 2u);
    // "z" was given after "xy" but stands first, so the order of the options is not kept.
    EXPECT_EQ(s.ignoreList[0].length, 1) << "shortest first, as the engine holds it";
    EXPECT_EQ(engine.state, Idle);
    EXPECT_TRUE(engine.GetKeepSnapshot()) << "kept across the run's Reset";
    // The engine ends without its file list, while the snapshot still holds three left entries;
    // users of the snapshot do not depend on the engine's own lists.
    EXPECT_TRUE(engine.leftFiles.empty());
}

// Stops the run at its first result, as a user pressing Stop.
class StoppingTarget final : public IResultTarget {
public:
    explicit StoppingTarget(CCompareEngine& e) : engine(e) {}
    // Called from inside the run, so the stop request arrives while the comparison is still going
    // on. The end message asks for no stop, and every message is passed on to the queue.
    bool PostResult(int wParam, FileRecord* record) noexcept override {
        if (wParam != kResultEnd)
            engine.RequestStop();
        return queue.PostResult(wParam, record);
    }
    void PostOutcome(RunOutcome outcome) noexcept override {
        queue.PostOutcome(std::move(outcome));
    }
    // Held by reference, so the engine must outlive the target.
    CCompareEngine& engine;
    CResultQueue queue;
};

TEST(RunSnapshot, NoneWhenNotAskedForOrWhenTheRunWasStopped) {
    TempTree t;
    // Three names on both sides give the run more to do after its first result, so the stop cuts
    // it short.
    for (const char* name : {"a", "b", "c"}) {
        t.File(std::string("l/") + name, "1");
        t.File(std::string("r/") + name, "1");
    }
    RunOptions o;
    CCompareEngine engine;
    {
        ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
        engine.SetKeepSnapshot(false);
        CResultQueue queue;
        // Called directly and not on a thread of its own, so the run is over on return and the
        // outcome can be taken at once.
        CompareThreadProc(&engine, &queue);
        EXPECT_EQ(queue.TakeOutcome().snapshot, nullptr);
    }
    {
        ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
        engine.SetKeepSnapshot(true);
        StoppingTarget target(engine);
        CompareThreadProc(&engine, &target);
        EXPECT_EQ(target.queue.TakeOutcome().snapshot, nullptr) << "a stopped run saw only part";
        // The engine must return to Idle after a stop as it does after a full run.
        EXPECT_EQ(engine.state, Idle);
    }
}

} // namespace
